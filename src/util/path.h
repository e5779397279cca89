// Path and file helpers. Paths are terminated texts of at most 259 characters;
// both the backslash and the slash count as folder separators.
#pragma once

#include <cstddef>

int ut_IsSeparator(int c);                     // '\\' or '/'
int ut_AddBackslash(char *path, size_t size);  // appends the platform separator; 0 or -1
const char *ut_FileNamePart(const char *path);
char *ut_FileNamePart(char *path);
char *ut_FolderOf(const char *path, char *out);  // out may be null (then in place)
int ut_Exists(const char *path);
int ut_CanWrite(const char *path, int mode);
int ut_IsExplicitPath(const char *path);
int ut_MoveFile(const char *source, const char *destination);
// Folder + name into `out`; 0, or -1 when it does not fit (out is then empty).
int ut_JoinPath(char *out, size_t size, const char *folder, const char *name);
