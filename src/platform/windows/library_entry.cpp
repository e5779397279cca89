// The DLL's entry point. Under the loader lock it only records the module
// instance and leaves the attach work (the folder-resolution library, the
// first initialisation) to the first exported call; at process detach it runs
// the detach.
#include <windows.h>

#include "frame/library.h"
#include "platform/windows/module_instance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        plat_RecordModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
        frame_DeferAttach(instance);
        break;
    case DLL_PROCESS_DETACH:
        frame_ProcessDetach();
        break;
    default:
        break;
    }
    return TRUE;
}
