// File status, access, copy, move and delete; text-mode reading.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/text_mode.h"

namespace {
bool g_failReads = false;   // reads fail after the open (tests)
}

void plat_FailReads(bool fail) { g_failReads = fail; }

int plat_Stat(const char *path, int64_t *mtime) {
    if (path == nullptr || path[0] == '\0') return -1;
    struct stat status;
    if (stat(path, &status) != 0) return -1;
    if (mtime != nullptr) *mtime = static_cast<int64_t>(status.st_mtime);
    return 0;
}

int plat_Access(const char *path, int mode) {
    if (path == nullptr || path[0] == '\0') return -1;
    int how = F_OK;
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return access(path, how) == 0 ? 0 : -1;
}

int plat_IsWritable(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    struct stat status;
    if (stat(path, &status) != 0) return 0;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return 0;
    return access(path, W_OK) == 0 ? 1 : 0;
}

int plat_DriveExists(const char *) { return -1; }

int plat_Rename(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    return rename(from, to) == 0 ? 0 : -1;
}

int plat_CopyFile(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    FILE *source = fopen(from, "rb");
    if (source == nullptr) return -1;
    FILE *target = fopen(to, "wb");
    if (target == nullptr) {
        fclose(source);
        return -1;
    }
    char block[8192];
    int result = 0;
    size_t count;
    while ((count = fread(block, 1, sizeof block, source)) > 0) {
        if (fwrite(block, 1, count, target) != count) {
            result = -1;
            break;
        }
    }
    if (ferror(source)) result = -1;
    fclose(source);
    if (fclose(target) != 0) result = -1;
    return result;
}

int plat_DeleteFile(const char *path) {
    if (path == nullptr) return -1;
    return unlink(path) == 0 ? 0 : -1;
}

int plat_ReadTextFile(const char *path, std::string &text) {
    text.clear();
    if (path == nullptr || path[0] == '\0') return -1;
    FILE *file = fopen(path, "rb");
    if (file == nullptr) return -1;
    char block[65536];
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
    plat_DropCarriageReturns(text);
    bool failed = ferror(file) != 0 || g_failReads;
    fclose(file);
    if (failed) {
        text.clear();
        return -1;
    }
    return 0;
}

FILE *plat_OpenText(const char *path, const char *mode) {
    if (path == nullptr || mode == nullptr || path[0] == '\0') return nullptr;
    // POSIX streams have no text mode: "t" is dropped, line ends are
    // handled by the readers.
    char plain[8];
    size_t n = 0;
    for (const char *m = mode; *m != '\0' && n + 1 < sizeof plain; ++m)
        if (*m != 't') plain[n++] = *m;
    plain[n] = '\0';
    return fopen(path, plain);
}

int plat_CommitFile(FILE *file) {
    if (file == nullptr) return -1;
    if (fflush(file) != 0) return -1;
    int descriptor = fileno(file);
    if (descriptor < 0) return -1;
    // Streams on devices and pipes cannot be synced; their data is already out.
    if (fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS) return -1;
    return 0;
}
