# Fails when the shipped library holds one of the failure injection hooks of
# the tests (plat_FailAllocation, plat_FailReads, plat_FailWritesAfter).
# Usage: cmake -DNM=<nm> -DLIBRARY=<the shared library> -P no_failure_hooks.cmake
execute_process(COMMAND "${NM}" -C "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
if(NOT symbols MATCHES "ant_Initialize")
    message(FATAL_ERROR "${LIBRARY} has no symbol table to look at")
endif()
string(REGEX MATCHALL "plat_Fail[A-Za-z]*" hooks "${symbols}")
if(hooks)
    list(REMOVE_DUPLICATES hooks)
    message(FATAL_ERROR "the shipped library holds failure injection hooks: ${hooks}")
endif()
message(STATUS "no failure injection hook in ${LIBRARY}")
