// The module instance that DllMain hands over, for the Windows implementation.
#pragma once

#include <windows.h>

// Records the instance of the DLL; before (or without) a DLL entry the module
// that holds this code is asked for.
void plat_RecordModuleInstance(HINSTANCE instance);
HINSTANCE plat_ModuleInstance();
