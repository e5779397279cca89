#include "file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#include <climits>
#endif

std::string executable_folder() {
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    std::string text(path, length);
    const size_t slash = text.find_last_of("\\/");
#else
    char path[PATH_MAX + 1];
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return "";
    path[length] = '\0';
    std::string text(path);
    const size_t slash = text.rfind('/');
#endif
    return slash == std::string::npos ? "" : text.substr(0, slash);
}

bool regular_file_exists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool path_exists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool make_folder(const std::string &path, std::string &error) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return true;
        error = "something other than a folder has its name";
        return false;
    }
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && !make_folder(path.substr(0, slash), error))
        return false;
#if defined(_WIN32)
    const bool made =
        CreateDirectoryA(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
    if (!made) error = "the system refuses it";
#else
    const bool made = mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
    if (!made) error = std::strerror(errno);
#endif
    return made;
}

std::string base_name(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool read_whole_file(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool read_regular_file(const std::string &path, std::string &text, std::string &error) {
    text.clear();
#if defined(_WIN32)
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot be opened";
        return false;
    }
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info;
    const bool folder = GetFileInformationByHandle(file, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!disk || folder) {
        CloseHandle(file);
        error = "is not a regular file (a device, a pipe or a folder)";
        return false;
    }
    char chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0)
        text.append(chunk, got);
    CloseHandle(file);
#else
    // Opened without waiting: the open of a FIFO would wait for a writer.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat status;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        error = "is not a regular file (a FIFO, a device, a socket or a folder)";
        return false;
    }
    text.reserve(static_cast<size_t>(status.st_size));
    char chunk[65536];
    ssize_t got = 0;
    while ((got = read(file, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    const bool ok = got == 0;
    close(file);
#endif
    if (!ok) error = "cannot be read";
    return ok;
}

bool write_whole_file(const std::string &path, const std::string &text) {
    const std::string temporary = path + ".part";
    std::FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
#if defined(_WIN32)
    ok = ok && _commit(_fileno(out)) == 0;
#else
    ok = ok && fsync(fileno(out)) == 0;
#endif
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
