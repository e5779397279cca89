# Installs the build tree into a fresh folder, builds the consumer project
# against the installed package and runs it, and runs the installed gnssant
# command on its bundled example database.
#
# Variables: BUILD_DIR, WORK_DIR, CONSUMER_SOURCE, GENERATOR, C_COMPILER,
# C_FLAGS, LINKER_FLAGS, BUILD_TYPE, and README: the C example of the README is
# built too, and must print what the README says it prints.
cmake_minimum_required(VERSION 3.16)

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    set(step_output "${out}" PARENT_SCOPE)
    set(step_error "${err}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home ${WORK_DIR}/empty)

run_step("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed include/gnssant.h share/gnssant/examples/antenna.ini)
    if(NOT EXISTS ${prefix}/${installed})
        message(FATAL_ERROR "the installation has no ${installed}")
    endif()
endforeach()
file(GLOB_RECURSE pc_files ${prefix}/*/gnssant.pc)
file(GLOB_RECURSE config_files ${prefix}/*/gnssantConfig.cmake)
if(NOT pc_files OR NOT config_files)
    message(FATAL_ERROR "the installation has no gnssant.pc or no gnssantConfig.cmake")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_folder ${pc_file} DIRECTORY)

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

set(ENV{PKG_CONFIG_PATH} ${pc_folder})
run_step("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/build
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_C_FLAGS=${C_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
    ${readme_options})
run_step("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)

set(examples ${prefix}/share/gnssant/examples)
foreach(program consumer consumer_pc)
    if(EXISTS ${WORK_DIR}/build/${program})
        run_step("running ${program}" ${WORK_DIR}/build/${program} ${examples})
        message(STATUS "${step_output}")
    elseif(program STREQUAL "consumer")
        message(FATAL_ERROR "the consumer was not built")
    endif()
endforeach()

# The README's example names the database folder "examples", as from the
# folder that holds the installed examples.
if(README)
    execute_process(COMMAND ${WORK_DIR}/build/readme_example WORKING_DIRECTORY ${prefix}/share/gnssant
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL readme_output)
        message(FATAL_ERROR "the README's C example printed (${rc}):\n${out}${err}\nnot as the README says:\n${readme_output}")
    endif()
endif()

# The installed command, with no database configured, falls back on the
# installed example database and says so.
if(EXISTS ${prefix}/bin/gnssant)
    run_step("running the installed gnssant" ${CMAKE_COMMAND} -E env
        GNSSANT_CONFIG_DIR=${WORK_DIR}/empty GNSSANT_CUSTOM_DIR=${WORK_DIR}/empty HOME=${WORK_DIR}/home
        ${prefix}/bin/gnssant list)
    if(NOT step_output MATCHES "LEIAT504GG" OR NOT step_error MATCHES "bundled example database in ${prefix}")
        message(FATAL_ERROR "the installed gnssant did not list the installed examples:\n${step_output}\n${step_error}")
    endif()
endif()
