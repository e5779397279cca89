// The diagnostic log.
#include "diagnostics/log.h"

#include <cstdarg>
#include <cstring>

#include "diagnostics/strings.h"
#include "platform/platform.h"
#include "util/path.h"

namespace {

const size_t kNameSize = 260;
const size_t kBannerSize = 104;
const size_t kMessageSize = 1024;

struct LogState {
    char fileName[kNameSize] = {};
    FILE *stream = nullptr;
    uint16_t flags = 0;
    uint16_t secondFlags = 0;
    int level = 0;
    bool suppressed = false;
    void *window = nullptr;
    char warningBanner[kBannerSize] = {};
    char errorBanner[kBannerSize] = {};
    char message[kMessageSize] = {};
};

LogState g_log;

const char *BannerFor(int level) {
    if (level == LOG_WARNING) return g_log.warningBanner;
    if (level == LOG_ERROR) return g_log.errorBanner;
    return nullptr;
}

// True when a message of this level (echo bit removed) is filtered out.
bool FilteredOut(int level) {
    return level < LOG_WARNING && (g_log.level < 1 || g_log.level < level);
}

// Takes the echo bit off `level` into `echo`. False when logging is suppressed
// or the level is filtered out: the message is neither written nor echoed.
bool Admitted(int &level, bool &echo) {
    if (g_log.suppressed) return false;
    echo = (level & LOG_ECHO) != 0;
    level &= ~LOG_ECHO;
    return !FilteredOut(level);
}

// Opens the log for a write when it is not open yet; the reopen appends.
bool EnsureOpen() {
    if (g_log.stream != nullptr) return true;
    return ut_OpenLog(static_cast<uint16_t>(g_log.flags & ~LOG_NEW_FILE), g_log.secondFlags) == 0;
}

// The committing step after a write: 0, or -5 when it failed.
int CommitAfterWrite() {
    if ((g_log.flags & LOG_COMMIT) && ut_CommitFile(g_log.stream) != 0) return -5;
    return 0;
}

// The backup name of the log file: its extension replaced by ".bak", or ".bak"
// appended when the file name has none. False when it does not fit.
bool BackupName(const char *path, char *backup, size_t size) {
    const char *name = ut_FileNamePart(path);
    const char *dot = strrchr(name, '.');
    size_t stem = dot != nullptr ? static_cast<size_t>(dot - path) : strlen(path);
    int written = snprintf(backup, size, "%.*s.bak", static_cast<int>(stem), path);
    return written >= 0 && static_cast<size_t>(written) < size;
}

// Moves an existing log file to its backup name, replacing an older backup.
// False when the old log could not be kept.
bool KeepPreviousLog() {
    if (!ut_Exists(g_log.fileName)) return true;
    char backup[kNameSize];
    if (!BackupName(g_log.fileName, backup, sizeof backup)) return false;
    plat_DeleteFile(backup);
    return ut_MoveFile(g_log.fileName, backup) == 0;
}

}  // namespace

int ut_WriteLog(int level, const char *text) {
    bool echo = false;
    if (!Admitted(level, echo)) return 0;
    if (text == nullptr) text = "";

    if (g_log.window != nullptr && echo)
        plat_SendMessage(g_log.window, LOG_ECHO_MESSAGE, level, text);
    if (!EnsureOpen()) return -3;

    if (const char *banner = BannerFor(level)) fprintf(g_log.stream, "%s", banner);
    fprintf(g_log.stream, "%s\n", text);
    return CommitAfterWrite();
}

int ut_WriteLogF(int level, const char *format, ...) {
    bool echo = false;
    if (!Admitted(level, echo)) return 0;
    if (format == nullptr) format = "";

    // Opening loads the banners, so it comes before the message is formed.
    bool open = EnsureOpen();
    size_t used = 0;
    g_log.message[0] = '\0';
    const char *banner = echo ? nullptr : BannerFor(level);
    if (banner != nullptr) {
        snprintf(g_log.message, kMessageSize, "%s", banner);
        used = strlen(g_log.message);
    }
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(g_log.message + used, kMessageSize - used, format, arguments);
    va_end(arguments);

    if (g_log.window != nullptr && echo)
        plat_SendMessage(g_log.window, LOG_ECHO_MESSAGE, level, g_log.message);
    if (!open) return -3;

    fprintf(g_log.stream, "%s", g_log.message);
    return CommitAfterWrite();
}

int ut_WriteLogBanner(int level, const char *title) {
    if (title == nullptr) title = "";
    char stars[kMessageSize];
    size_t count = strlen(title) + 4;
    if (count >= sizeof stars) count = sizeof stars - 1;
    memset(stars, '*', count);
    stars[count] = '\0';
    return ut_WriteLogF(level, "\n%s\n* %s *\n%s\n\n", stars, title, stars);
}

int ut_OpenLog(uint16_t flags, uint16_t secondFlags) {
    if (g_log.stream != nullptr) return 0;

    snprintf(g_log.warningBanner, kBannerSize, "%s", vs_String(STR_WARNING_BANNER));
    snprintf(g_log.errorBanner, kBannerSize, "%s", vs_String(STR_WARNING_BANNER));
    if (g_log.fileName[0] == '\0') return -2;

    if (flags & LOG_BACKUP) {
        // When the old log cannot be moved aside it is appended to, not lost.
        if (!KeepPreviousLog()) flags = static_cast<uint16_t>(flags & ~LOG_NEW_FILE);
        flags = static_cast<uint16_t>(flags & ~LOG_BACKUP);
    }
    g_log.flags = flags;
    g_log.secondFlags = secondFlags;

    g_log.stream = plat_OpenText(g_log.fileName, (flags & LOG_NEW_FILE) ? "w" : "a");
    return g_log.stream != nullptr ? 0 : -3;
}

int ut_CloseLog() {
    if (g_log.stream == nullptr) return 0;
    FILE *stream = g_log.stream;
    // A stream is unusable after a failed close too: it is forgotten either way.
    g_log.stream = nullptr;
    return fclose(stream) == 0 ? 0 : -6;
}

const char *ut_SetLogFile(const char *name) {
    g_log.fileName[0] = '\0';
    // A name that does not fit is not cut: that would name another file.
    if (name != nullptr && strlen(name) < kNameSize) memcpy(g_log.fileName, name, strlen(name) + 1);
    return ut_GetLogFile();
}

const char *ut_GetLogFile() { return g_log.fileName[0] != '\0' ? g_log.fileName : nullptr; }

int ut_SetLogLevel(int level) {
    g_log.level = level < 0 ? 0 : (level > 10 ? 10 : level);
    return g_log.level;
}

int ut_GetLogLevel() { return g_log.level; }

void ut_SuppressLog() { g_log.suppressed = true; }

void ut_SetLogWindow(void *window) { g_log.window = window; }

int ut_CommitFile(FILE *file) { return plat_CommitFile(file); }

void ut_ResetLog() {
    if (g_log.stream != nullptr) fclose(g_log.stream);
    g_log = LogState();
}
