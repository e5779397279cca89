// Runs a piece of a test as an ordinary user. A super-user passes every
// permission test of the file system, so what a folder or file refuses to a
// user is seen only without those rights: as root, the body runs in a child
// process that has become the user "nobody"; as any other user, it runs in
// place.
#pragma once

#if !defined(_WIN32)

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

struct NobodyRun {
    bool ran = false;    // false: the body could not be run as an ordinary user
    int result = -1;     // what the body returned (0 to 255)
    std::string reason;  // why it did not run
};

// The user the body runs as when the test runs as root; false when there is none.
inline bool NobodyIds(uid_t *user, gid_t *group) {
    const passwd *entry = getpwnam("nobody");
    if (entry == nullptr || entry->pw_uid == 0) return false;
    *user = entry->pw_uid;
    *group = entry->pw_gid;
    return true;
}

template <class Body>
NobodyRun RunAsNobody(Body body) {
    NobodyRun run;
    if (geteuid() != 0) {
        run.ran = true;
        run.result = body();
        return run;
    }
    uid_t user;
    gid_t group;
    if (!NobodyIds(&user, &group)) {
        run.reason = "no user nobody to drop the super-user's rights to";
        return run;
    }
    pid_t child = fork();
    if (child < 0) {
        run.reason = "fork failed";
        return run;
    }
    if (child == 0) {
        // 254: the rights could not be dropped.
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0) _exit(254);
        _exit(body() & 0xff);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        run.reason = "the child process did not end normally";
        return run;
    }
    if (WEXITSTATUS(status) == 254) {
        run.reason = "the super-user's rights could not be dropped";
        return run;
    }
    run.ran = true;
    run.result = WEXITSTATUS(status);
    return run;
}

#endif  // !_WIN32
