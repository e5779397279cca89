# Several gnssant.exe processes edit one database at once, under the lock
# file and the comparison at each call: every group a process created is in
# the database afterwards.
#
#   cmake -DEMULATOR=wine -DCOMMAND=gnssant.exe -DDATABASE=antenna.ini -DWORK=folder
#         -P concurrent_edits.cmake
# With -DWRITER=N the script is one writer: it creates its groups one by one.

set(kWriters 4)
set(kEdits 4)

if(DEFINED WRITER)
    foreach(edit RANGE 1 ${kEdits})
        execute_process(COMMAND ${EMULATOR} ${COMMAND} --db ${WORK} --no-custom
                                create-group W${WRITER}E${edit}
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "writer ${WRITER}, edit ${edit}: ${status} ${out}")
        endif()
    endforeach()
    return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATABASE} DESTINATION ${WORK})

# The commands of one execute_process run at the same time.
set(writers)
foreach(writer RANGE 1 ${kWriters})
    list(APPEND writers COMMAND ${CMAKE_COMMAND} -DEMULATOR=${EMULATOR} -DCOMMAND=${COMMAND}
         -DWORK=${WORK} -DWRITER=${writer} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
execute_process(${writers} RESULTS_VARIABLE results ERROR_VARIABLE errors)
foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "a writer failed (${results}): ${errors}")
    endif()
endforeach()

execute_process(COMMAND ${EMULATOR} ${COMMAND} --db ${WORK} --no-custom groups
    RESULT_VARIABLE status OUTPUT_VARIABLE groups ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "groups: ${status} ${errors}")
endif()
foreach(writer RANGE 1 ${kWriters})
    foreach(edit RANGE 1 ${kEdits})
        if(NOT groups MATCHES "W${writer}E${edit}")
            message(FATAL_ERROR "group W${writer}E${edit} was lost:\n${groups}")
        endif()
    endforeach()
endforeach()
if(NOT groups MATCHES "Geodetic")
    message(FATAL_ERROR "the database's own groups were lost:\n${groups}")
endif()
