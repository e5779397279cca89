// The lock of a database held as another process holds it, for as long as the
// object lives: what a writer of another program meets.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string &path) {
#if defined(_WIN32)
        // Another process's handle on the lock file beside the database.
        file_ = CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED at = {};
        held_ =
            file_ != INVALID_HANDLE_VALUE &&
            LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
#else
        // A child process that takes the lock and waits to be killed.
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            plat_FileLock lock;
            char answer = plat_Lock(path.c_str(), 2000, &lock) == PLAT_OK ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(ready[1]);
        char answer = 'n';
        held_ = child_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
#endif
    }
    ~LockHeldElsewhere() { Release(); }
    LockHeldElsewhere(const LockHeldElsewhere &) = delete;
    LockHeldElsewhere &operator=(const LockHeldElsewhere &) = delete;

    bool held() const { return held_; }
    // The other process lets go (as it does when it ends, however it ends).
    void Release() {
#if defined(_WIN32)
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
#else
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        child_ = -1;
#endif
        held_ = false;
    }

private:
    bool held_ = false;
#if defined(_WIN32)
    HANDLE file_ = INVALID_HANDLE_VALUE;
#else
    pid_t child_ = -1;
#endif
};
