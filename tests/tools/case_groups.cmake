# Python test files of a folder as CTest tests: each class of a test_*.py file
# of the calling folder is a group of cases and one test, <prefix>.<Group>,
# run as "python3 FILE ARGUMENTS... Group". A class added to a file adds its test
# at the next build. The names of the tests are left in <prefix>_tests.
#
#   gnssant_add_case_groups(<prefix> ARGUMENTS...)
include_guard(GLOBAL)

function(gnssant_add_case_groups prefix)
    file(GLOB case_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
    set(tests "")
    foreach(case_file IN LISTS case_files)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case_file})
        file(STRINGS ${case_file} classes REGEX "^class [A-Za-z0-9_]+\\(")
        foreach(class IN LISTS classes)
            string(REGEX REPLACE "^class ([A-Za-z0-9_]+)\\(.*" "\\1" group "${class}")
            add_test(NAME ${prefix}.${group} COMMAND ${Python3_EXECUTABLE} ${case_file} ${ARGN} ${group})
            set_tests_properties(${prefix}.${group} PROPERTIES TIMEOUT 300)
            list(APPEND tests ${prefix}.${group})
        endforeach()
    endforeach()
    set(${prefix}_tests ${tests} PARENT_SCOPE)
endfunction()
