// The loaded module: its instance handle, its string table resource, the
// host's echo window and the routines run at unload.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/windows/module_instance.h"

namespace {

HINSTANCE g_instance = nullptr;
plat_MessageHandler g_messageHandler = nullptr;

}  // namespace

void plat_RecordModuleInstance(HINSTANCE instance) { g_instance = instance; }

HINSTANCE plat_ModuleInstance() {
    if (g_instance != nullptr) return g_instance;
    // Linked into a program (the test programs): the module of this code.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(&plat_ModuleInstance), &module))
        return nullptr;
    return module;
}

plat_Module plat_ThisModule() { return plat_ModuleInstance(); }

int plat_LoadString(plat_Module module, unsigned id, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (module == nullptr) return 0;
    int length = LoadStringA(static_cast<HINSTANCE>(module), id, buffer, size);
    if (length <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    return length;
}

void plat_SetMessageHandler(plat_MessageHandler handler) { g_messageHandler = handler; }

void plat_SendMessage(void *window, unsigned message, intptr_t wparam, const char *lparam) {
    // A handler installed by a test takes the message in place of the window.
    if (g_messageHandler != nullptr) {
        g_messageHandler(window, message, wparam, lparam);
        return;
    }
    HWND handle = static_cast<HWND>(window);
    if (handle == nullptr || !IsWindow(handle)) return;
    SendMessageA(handle, message, static_cast<WPARAM>(wparam), reinterpret_cast<LPARAM>(lparam));
}
