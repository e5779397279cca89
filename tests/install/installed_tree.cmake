# What the installation tests check of an installed tree, whether `cmake
# --install` made it or the Debian packages were unpacked into it: a host
# project built against it with the CMake package and pkg-config, the shared
# object's name, and the installed command. Included by install_test.cmake and
# debian_packages_test.cmake, which set:
#
#   CONSUMER_SOURCE, GENERATOR, C_COMPILER, C_FLAGS, LINKER_FLAGS, BUILD_TYPE
#                   how the consumer project is built
#   PROJECT_VERSION the version every part must say
#   OBJDUMP         to read the shared object's name (SONAME)
cmake_minimum_required(VERSION 3.16)

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
    endif()
    set(step_output "${out}" PARENT_SCOPE)
    set(step_error "${err}" PARENT_SCOPE)
endfunction()

# Configures and builds the consumer project in <build> against the package
# under <prefix> and the pkg-config file in <pc_folder>; both must find the
# project's version. ARGN: more -D options of the consumer.
function(build_consumer build prefix pc_folder)
    set(ENV{PKG_CONFIG_PATH} ${pc_folder})
    unset(ENV{PKG_CONFIG_LIBDIR})
    run_step("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${build}
        -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
        -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_C_FLAGS=${C_FLAGS}
        -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS} ${ARGN})
    if(NOT step_output MATCHES "CMake package: gnssant ${PROJECT_VERSION}\n")
        message(FATAL_ERROR "find_package did not find gnssant ${PROJECT_VERSION}:\n${step_output}")
    endif()
    if(step_output MATCHES "pkg-config: gnssant ([^\n]*)\n" AND NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "pkg-config gives gnssant ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}")
    endif()
    run_step("building the consumer" ${CMAKE_COMMAND} --build ${build})
endfunction()

# Runs the consumer programs of <build> on the database in <examples>; the one
# built through pkg-config must be there when <pkg_config_required>.
function(run_consumers build examples pkg_config_required)
    foreach(program consumer consumer_pc)
        if(EXISTS ${build}/${program})
            run_step("running ${program}" ${build}/${program} ${examples})
            message(STATUS "${step_output}")
        elseif(program STREQUAL "consumer" OR pkg_config_required)
            message(FATAL_ERROR "the consumer ${program} was not built")
        endif()
    endforeach()
endfunction()

# The shared object names itself libgnssant.so.MAJOR (its SONAME).
function(check_soname library)
    string(REGEX MATCH "^[0-9]+" major "${PROJECT_VERSION}")
    run_step("reading ${library}" ${OBJDUMP} -p ${library})
    if(NOT step_output MATCHES "SONAME +libgnssant\\.so\\.${major}\n")
        message(FATAL_ERROR "${library} does not name itself libgnssant.so.${major}:\n${step_output}")
    endif()
endfunction()

# The installed command says the project's version and, with no database
# configured, falls back on the example database installed under <prefix>.
function(check_installed_command gnssant prefix work)
    file(MAKE_DIRECTORY ${work}/home ${work}/empty)
    set(isolated ${CMAKE_COMMAND} -E env GNSSANT_CONFIG_DIR=${work}/empty GNSSANT_CUSTOM_DIR=${work}/empty
        HOME=${work}/home)
    run_step("running the installed gnssant --version" ${isolated} ${gnssant} --version)
    if(NOT step_output STREQUAL "gnssant ${PROJECT_VERSION}\n")
        message(FATAL_ERROR "the installed gnssant --version says \"${step_output}\", not gnssant ${PROJECT_VERSION}")
    endif()
    run_step("running the installed gnssant" ${isolated} ${gnssant} list)
    if(NOT step_output MATCHES "LEIAT504GG" OR NOT step_error MATCHES "bundled example database in ${prefix}/")
        message(FATAL_ERROR "the installed gnssant did not list the installed examples:\n${step_output}\n${step_error}")
    endif()
endfunction()

# Fails unless every file of ARGN is under <root> (a link may point into
# another package).
function(require_files root)
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${root}/${file} AND NOT IS_SYMLINK ${root}/${file})
            message(FATAL_ERROR "${root} has no ${file}")
        endif()
    endforeach()
endfunction()
