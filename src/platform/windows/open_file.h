// Opening files on Windows: disk files only, as handles and as C streams.
#pragma once

#include <windows.h>

#include <cstdio>

// CreateFileA, shared for reading, writing and deleting; INVALID_HANDLE_VALUE
// when it fails or the handle is not a disk file.
HANDLE plat_OpenDiskFile(const char *path, DWORD access, DWORD disposition);
// A C stream on the handle (which it then owns; closed on failure), or null.
FILE *plat_StreamOnHandle(HANDLE file, int flags, const char *mode);
