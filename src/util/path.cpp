// Path and file helpers. Both separators are recognised everywhere; the one
// appended is the platform's own.
#include "util/path.h"

#include <cstring>

#include "platform/platform.h"
#include "util/text.h"
#include "util/trace_sink.h"

namespace {

const size_t kPathSize = 260;

// Scratch buffer that ut_FolderOf works in; its content does not outlive a call.
char s_scratchPath[kPathSize];

int IsSeparatorOrColon(char c) { return ut_IsSeparator(c) || c == ':'; }

// A root is the separator alone or a drive followed by a separator.
bool IsRoot(const char *path, size_t length) {
    if (length == 1 && ut_IsSeparator(path[0])) return true;
    return length == 3 && path[1] == ':' && ut_IsSeparator(path[2]);
}

}  // namespace

int ut_IsSeparator(int c) { return (c == '\\' || c == '/') ? 1 : 0; }

int ut_AddBackslash(char *path, size_t size) {
    if (path == nullptr) return -1;
    size_t length = std::strlen(path);
    if (length == 0) return 0;
    if (IsSeparatorOrColon(path[length - 1])) return 0;
    if (length + 1 >= size) return -1;
    path[length] = plat_Separator();
    path[length + 1] = '\0';
    return 0;
}

const char *ut_FileNamePart(const char *path) {
    if (path == nullptr) return nullptr;
    size_t position = std::strlen(path);
    // A separator in the very first position is not taken as one.
    while (position > 1) {
        if (IsSeparatorOrColon(path[position - 1])) return path + position;
        --position;
    }
    return path;
}

char *ut_FileNamePart(char *path) {
    return const_cast<char *>(ut_FileNamePart(static_cast<const char *>(path)));
}

char *ut_FolderOf(const char *path, char *out) {
    if (path == nullptr) return nullptr;
    size_t folderLength = static_cast<size_t>(ut_FileNamePart(path) - path);
    if (folderLength > kPathSize - 1) folderLength = kPathSize - 1;
    std::memcpy(s_scratchPath, path, folderLength);
    s_scratchPath[folderLength] = '\0';
    char *target = out != nullptr ? out : const_cast<char *>(path);
    ut_CopyText(target, kPathSize, s_scratchPath);
    return target;
}

int ut_Exists(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    size_t length = std::strlen(path);
    char last = path[length - 1];
    if (last == ':') return plat_DriveExists(path) == 0 ? 1 : 0;
    if (ut_IsSeparator(last) && !IsRoot(path, length)) {
        // A folder written with its trailing separator: test it without.
        char folder[kPathSize];
        if (length > kPathSize) return 0;
        std::memcpy(folder, path, length - 1);
        folder[length - 1] = '\0';
        return plat_Stat(folder, nullptr) == 0 ? 1 : 0;
    }
    return plat_Stat(path, nullptr) == 0 ? 1 : 0;
}

int ut_CanWrite(const char *path, int mode) {
    if (path == nullptr) {
        UT_REPORT();
        return 0;
    }
    if (plat_Access(path, mode) != 0) return 0;
    // A file without write bits is read-only for every user, root included.
    if ((mode & 2) != 0 && plat_IsWritable(path) != 1) return 0;
    return 1;
}

int ut_IsExplicitPath(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    if (ut_IsSeparator(path[0])) return 1;
    if (path[1] == ':' && ut_IsSeparator(path[2])) return 1;
    if (path[0] == '.' && ut_IsSeparator(path[1])) return 1;
    if (path[0] == '.' && path[1] == '.' && ut_IsSeparator(path[2])) return 1;
    return 0;
}

int ut_MoveFile(const char *source, const char *destination) {
    if (source == nullptr || destination == nullptr) return -1;
    if (!ut_Exists(source)) return -1;
    if (plat_Rename(source, destination) == 0) return 0;
    if (plat_CopyFile(source, destination) != 0) return -1;
    return plat_DeleteFile(source) == 0 ? 0 : -1;
}

int ut_JoinPath(char *out, size_t size, const char *folder, const char *name) {
    if (out == nullptr || size == 0) return -1;
    if (folder == nullptr) folder = "";
    if (name == nullptr) name = "";
    size_t folderLength = std::strlen(folder);
    size_t nameLength = std::strlen(name);
    bool needSeparator = folderLength > 0 && !IsSeparatorOrColon(folder[folderLength - 1]);
    size_t total = folderLength + (needSeparator ? 1 : 0) + nameLength;
    if (total + 1 > size) {
        out[0] = '\0';
        return -1;
    }
    // The name may live in `out` itself: place it first, then the folder.
    std::memmove(out + total - nameLength, name, nameLength);
    if (out != folder) std::memmove(out, folder, folderLength);
    if (needSeparator) out[folderLength] = plat_Separator();
    out[total] = '\0';
    return 0;
}
