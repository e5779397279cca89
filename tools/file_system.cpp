#include "file_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <fcntl.h>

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

bool write_whole_file(const std::string &path, const std::string &text) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size()))) {
            std::remove(temporary.c_str());
            return false;
        }
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int open_regular_file(const std::string &path, std::string &error) {
#if defined(_WIN32)
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        error = "cannot be opened";
        return -1;
    }
    // Consoles, pipes and devices (CON, NUL, COM1 ...) are no files.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != FILE_TYPE_DISK) {
        _close(descriptor);
        error = "is no regular file (a device or a pipe)";
        return -1;
    }
    return descriptor;
#else
    // Opened without waiting: the open of a FIFO without a writer would hold
    // the command for ever.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot be opened";
        return -1;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        error = "is no regular file (a FIFO, a device, a socket or a folder)";
        return -1;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        close(descriptor);
        error = "cannot be opened";
        return -1;
    }
    return descriptor;
#endif
}

long read_descriptor(int descriptor, char *data, size_t size) {
#if defined(_WIN32)
    return _read(descriptor, data, static_cast<unsigned>(size > 0x10000000 ? 0x10000000 : size));
#else
    for (;;) {
        const ssize_t count = read(descriptor, data, size);
        if (count < 0 && errno == EINTR) continue;
        return static_cast<long>(count);
    }
#endif
}

void close_descriptor(int descriptor) {
#if defined(_WIN32)
    _close(descriptor);
#else
    close(descriptor);
#endif
}

unsigned file_name_count(const std::string &path) {
#if defined(_WIN32)
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    const unsigned count = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
    CloseHandle(file);
    return count;
#else
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_nlink) : 0;
#endif
}

std::string several_names_note(const std::string &path) {
    const unsigned names = file_name_count(path);
    if (names < 2) return "";
    return "the database \"" + path + "\" has " + std::to_string(names) +
           " names (hard links): the library refuses to save it, as a save would split them";
}
