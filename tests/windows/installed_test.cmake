# The Windows installation as a Windows user gets it: the zip that cpack makes
# holds what `cmake --install` lays out (bin/gnssant.dll, bin/gnssant.exe with
# its examples, lib/gnssant.lib and lib/libgnssant.dll.a, include/gnssant.h,
# doc/ with the manual as text, the CMake package); host programs built
# against the unzipped tree with its import libraries (not LoadLibrary) run
# from its bin folder under the emulator and read the version resources back;
# the unzipped gnssant.exe says the project's version. Where lld-link and
# llvm-dlltool are at hand, a host linked the way the platform's own toolchains
# link (safe exception handler tables, no C runtime) runs too.
#
# Variables: BUILD_DIR, WORK_DIR, CPACK, EMULATOR, GENERATOR, TOOLCHAIN_FILE,
# HOST_SOURCE (installed_host/), PROJECT_VERSION, SOURCE_DIR, and optionally
# CLANG, LLD_LINK and LLVM_DLLTOOL.
cmake_minimum_required(VERSION 3.16)
include(${SOURCE_DIR}/tests/install/installed_tree.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unzipped)
run_step("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed)
run_step("making the zip" ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G ZIP -B ${WORK_DIR}/packages)
set(zip ${WORK_DIR}/packages/gnssant-${PROJECT_VERSION}-win32.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "cpack made no ${zip}")
endif()
run_step("unzipping" ${CMAKE_COMMAND} -E chdir ${WORK_DIR}/unzipped ${CMAKE_COMMAND} -E tar xf ${zip})
set(root ${WORK_DIR}/unzipped/gnssant-${PROJECT_VERSION}-win32)

# The zip holds the installed tree, file for file.
file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/installed ${WORK_DIR}/installed/*)
file(GLOB_RECURSE zipped RELATIVE ${root} ${root}/*)
list(SORT installed)
list(SORT zipped)
if(NOT installed STREQUAL zipped)
    message(FATAL_ERROR "the zip does not hold what cmake --install lays out:\n${zipped}\n${installed}")
endif()
require_files(${root} bin/gnssant.dll bin/gnssant.exe bin/examples/antenna.ini lib/gnssant.lib
    lib/libgnssant.dll.a include/gnssant.h doc/README.md doc/gnssant.txt
    lib/cmake/gnssant/gnssantConfig.cmake lib/pkgconfig/gnssant.pc python/gnssant/__init__.py
    python/gnssant/_version.py)
file(STRINGS ${root}/doc/gnssant.txt title LIMIT_COUNT 1)
file(READ ${root}/doc/gnssant.txt start LIMIT 200 HEX)
if(NOT title MATCHES "^GNSSANT\\(1\\) .*gnssant ${PROJECT_VERSION}" OR NOT start MATCHES "0d0a")
    message(FATAL_ERROR "doc/gnssant.txt is not the manual of gnssant ${PROJECT_VERSION} as a Windows text "
        "(lines ending in CR LF):\n${title}")
endif()

# The hosts, built against the unzipped tree and run from its bin folder.
run_step("configuring the hosts" ${CMAKE_COMMAND} -S ${HOST_SOURCE} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -Dgnssant_DIR=${root}/lib/cmake/gnssant -DGNSSANT_ROOT=${root})
if(NOT step_output MATCHES "CMake package: gnssant ${PROJECT_VERSION}\n")
    message(FATAL_ERROR "find_package did not find gnssant ${PROJECT_VERSION}:\n${step_output}")
endif()
run_step("building the hosts" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(host host_package host_lib)
    file(COPY ${WORK_DIR}/build/${host}.exe DESTINATION ${root}/bin)
    run_step("running ${host}" ${EMULATOR} ${root}/bin/${host}.exe ${PROJECT_VERSION} ${root}/bin/examples)
    message(STATUS "${step_output}")
endforeach()

run_step("running the unzipped gnssant.exe --version" ${EMULATOR} ${root}/bin/gnssant.exe --version)
string(REPLACE "\r\n" "\n" version_line "${step_output}")
if(NOT version_line STREQUAL "gnssant ${PROJECT_VERSION}\n")
    message(FATAL_ERROR "gnssant.exe --version says \"${step_output}\", not gnssant ${PROJECT_VERSION}")
endif()

if(CLANG AND LLD_LINK AND LLVM_DLLTOOL)
    set(other ${WORK_DIR}/other_linker)
    file(MAKE_DIRECTORY ${other})
    run_step("compiling the host of the other linker" ${CLANG} --target=i686-pc-windows-msvc -ffreestanding
        -O1 -I${root}/include -c ${HOST_SOURCE}/other_linker_host.c -o ${other}/host.obj)
    run_step("making kernel32.lib" ${LLVM_DLLTOOL} -m i386 -k -d ${HOST_SOURCE}/kernel32.def -l ${other}/kernel32.lib)
    run_step("linking with lld-link and gnssant.lib" ${LLD_LINK} /nologo /subsystem:console /entry:start
        /nodefaultlib /safeseh /out:${root}/bin/other_linker_host.exe ${other}/host.obj
        ${root}/lib/gnssant.lib ${other}/kernel32.lib)
    run_step("running the host of the other linker" ${EMULATOR} ${root}/bin/other_linker_host.exe)
else()
    message(STATUS "no clang, lld-link or llvm-dlltool: the host of another linker is left out")
endif()
