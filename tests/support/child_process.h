// Another process of the same program, made with fork (POSIX only): another
// writer of a shared database.
#pragma once

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/change_reports.h"

// Runs `body` in a child process and gives its exit status (-1 when it did not
// exit). What the child saved is seen by the calls here once the watch has
// reported it: the wait for that is made before the return.
inline int InChild(const std::function<int()> &body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    WaitForChangeReports();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
