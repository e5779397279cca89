// Paths that the tests expect, written in POSIX form and turned into the
// platform's own: on Windows the separators become backslashes and a path
// from the root gets the current drive, as GetFullPathName gives it.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

// The separators of `path` made the platform's own.
inline std::string NativeSeparators(std::string path) {
#if defined(_WIN32)
    for (char &c : path)
        if (c == '/') c = '\\';
#endif
    return path;
}

// A path from the root, written in POSIX form, as the platform makes it absolute.
inline std::string NativePath(const std::string &path) {
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/') {
        char full[MAX_PATH];
        DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
        if (length > 0 && length < sizeof full) return std::string(full, length);
    }
#endif
    return NativeSeparators(path);
}
