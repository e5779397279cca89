# Fails on an #include in src/ that points up the layers of the library:
#
#   platform, antex  <  util  <  diagnostics  <  profile  <  state  <  database
#   <  corrections  <  api
#
# A file may include its own folder's headers and those of the folders below
# its own; platform and antex, at the bottom, include nothing of each other.
# The public header gnssant.h stands below everything.
# Usage: cmake -DSOURCE=<the source tree> -P layers.cmake
set(ranks platform=0 antex=0 util=1 diagnostics=2 profile=3 state=4 database=5 corrections=6 api=7)
foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 rank)
    set(rank_${folder} ${rank})
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE}/src" "${SOURCE}/src/*.h" "${SOURCE}/src/*.cpp")
set(violations "")
set(checked 0)
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" from "${file}")
    if(NOT DEFINED rank_${from})
        list(APPEND violations "${file}: folder ${from} has no place among the layers")
        continue()
    endif()
    file(STRINGS "${SOURCE}/src/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
        math(EXPR checked "${checked} + 1")
        if(target STREQUAL "gnssant.h")
            continue()
        endif()
        string(REGEX MATCH "^[^/]+" to "${target}")
        if(to STREQUAL from)
            continue()
        endif()
        if(NOT DEFINED rank_${to})
            list(APPEND violations "${file}: includes ${target}, outside the layers")
        elseif(NOT rank_${to} LESS rank_${from})
            list(APPEND violations "${file}: includes ${target} (${from} may not use ${to})")
        endif()
    endforeach()
endforeach()
if(violations)
    string(REPLACE ";" "\n  " text "${violations}")
    message(FATAL_ERROR "includes that point up the layers:\n  ${text}")
endif()
message(STATUS "${checked} includes of src/ checked, none points up")
