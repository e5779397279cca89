// The DLL's entry point. Under the loader lock it only records the module
// instance and leaves the attach work (the folder-resolution library, the
// first initialisation) to the first exported call.
//
// Which detach: DLL_PROCESS_DETACH with a null lpReserved is FreeLibrary while
// the process lives on, and releases everything; a non-null lpReserved is the
// process exit, where the library only flushes and closes its log file and
// frees nothing (other threads are gone, other modules may be unloaded).
#include <windows.h>

#include "platform/process_events.h"
#include "platform/windows/module_instance.h"

#if defined(__GLIBCXX__)
// The C++ runtime linked into the DLL keeps a pool for exceptions thrown when
// memory runs out, made when the DLL loads; this frees it (libstdc++ offers it
// to memory checkers). Only at an unload, after the library's own teardown:
// nothing of the DLL runs afterwards.
namespace __gnu_cxx {
void __freeres() noexcept;
}
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        plat_RecordModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
        api_DeferAttach(instance);
        break;
    case DLL_PROCESS_DETACH:
        if (reserved != nullptr) {
            api_ProcessExit();
        } else {
            api_ProcessDetach();
#if defined(__GLIBCXX__)
            __gnu_cxx::__freeres();
#endif
        }
        break;
    default:
        break;
    }
    return TRUE;
}
