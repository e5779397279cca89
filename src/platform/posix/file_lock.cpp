// An exclusive lock between processes: flock on a lock file, which the kernel
// releases when the holding process ends, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace {

void SleepMilliseconds(long milliseconds) {
    struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {}
}

}  // namespace

int plat_Lock(const char *lockPath, unsigned timeoutMs, plat_FileLock *lock) {
    lock->handle = -1;
    if (lockPath == nullptr || lockPath[0] == '\0') return -1;
    int descriptor = open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0) descriptor = open(lockPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return -1;
    long waited = 0;
    const long step = 5;
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            lock->handle = descriptor;
            return 0;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= static_cast<long>(timeoutMs)) break;
        SleepMilliseconds(step);
        waited += step;
    }
    close(descriptor);
    return -1;
}

void plat_Unlock(plat_FileLock *lock) {
    if (lock->handle < 0) return;
    int descriptor = static_cast<int>(lock->handle);
    flock(descriptor, LOCK_UN);
    close(descriptor);
    lock->handle = -1;
}
