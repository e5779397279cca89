# Installs the build tree into a fresh folder, builds the consumer project
# against the installed package and runs it, and runs the installed gnssant
# command on its bundled example database; every part says the project's
# version, and the manual page and the bash completion are where man and bash
# look for them.
#
# Variables: BUILD_DIR, WORK_DIR, LIBDIR (the library folder, relative to the
# prefix), README (the C example of the README is built too, and must print
# what the README says it prints), and those of installed_tree.cmake.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/installed_tree.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
require_files(${prefix} include/gnssant.h ${LIBDIR}/pkgconfig/gnssant.pc
    ${LIBDIR}/cmake/gnssant/gnssantConfig.cmake)
if(EXISTS ${prefix}/bin/gnssant)
    require_files(${prefix} share/gnssant/examples/antenna.ini share/doc/gnssant/README.md
        share/bash-completion/completions/gnssant)
    file(GLOB manual_page ${prefix}/share/man/man1/gnssant.1*)
    if(NOT manual_page)
        message(FATAL_ERROR "the installation has no manual page share/man/man1/gnssant.1")
    endif()
endif()
file(GLOB library ${prefix}/${LIBDIR}/libgnssant.so.*.*)
check_soname(${library})

# The README's indented block that follows a heading or a line of text.
function(readme_block text marker result)
    string(FIND "${text}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the README has no \"${marker}\"")
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 rest)
    string(REGEX REPLACE "^\n+" "" rest "${rest}")
    # The block ends at the first line that is neither blank nor indented.
    string(REGEX MATCH "^(    [^\n]*\n|\n)*" block "${rest}")
    string(REGEX REPLACE "\n+$" "\n" block "\n${block}")
    string(REPLACE "\n    " "\n" block "${block}")
    string(REGEX REPLACE "^\n" "" block "${block}")
    set(${result} "${block}" PARENT_SCOPE)
endfunction()

set(readme_options)
if(README)
    file(READ ${README} readme)
    readme_block("${readme}" "## Using the library from C\n" readme_code)
    readme_block("${readme}" "\nIt prints:\n" readme_output)
    file(WRITE ${WORK_DIR}/readme_example.c "${readme_code}")
    set(readme_options -DREADME_EXAMPLE=${WORK_DIR}/readme_example.c)
endif()

build_consumer(${WORK_DIR}/build ${prefix} ${prefix}/${LIBDIR}/pkgconfig ${readme_options})
run_consumers(${WORK_DIR}/build ${prefix}/share/gnssant/examples FALSE)

# The README's example names the database folder "examples", as from the
# folder that holds the installed examples.
if(README)
    execute_process(COMMAND ${WORK_DIR}/build/readme_example WORKING_DIRECTORY ${prefix}/share/gnssant
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL readme_output)
        message(FATAL_ERROR "the README's C example printed (${rc}):\n${out}${err}\nnot as the README says:\n${readme_output}")
    endif()
endif()

if(EXISTS ${prefix}/bin/gnssant)
    check_installed_command(${prefix}/bin/gnssant ${prefix} ${WORK_DIR})
endif()
