# Cross build of the 32-bit Windows DLL with mingw-w64, posix thread model (the
# test framework needs std::mutex). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(GNSSANT_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${GNSSANT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GNSSANT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GNSSANT_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${GNSSANT_MINGW_PREFIX}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${GNSSANT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Double arithmetic in SSE2 registers, as on x86-64: results to the last bit
# as the other builds give them, and no switch of the x87 control word at
# each conversion to an integer. (Every processor Windows runs on today has
# SSE2; values still cross the stdcall boundary as the ABI says.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Nothing beside the DLL and the programs but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(GNSSANT_WINE wine)
    if(GNSSANT_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${GNSSANT_WINE})
    endif()
endif()
