// An exclusive lock between processes: LockFileEx on a lock file, which the
// system releases when the holding process ends, however it ends.
#include <windows.h>

#include "platform/platform.h"

int plat_Lock(const char *lockPath, unsigned timeoutMs, plat_FileLock *lock) {
    lock->handle = -1;
    if (lockPath == nullptr || lockPath[0] == '\0') return -1;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(lockPath, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(lockPath, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return -1;
    }
    // The wait is measured on the clock: Sleep rounds up to the timer's tick
    // (often 15.6 ms), so counting the steps would wait far longer than asked.
    const DWORD start = GetTickCount();
    for (;;) {
        OVERLAPPED at = {};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            lock->handle = reinterpret_cast<intptr_t>(file);
            return 0;
        }
        DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) break;
        if (GetTickCount() - start >= timeoutMs) break;
        Sleep(5);
    }
    CloseHandle(file);
    return -1;
}

void plat_Unlock(plat_FileLock *lock) {
    if (lock->handle == -1) return;
    HANDLE file = reinterpret_cast<HANDLE>(lock->handle);
    OVERLAPPED at = {};
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    lock->handle = -1;
}
