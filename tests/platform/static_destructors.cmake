# Fails when an object file of the library's internals registers a destructor
# to run at exit: a static object with a destructor of its own, or a routine
# given to atexit. The library's state is plain records and pointers, released
# by its own teardown; only the shared object's entry asks to hear of the exit.
# Usage: cmake -DNM=<nm> -DOBJECTS=<object;...> -P static_destructors.cmake
set(offenders "")
set(count 0)
foreach(object IN LISTS OBJECTS)
    execute_process(COMMAND "${NM}" --undefined-only "${object}"
        OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    math(EXPR count "${count} + 1")
    if(symbols MATCHES "[ \t]_*(cxa_atexit|cxa_thread_atexit|atexit|onexit)\n")
        list(APPEND offenders "${object}: ${CMAKE_MATCH_1}")
    endif()
endforeach()
if(offenders)
    message(FATAL_ERROR "objects that register a destructor or routine at exit:\n${offenders}")
endif()
if(count EQUAL 0)
    message(FATAL_ERROR "no object files given")
endif()
message(STATUS "${count} object files, none registers anything to run at exit")
