// Replacing a file as a whole: temporary file beside it, written in text mode,
// flushed to the disk, moved over it in one step.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "platform/windows/open_file.h"

namespace {

// Writes all of `data`, honouring the injected write budget. 0 or -1.
int WriteAll(HANDLE file, const char *data, size_t length) {
    while (length > 0) {
        const size_t chunk = plat_WritableBytes(length > 0x100000 ? 0x100000 : length);
        if (chunk == 0) return -1;  // as a full disk
        DWORD written = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(chunk), &written, nullptr) || written == 0)
            return -1;
        plat_NoteWritten(written);
        data += written;
        length -= written;
    }
    return 0;
}

// The content in text mode: each line feed is written as CR LF.
bool TextModeContent(const std::string &content, std::string &text) {
    try {
        size_t lines = 0;
        for (char c : content) lines += c == '\n' ? 1 : 0;
        text.reserve(content.size() + lines);
        for (char c : content) {
            if (c == '\n') text.push_back('\r');
            text.push_back(c);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The folder part of `path` ("." when it has none), for the temporary file.
std::string FolderOf(const std::string &path) {
    size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos) return ".";
    if (path[cut] == ':') return path.substr(0, cut + 1);
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// Moves the temporary file over `path`. A file that another process holds
// open (a reader, or a comparison of its identity) cannot be replaced until
// that handle is closed: such refusals are tried again for a short while.
bool MoveOver(const char *temporary, const char *path) {
    const DWORD kRetryMs = 1000;
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
            error != ERROR_LOCK_VIOLATION)
            return false;
        if (GetTickCount() - start >= kRetryMs) return false;
        Sleep(10);
    }
}

}  // namespace

int plat_ReplaceFile(const char *path, const std::string &content) {
    if (path == nullptr || path[0] == '\0') return -1;

    DWORD attributes = GetFileAttributesA(path);
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return -1;
    // A read-only file is not replaced (the system refuses it too).
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return -1;
    if (exists) {
        // Only a disk file is replaced (not a device name such as NUL).
        HANDLE probe = plat_OpenDiskFile(path, 0, OPEN_EXISTING);
        if (probe == INVALID_HANDLE_VALUE) return -1;
        CloseHandle(probe);
    }

    std::string text;
    if (!TextModeContent(content, text)) return -1;

    char temporary[MAX_PATH];
    if (GetTempFileNameA(FolderOf(path).c_str(), "gna", 0, temporary) == 0) return -1;
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(temporary);
        return -1;
    }
    bool ok = WriteAll(file, text.data(), text.size()) == 0 && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    // The new file keeps the attributes of the old one (hidden, archive ...).
    if (ok && exists)
        SetFileAttributesA(temporary, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (ok && !MoveOver(temporary, path)) ok = false;
    if (!ok) {
        DeleteFileA(temporary);
        return -1;
    }
    return 0;
}

int plat_CanReplace(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    HANDLE probe = plat_OpenDiskFile(path, 0, OPEN_EXISTING);
    if (probe == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(probe);
    // The save creates its temporary file in the folder: the same creation,
    // undone at once, tells whether the folder takes one.
    char temporary[MAX_PATH];
    try {
        if (GetTempFileNameA(FolderOf(path).c_str(), "gna", 0, temporary) == 0) return 0;
    } catch (...) {
        return 0;
    }
    DeleteFileA(temporary);
    return 1;
}
