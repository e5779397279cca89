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

// The name a temporary file of a save gets beside the file: the file's name,
// a mark no other program uses, and six letters or digits. Only such names are
// ever removed as stale.
const char kTemporaryMark[] = ".gnssant-save-";
const size_t kTemporaryLetters = 6;

// A fresh temporary file for `path`, created and open for writing, that no
// other process may open or delete while it is written; its name in `name`.
HANDLE CreateTemporary(const std::string &path, std::string &name) {
    static unsigned long counter = 0;
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        unsigned long long seed = static_cast<unsigned long long>(now.QuadPart) ^
                                  (static_cast<unsigned long long>(GetCurrentProcessId()) << 24) ^
                                  (static_cast<unsigned long long>(++counter) << 44);
        name = path + kTemporaryMark;
        for (size_t i = 0; i < kTemporaryLetters; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            name += letters[(seed >> 33) % (sizeof letters - 1)];
        }
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    name.clear();
    return INVALID_HANDLE_VALUE;
}

// The file that `path` names, behind links (a move over a link would replace
// the link): its final path when it exists, else the path as given.
std::string Resolved(const char *path) {
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    char final[MAX_PATH * 2];
    DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= sizeof final) return path;
    const char *text = final;
    if (std::strncmp(text, "\\\\?\\", 4) == 0 && text[5] == ':') text += 4;
    return text;
}

}  // namespace

int plat_ReplaceFile(const char *path, const std::string &content, plat_FileIdentity *identity,
                     plat_HeldFile *held) {
    if (held != nullptr) held->handle = -1;  // nothing is kept open (see plat_HeldFile)
    if (path == nullptr || path[0] == '\0') return PLAT_FAILED;

    DWORD attributes = GetFileAttributesA(path);
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PLAT_NOT_A_FILE;
    // A read-only file is not replaced (the system refuses it too).
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return PLAT_FAILED;
    const std::string target = exists ? Resolved(path) : std::string(path);
    if (exists) {
        // Only a disk file is replaced (not a device name such as NUL), and
        // only one without further names: the move would split them.
        HANDLE probe = plat_OpenDiskFile(target.c_str(), 0, OPEN_EXISTING);
        if (probe == INVALID_HANDLE_VALUE) return PLAT_NOT_A_FILE;
        BY_HANDLE_FILE_INFORMATION info;
        bool linked = GetFileInformationByHandle(probe, &info) && info.nNumberOfLinks > 1;
        CloseHandle(probe);
        if (linked) return PLAT_SEVERAL_NAMES;
    }

    std::string text;
    if (!TextModeContent(content, text)) return PLAT_FAILED;

    std::string temporary;
    HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE) return PLAT_FAILED;
    bool ok = WriteAll(file, text.data(), text.size()) == 0 && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    // The new file keeps the attributes of the old one (hidden, archive ...).
    if (ok && exists)
        SetFileAttributesA(temporary.c_str(),
                           attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (ok && !MoveOver(temporary.c_str(), target.c_str())) ok = false;
    if (!ok) {
        DeleteFileA(temporary.c_str());
        return PLAT_FAILED;
    }
    // The caller holds the lock file's lock: no other writer has replaced
    // the file since.
    if (identity != nullptr) plat_GetFileIdentity(target.c_str(), identity);
    return PLAT_OK;
}

void plat_RemoveStaleTemporaries(const char *path) {
    if (path == nullptr || path[0] == '\0') return;
    const std::string target = Resolved(path);
    const std::string folder = FolderOf(target);
    const size_t cut = target.find_last_of("\\/:");
    const std::string pattern = target + kTemporaryMark + "*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const size_t prefix = target.size() - (cut == std::string::npos ? 0 : cut + 1);
    do {
        const size_t length = std::strlen(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            length != prefix + sizeof kTemporaryMark - 1 + kTemporaryLetters)
            continue;
        // A save under way holds its temporary file open without sharing:
        // that one cannot be deleted, and stays.
        std::string stale = folder + "\\" + found.cFileName;
        DeleteFileA(stale.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

int plat_CanReplace(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    HANDLE probe = plat_OpenDiskFile(path, 0, OPEN_EXISTING);
    if (probe == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    bool linked = GetFileInformationByHandle(probe, &info) && info.nNumberOfLinks > 1;
    CloseHandle(probe);
    // A file with further names is never replaced: that would split them.
    if (linked) return 0;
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
