# Where the Python package gnssant goes under the installation prefix: by default
# the folder the interpreter's own scheme gives a prefix (lib/pythonX.Y/site-packages,
# which python3 finds for the prefix $HOME/.local), else lib/python3/dist-packages,
# which is also the folder of Debian's python3 for the prefix /usr (the packages);
# in the Windows tree, python/.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(gnssant_python_default "lib/python3/dist-packages")
find_package(Python3 COMPONENTS Interpreter QUIET)
if(WIN32)
    # A folder of its own in the Windows tree, for PYTHONPATH.
    set(gnssant_python_default "python")
elseif(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND EXISTS /etc/debian_version)
    # Debian's own folder for the system's python3.
elseif(Python3_Interpreter_FOUND)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} -c
            "import os, sysconfig; base = os.path.abspath(os.sep + 'prefix'); scheme = 'nt' if os.name == 'nt' else 'posix_prefix'; print(os.path.relpath(sysconfig.get_path('purelib', scheme, {'base': base, 'platbase': base}), base).replace(os.sep, '/'))"
        OUTPUT_VARIABLE gnssant_python_computed RESULT_VARIABLE gnssant_python_rc
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(gnssant_python_rc EQUAL 0 AND gnssant_python_computed AND NOT gnssant_python_computed MATCHES "^\\.\\.")
        set(gnssant_python_default "${gnssant_python_computed}")
    endif()
endif()
set(GNSSANT_PYTHON_INSTALL_DIR "${gnssant_python_default}" CACHE STRING
    "Folder of the Python package gnssant, relative to the installation prefix (or absolute)")
