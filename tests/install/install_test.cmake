# Installs the build tree into a fresh folder, builds the consumer project
# against the installed package and runs it, and runs the installed gnssant
# command on its bundled example database.
#
# Variables: BUILD_DIR, WORK_DIR, CONSUMER_SOURCE, GENERATOR, C_COMPILER,
# C_FLAGS, LINKER_FLAGS, BUILD_TYPE.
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

set(ENV{PKG_CONFIG_PATH} ${pc_folder})
run_step("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/build
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_C_FLAGS=${C_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS})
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
