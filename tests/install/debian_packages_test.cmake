# Makes the Debian packages of the build tree with cpack, checks what each one
# holds and what it depends on, unpacks them all into a fresh root folder
# (dpkg-deb -x), builds the consumer project against that root with the CMake
# package and with pkg-config, runs it, runs the unpacked command, and imports
# the unpacked Python package, which must find the unpacked library.
#
# Variables: BUILD_DIR, WORK_DIR, CPACK, DPKG_DEB, PREFIX (the prefix the
# packages install under, /usr), LIBDIR (the library folder under it), PYTHON
# (may be empty), and those of installed_tree.cmake.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/installed_tree.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run_step("making the packages" ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR}/packages)

string(REGEX MATCH "^[0-9]+" major "${PROJECT_VERSION}")
set(runtime libgnssant${major})
set(version ${PROJECT_VERSION}-1)
run_step("asking dpkg for the architecture" dpkg --print-architecture)
string(STRIP "${step_output}" architecture)

# Each package: its files, and the packages it needs at exactly this version.
string(REGEX REPLACE "^/" "" usr "${PREFIX}")
set(files_${runtime} ${usr}/${LIBDIR}/libgnssant.so.${major})
set(files_libgnssant-dev ${usr}/include/gnssant.h ${usr}/${LIBDIR}/libgnssant.so
    ${usr}/${LIBDIR}/pkgconfig/gnssant.pc ${usr}/${LIBDIR}/cmake/gnssant/gnssantConfig.cmake
    ${usr}/${LIBDIR}/cmake/gnssant/gnssantConfigVersion.cmake)
set(files_gnssant ${usr}/bin/gnssant ${usr}/share/gnssant/examples/antenna.ini
    ${usr}/share/man/man1/gnssant.1.gz ${usr}/share/bash-completion/completions/gnssant
    ${usr}/share/doc/gnssant/README.md)
set(files_python3-gnssant ${usr}/lib/python3/dist-packages/gnssant/__init__.py
    ${usr}/lib/python3/dist-packages/gnssant/_installed.py ${usr}/lib/python3/dist-packages/gnssant/_version.py)

set(root ${WORK_DIR}/root)
foreach(package ${runtime} libgnssant-dev gnssant python3-gnssant)
    set(deb ${WORK_DIR}/packages/${package}_${version}_${architecture}.deb)
    if(NOT EXISTS ${deb})
        file(GLOB made ${WORK_DIR}/packages/*.deb)
        message(FATAL_ERROR "cpack made no ${package}_${version}_${architecture}.deb but: ${made}")
    endif()
    run_step("reading ${deb}" ${DPKG_DEB} -f ${deb} Package Version Depends)
    set(control "${step_output}")
    if(NOT control MATCHES "Version: ${version}\n")
        message(FATAL_ERROR "${deb} is not of version ${version}:\n${control}")
    endif()
    if(NOT package STREQUAL runtime AND NOT control MATCHES "Depends:[^\n]*${runtime} \\(= ${version}\\)")
        message(FATAL_ERROR "${deb} does not depend on ${runtime} (= ${version}):\n${control}")
    endif()
    # What one package holds, the others do not: each is unpacked alone first.
    file(MAKE_DIRECTORY ${WORK_DIR}/alone/${package} ${root})
    run_step("unpacking ${deb}" ${DPKG_DEB} -x ${deb} ${WORK_DIR}/alone/${package})
    require_files(${WORK_DIR}/alone/${package} ${files_${package}})
    run_step("unpacking ${deb}" ${DPKG_DEB} -x ${deb} ${root})
endforeach()
run_step("reading the shared library's package" ${DPKG_DEB} -I ${WORK_DIR}/packages/${runtime}_${version}_${architecture}.deb shlibs)
if(NOT step_output MATCHES "libgnssant ${major} ${runtime}")
    message(FATAL_ERROR "${runtime} has no shlibs entry for libgnssant.so.${major}:\n${step_output}")
endif()
check_soname(${root}/${usr}/${LIBDIR}/libgnssant.so.${major})

build_consumer(${WORK_DIR}/build ${root}/${usr} ${root}/${usr}/${LIBDIR}/pkgconfig -DREQUIRE_PKG_CONFIG=ON)
run_consumers(${WORK_DIR}/build ${root}/${usr}/share/gnssant/examples TRUE)
check_installed_command(${root}/${usr}/bin/gnssant ${root}/${usr} ${WORK_DIR})

# Debian's python3 looks in /usr/lib/python3/dist-packages; the package there
# finds the library of the unpacked root.
if(PYTHON)
    run_step("importing the unpacked Python package" ${CMAKE_COMMAND} -E env --unset=GNSSANT_LIBRARY
        PYTHONPATH=${root}/${usr}/lib/python3/dist-packages ${PYTHON} -c "import gnssant\nprint(gnssant.__version__)\nprint(gnssant.library_path())")
    if(NOT step_output MATCHES "^${PROJECT_VERSION}\n${root}/${usr}/${LIBDIR}/libgnssant\\.so\\.${major}\n")
        message(FATAL_ERROR "the unpacked Python package is not of ${PROJECT_VERSION} or did not find "
            "the unpacked library:\n${step_output}")
    endif()
endif()
