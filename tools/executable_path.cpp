/*
 * Asks the system for the path of the running program and cuts it at the last separator.
 */
#include "executable_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

std::string executable_folder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short.
    if (length == 0 || length >= MAX_PATH) return "";
    std::string text(path, length);
    const size_t slash = text.find_last_of("\\/");
#else
    char path[PATH_MAX + 1];
    // readlink adds no terminator, so the array has one spare byte for it.
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return "";
    path[length] = '\0';
    std::string text(path);
    const size_t slash = text.rfind('/');
#endif
    return slash == std::string::npos ? "" : text.substr(0, slash);
}
