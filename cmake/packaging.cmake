# The packages, made by cpack from the installation (cmake/install.cmake):
#
# - on Debian, four .deb files, one per component, each installed with
#   `apt install ./FILE.deb`: libgnssantN (the shared library, N its SONAME's
#   number), libgnssant-dev (the header, the .so link, the pkg-config file and
#   the CMake package), gnssant (the command with the example database, the
#   manual page and the bash completion) and python3-gnssant (the Python
#   package). They install under the prefix the build was configured with: /usr
#   for the package presets.
# - for Windows, one zip of the whole installed tree, gnssant-VERSION-win32.zip.
#
# The packages land in the build folder's packages/.
include_guard(GLOBAL)

set(GNSSANT_PACKAGE_CONTACT "gnssant developers <gnssant-devel@invalid>" CACHE STRING
    "Who maintains the packages (the Maintainer field of the Debian packages)")

set(CPACK_PACKAGE_NAME gnssant)
set(CPACK_PACKAGE_VENDOR gnssant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${GNSSANT_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_PACKAGE_FILE_NAME gnssant-${PROJECT_VERSION}-win32)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "GNSS antenna information library for Windows hosts, with its command")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(gnssant_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
    set(gnssant_runtime_package libgnssant${PROJECT_VERSION_MAJOR})
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    # Each package's description begins with its own summary line.
    # The libraries' dependencies from dpkg-shlibdeps, and a shlibs file for the
    # shared library, which the other packages depend on at exactly this version.
    find_program(GNSSANT_DPKG_SHLIBDEPS dpkg-shlibdeps)
    find_program(GNSSANT_FILE file)
    if(GNSSANT_DPKG_SHLIBDEPS AND GNSSANT_FILE)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
    else()
        message(STATUS "The Debian packages will not name the system libraries they need: "
            "that takes dpkg-shlibdeps (dpkg-dev) and file (scripts/install-deps installs them)")
    endif()
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

    set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${gnssant_runtime_package})
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
    set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "GNSS antenna information library
The gnssant library serves an antenna catalogue kept in an INI file (groups,
antennas, their names, codes, RINEX names and attributes), reduces measured
antenna heights to the antenna reference point, and gives phase-centre
offsets and variations from ANTEX or phase table calibration files, through
a flat C interface.")

    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libgnssant-dev)
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${gnssant_runtime_package} (= ${gnssant_deb_version})")
    set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "GNSS antenna information library: development files
The header gnssant.h, the link to the shared library, a pkg-config file
(pkg-config gnssant) and a CMake package (find_package(gnssant), the target
gnssant::gnssant).")

    set(CPACK_DEBIAN_COMMAND_PACKAGE_NAME gnssant)
    set(CPACK_DEBIAN_COMMAND_PACKAGE_DEPENDS "${gnssant_runtime_package} (= ${gnssant_deb_version})")
    set(CPACK_DEBIAN_COMMAND_DESCRIPTION "GNSS antenna information from the command line
The gnssant command lists and edits an antenna catalogue, reduces measured
antenna heights, gives phase-centre offsets and variations, plots them,
imports ANTEX files and reads the antenna of RINEX observation files. An
example database comes with it; see man gnssant.")

    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-gnssant)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, ${gnssant_runtime_package} (= ${gnssant_deb_version})")
    set(CPACK_DEBIAN_PYTHON_DESCRIPTION "GNSS antenna information library for Python
The Python package gnssant reaches the gnssant library through ctypes: the
antenna catalogue, height reduction, phase-centre offsets and variations,
and editing the catalogue.")
endif()

include(CPack)
