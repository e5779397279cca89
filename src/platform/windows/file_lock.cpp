// An exclusive lock between processes: LockFileEx on a lock file beside the
// file, which the system releases when the holding process ends, however it
// ends. The lock file is opened without the right for others to delete it, so
// a clean-up cannot take its name away while any process has it open (each
// writer would then lock a file of its own), and one name of the file leads
// to one lock file: the path of the file behind links is the one locked.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// The lock files this process holds: one lock per lock file, however many
// locks lead to it (a second LockFileEx through another handle would wait
// for the first).
struct HeldObject {
    HANDLE file;
    int count;
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};
const int kMostHeld = 16;
HeldObject s_held[kMostHeld];
int s_heldCount = 0;

// The path of the lock file: the final path of the file (links resolved) when
// it exists, else the path as given, and ".lock". False when it does not fit.
bool LockPathOf(const char *path, char *lockPath, size_t size) {
    char final[MAX_PATH * 2] = {};
    const char *base = path;
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED);
        CloseHandle(file);
        if (length > 0 && length < sizeof final) {
            base = final;
            // "\\?\C:\..." names the same file as "C:\...".
            if (std::strncmp(base, "\\\\?\\", 4) == 0 && base[5] == ':') base += 4;
        }
    }
    size_t length = std::strlen(base);
    if (length + 6 > size) return false;
    std::memcpy(lockPath, base, length);
    std::memcpy(lockPath + length, ".lock", 6);
    return true;
}

HeldObject *HeldOf(const BY_HANDLE_FILE_INFORMATION &info) {
    for (int i = 0; i < s_heldCount; ++i)
        if (s_held[i].volume == info.dwVolumeSerialNumber &&
            s_held[i].indexHigh == info.nFileIndexHigh && s_held[i].indexLow == info.nFileIndexLow)
            return &s_held[i];
    return nullptr;
}

}  // namespace

int plat_Lock(const char *path, unsigned timeoutMs, plat_FileLock *lock) {
    lock->handle = -1;
    if (path == nullptr || path[0] == '\0') return PLAT_FAILED;
    char lockPath[MAX_PATH * 2 + 8];
    if (!LockPathOf(path, lockPath, sizeof lockPath)) return PLAT_FAILED;
    // Others may read and write the lock file but not delete it while it is open.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = CreateFileA(lockPath, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(lockPath, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return PLAT_FAILED;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(file);
        return PLAT_NOT_A_FILE;
    }
    if (HeldObject *held = HeldOf(info)) {
        CloseHandle(file);
        ++held->count;
        lock->handle = reinterpret_cast<intptr_t>(held->file);
        return PLAT_OK;
    }
    if (s_heldCount >= kMostHeld) {
        CloseHandle(file);
        return PLAT_FAILED;
    }
    // The wait is measured on the clock: Sleep rounds up to the timer's tick
    // (often 15.6 ms), so counting the steps would wait far longer than asked.
    const DWORD start = GetTickCount();
    for (;;) {
        OVERLAPPED at = {};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            s_held[s_heldCount++] = HeldObject{file, 1, info.dwVolumeSerialNumber,
                                               info.nFileIndexHigh, info.nFileIndexLow};
            lock->handle = reinterpret_cast<intptr_t>(file);
            return PLAT_OK;
        }
        DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) break;
        if (GetTickCount() - start >= timeoutMs) {
            CloseHandle(file);
            return PLAT_TIMED_OUT;
        }
        Sleep(5);
    }
    CloseHandle(file);
    return PLAT_FAILED;
}

void plat_Unlock(plat_FileLock *lock) {
    if (lock->handle == -1) return;
    HANDLE file = reinterpret_cast<HANDLE>(lock->handle);
    lock->handle = -1;
    for (int i = 0; i < s_heldCount; ++i) {
        if (s_held[i].file != file) continue;
        if (--s_held[i].count > 0) return;
        s_held[i] = s_held[--s_heldCount];
        OVERLAPPED at = {};
        UnlockFileEx(file, 0, 1, 0, &at);
        CloseHandle(file);
        return;
    }
}
