// Waits until the change watch has reported what was done to the files so
// far: a call that begins afterwards sees every change made before the wait.
// Calls made sooner see a change as soon as the watch's thread has taken it,
// within moments; the wait makes a test independent of how soon that is.
#pragma once

#include <chrono>
#include <thread>

#include "platform/platform.h"

inline void WaitForChangeReports() {
    std::this_thread::sleep_for(std::chrono::milliseconds(plat_ChangeReportDelayMs() + 2));
}
