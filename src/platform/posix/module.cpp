// The loaded module: its instance handle, its compiled-in string table, the
// host's echo window and the routines run at unload.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

struct StringEntry {
    unsigned id;
    const char *text;
};

const StringEntry kStringTable[] = {
    {27000, "\nWARNING /////////////////////////// WARNING //////////////////////////// WARNING\n"},
    {27001, "\nERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ERROR\n"},
    {27002, "Confirm cancel?"},
};

// Any object of this library serves as its instance handle.
char g_moduleMarker;

plat_MessageHandler g_messageHandler = nullptr;

}  // namespace

plat_Module plat_ThisModule() { return &g_moduleMarker; }

int plat_LoadString(plat_Module module, unsigned id, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    if (module == nullptr) return 0;
    for (const StringEntry &entry : kStringTable) {
        if (entry.id != id) continue;
        size_t length = strlen(entry.text);
        if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
        memcpy(buffer, entry.text, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    return 0;
}

void plat_SetMessageHandler(plat_MessageHandler handler) { g_messageHandler = handler; }

void plat_SendMessage(void *window, unsigned message, intptr_t wparam, const char *lparam) {
    if (g_messageHandler != nullptr) g_messageHandler(window, message, wparam, lparam);
}
