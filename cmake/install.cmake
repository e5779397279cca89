# Installation: the header, the shared library, the gnssant command, the example
# database, a CMake package (find_package(gnssant) gives gnssant::gnssant), a
# pkg-config file, the Python package, the manual page and the bash completion.
# Everything is installed in one of four components, the packages of
# cmake/packaging.cmake: runtime (the shared library), development (the header,
# the import libraries, the CMake package, the pkg-config file), command (the
# command, its examples and documentation) and python (the Python package).
#
# On Windows the layout is bin/gnssant.dll, bin/gnssant.exe with bin/examples
# beside it, lib/gnssant.lib and lib/libgnssant.dll.a, include/gnssant.h, and
# doc/ with the README and the manual as text.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(GNSSANT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gnssant)
if(WIN32)
    set(GNSSANT_DOC_DIR doc)
else()
    set(GNSSANT_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS gnssant EXPORT gnssantTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/gnssant.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development)
if(WIN32)
    # The import library under the name other Windows linkers look for.
    install(FILES $<TARGET_LINKER_FILE_DIR:gnssant>/gnssant.lib DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT development)
endif()

if(TARGET gnssant_command)
    install(TARGETS gnssant_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT command)
    if(WIN32)
        # Beside gnssant.exe, where the program looks first.
        install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_BINDIR}/examples
            COMPONENT command)
    else()
        install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/gnssant/examples COMPONENT command)
    endif()
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${GNSSANT_DOC_DIR} COMPONENT command)
endif()
if(TARGET gnssant_documentation)
    # The manual: a page for man on POSIX, the same text as a file on Windows.
    if(WIN32)
        install(FILES ${GNSSANT_DOCUMENTATION_DIR}/gnssant.txt DESTINATION ${GNSSANT_DOC_DIR}
            COMPONENT command)
    else()
        install(FILES ${GNSSANT_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT command)
        install(FILES ${GNSSANT_DOCUMENTATION_DIR}/gnssant.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME gnssant
            COMPONENT command)
    endif()
endif()

install(EXPORT gnssantTargets NAMESPACE gnssant:: DESTINATION ${GNSSANT_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/gnssantConfig.cmake.in
    ${CMAKE_BINARY_DIR}/gnssantConfig.cmake
    INSTALL_DESTINATION ${GNSSANT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/gnssantConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/gnssantConfig.cmake ${CMAKE_BINARY_DIR}/gnssantConfigVersion.cmake
    DESTINATION ${GNSSANT_CMAKE_DIR} COMPONENT development)

# The .pc file names its folders relative to the prefix, so an installed tree
# can be moved.
file(RELATIVE_PATH GNSSANT_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH GNSSANT_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
file(RELATIVE_PATH GNSSANT_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" GNSSANT_PC_PREFIX "${GNSSANT_PC_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/gnssant.pc.in ${CMAKE_BINARY_DIR}/gnssant.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/gnssant.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)

# The Python package, and beside it its version and where the installed library
# is: the package looks there first, relative to its own folder, so the tree can
# be moved.
include(${CMAKE_SOURCE_DIR}/cmake/python_package.cmake)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/python/gnssant DESTINATION ${GNSSANT_PYTHON_INSTALL_DIR}
    COMPONENT python
    PATTERN __pycache__ EXCLUDE PATTERN _installed.py EXCLUDE PATTERN _version.py EXCLUDE)
if(WIN32)
    set(gnssant_library_dir ${CMAKE_INSTALL_BINDIR})
    set(gnssant_library_name "$<TARGET_FILE_NAME:gnssant>")
else()
    set(gnssant_library_dir ${CMAKE_INSTALL_LIBDIR})
    set(gnssant_library_name "$<TARGET_SONAME_FILE_NAME:gnssant>")
endif()
if(IS_ABSOLUTE "${GNSSANT_PYTHON_INSTALL_DIR}")
    set(gnssant_library_folder "${CMAKE_INSTALL_PREFIX}/${gnssant_library_dir}")
else()
    file(RELATIVE_PATH gnssant_library_folder /prefix/${GNSSANT_PYTHON_INSTALL_DIR}/gnssant
        /prefix/${gnssant_library_dir})
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/python/_installed.py CONTENT
"\"\"\"Where cmake --install put the gnssant library, from this package's folder.\"\"\"

LIBRARY_FOLDER = \"${gnssant_library_folder}\"
LIBRARY_NAME = \"${gnssant_library_name}\"
")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/python/_version.py CONTENT
"\"\"\"The version of the package: the project's, written when it was built.\"\"\"

__version__ = \"@PROJECT_VERSION@\"
" @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/python/_installed.py ${CMAKE_BINARY_DIR}/python/_version.py
    DESTINATION ${GNSSANT_PYTHON_INSTALL_DIR}/gnssant COMPONENT python)

include(${CMAKE_SOURCE_DIR}/cmake/packaging.cmake)
