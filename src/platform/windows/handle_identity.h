// The identity of the file behind an open handle, for the Windows files that
// open files themselves.
#pragma once

#include <windows.h>

#include "platform/platform.h"

// Fills *identity for the open handle. 0, or -1 (the identity is then all zero).
int plat_GetHandleIdentity(HANDLE file, plat_FileIdentity *identity);
