# Installation: the header, the shared library, the gnssant command, the example
# database, a CMake package (find_package(gnssant) gives gnssant::gnssant) and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(GNSSANT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gnssant)

install(TARGETS gnssant EXPORT gnssantTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/gnssant.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(TARGET gnssant_command)
    install(TARGETS gnssant_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(WIN32)
    # Beside gnssant.exe, where the program looks first.
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_BINDIR}/examples)
else()
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnssant/examples)
endif()

install(EXPORT gnssantTargets NAMESPACE gnssant:: DESTINATION ${GNSSANT_CMAKE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/gnssantConfig.cmake.in
    ${CMAKE_BINARY_DIR}/gnssantConfig.cmake
    INSTALL_DESTINATION ${GNSSANT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/gnssantConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/gnssantConfig.cmake ${CMAKE_BINARY_DIR}/gnssantConfigVersion.cmake
    DESTINATION ${GNSSANT_CMAKE_DIR})

# The .pc file names its folders relative to the prefix, so an installed tree
# can be moved.
file(RELATIVE_PATH GNSSANT_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH GNSSANT_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
file(RELATIVE_PATH GNSSANT_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" GNSSANT_PC_PREFIX "${GNSSANT_PC_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/gnssant.pc.in ${CMAKE_BINARY_DIR}/gnssant.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/gnssant.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
