// The few POSIX calls the tests use, on Windows: environment variables,
// folders, temporary folders.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <direct.h>
#include <windows.h>

// The system's folder for temporary files, without its final separator.
inline std::string SystemTempFolder() {
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return ".";
    std::string text(folder, length);
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
}

// Makes a new folder named after `pattern` (six X at its end); null when none can be made.
inline const char *mkdtemp(char *pattern) {
    size_t length = strlen(pattern);
    if (length < 6) return nullptr;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(pattern + length - 6, 7, "%06x",
                 static_cast<unsigned>(
                     (GetCurrentProcessId() * 7919u + GetTickCount() + ++counter) & 0xffffff));
        if (_mkdir(pattern) == 0) return pattern;
    }
    return nullptr;
}

inline int mkdir(const char *path, int) { return _mkdir(path); }
inline int setenv(const char *name, const char *value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char *name) { return _putenv_s(name, ""); }
#endif
