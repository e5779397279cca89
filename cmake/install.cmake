# Installation: the header, the shared library, the gnssant command, the example
# database, a CMake package (find_package(gnssant) gives gnssant::gnssant), a
# pkg-config file and the Python package.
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

# The Python package, and beside it where the installed library is: the package
# looks there first, relative to its own folder, so the tree can be moved.
include(${CMAKE_SOURCE_DIR}/cmake/python_package.cmake)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/python/gnssant DESTINATION ${GNSSANT_PYTHON_INSTALL_DIR}
    PATTERN __pycache__ EXCLUDE PATTERN _installed.py EXCLUDE)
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
install(FILES ${CMAKE_BINARY_DIR}/python/_installed.py DESTINATION ${GNSSANT_PYTHON_INSTALL_DIR}/gnssant)
