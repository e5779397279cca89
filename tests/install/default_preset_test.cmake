# Configures the default preset, as the README's first command does, in a fresh
# folder with GoogleTest out of reach: the configuration succeeds, says the
# tests are left out, and configures the library and the command without them.
#
# Variables: SOURCE_DIR, WORK_DIR.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset default -B ${WORK_DIR}
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the default preset does not configure without GoogleTest (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "GoogleTest was not found[^\n]*: the tests are left out")
    message(FATAL_ERROR "the default preset did not say that the tests are left out:\n${out}")
endif()
if(EXISTS ${WORK_DIR}/tests OR NOT EXISTS ${WORK_DIR}/tools)
    message(FATAL_ERROR "without GoogleTest the default preset should configure the command and no tests")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
