// The string resource lookup: texts of the module's string table, handed out in
// a ring of eight buffers so that a caller may hold a few results at once.
#pragma once

#include <cstdint>

enum : uint16_t {
    STR_WARNING_BANNER = 27000,
    STR_ERROR_BANNER = 27001,
    STR_CONFIRM_CANCEL = 27002,
};

// Records the module whose string table is read; makes the buffers when needed.
void vs_RegisterInstance(void *instance);
// The text of string `id`; valid until the ring comes round again (eight calls).
// With QELMARIS=yes when the buffers are made, "<id>" instead of the text.
const char *vs_String(uint16_t id);
// Releases the buffers and forgets the instance (at unload; tests use it to
// start afresh).
void vs_ReleaseStrings();
