# The VERSIONINFO resource of a Windows module, configured from the project's
# version (src/platform/windows/version.rc.in):
#
#   gnssant_version_resource(<target> <file description> <file name> DLL|APP)
include_guard(GLOBAL)

function(gnssant_version_resource target description file_name kind)
    set(GNSSANT_RC_DESCRIPTION "${description}")
    set(GNSSANT_RC_FILE_NAME "${file_name}")
    set(GNSSANT_RC_FILE_TYPE "VFT_${kind}")
    set(rc ${CMAKE_BINARY_DIR}/version_resources/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/src/platform/windows/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
