# The manual page of the gnssant command (gnssant.1), the same text as a plain
# file (gnssant.txt, the Windows form) and the bash completion (gnssant.bash),
# all made from the command's own --help texts once the command is built
# (cmake/manual_from_help.cmake), so that the manual names every command and
# option the help names. A cross build runs the command through its emulator;
# without one the documents are left out.
include_guard(GLOBAL)

set(GNSSANT_DOCUMENTATION_DIR ${CMAKE_BINARY_DIR}/documentation)
set(gnssant_documents ${GNSSANT_DOCUMENTATION_DIR}/gnssant.1 ${GNSSANT_DOCUMENTATION_DIR}/gnssant.txt
    ${GNSSANT_DOCUMENTATION_DIR}/gnssant.bash)

set(gnssant_help_runner "")
if(CMAKE_CROSSCOMPILING)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        message(STATUS "The manual page is left out: the cross build has no emulator to run gnssant --help")
        return()
    endif()
    # Wine keeps its prefix in the build folder, where the tests find it ready.
    set(gnssant_help_runner ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
        WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

add_custom_command(
    OUTPUT ${gnssant_documents}
    COMMAND ${CMAKE_COMMAND} "-DRUNNER=${gnssant_help_runner}" -DPROGRAM=$<TARGET_FILE:gnssant_command>
            -DVERSION=${PROJECT_VERSION} -DOUTPUT_DIR=${GNSSANT_DOCUMENTATION_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/manual_from_help.cmake
    DEPENDS gnssant_command ${CMAKE_SOURCE_DIR}/cmake/manual_from_help.cmake
    COMMENT "Making the manual page and the bash completion from gnssant --help"
    VERBATIM)
# The page as man pages are installed, compressed, where gzip is at hand.
set(GNSSANT_MANUAL_PAGE ${GNSSANT_DOCUMENTATION_DIR}/gnssant.1)
find_program(GNSSANT_GZIP gzip)
if(NOT WIN32 AND GNSSANT_GZIP)
    add_custom_command(OUTPUT ${GNSSANT_MANUAL_PAGE}.gz
        COMMAND ${GNSSANT_GZIP} -9 -n -k -f ${GNSSANT_MANUAL_PAGE}
        DEPENDS ${GNSSANT_MANUAL_PAGE}
        VERBATIM)
    set(GNSSANT_MANUAL_PAGE ${GNSSANT_MANUAL_PAGE}.gz)
    list(APPEND gnssant_documents ${GNSSANT_MANUAL_PAGE})
endif()
add_custom_target(gnssant_documentation ALL DEPENDS ${gnssant_documents})
