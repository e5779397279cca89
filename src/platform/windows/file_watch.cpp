// Watching files for changes: not offered on Windows, so callers compare each
// database file's identity at its first use in every call.
#include "platform/platform.h"

int plat_WatchFile(const char *) { return -1; }

void plat_UnwatchFile(const char *) {}

int plat_TakeChanges(void (*)(const char *, void *), void *) { return 0; }
void plat_StopWatching() {}

unsigned plat_ChangeReportDelayMs() { return 0; }
