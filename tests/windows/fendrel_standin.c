/* A stand-in for the host suite's folder-resolution library, for the tests:
   ordinal 14 names a file in $FENDREL_TEST_ROOT\config, ordinal 16 one in
   $FENDREL_TEST_ROOT\custom, ordinal 6 one in $FENDREL_TEST_ROOT\pcv. */
#include <windows.h>

#include <stdio.h>

static int InFolder(char *path, int size, const char *folder, const char *name) {
    char root[MAX_PATH];
    if (path == NULL || size <= 0) return -1;
    path[0] = '\0';
    DWORD length = GetEnvironmentVariableA("FENDREL_TEST_ROOT", root, sizeof root);
    if (length == 0 || length >= sizeof root || name == NULL) return -1;
    int written = snprintf(path, (size_t)size, "%s\\%s\\%s", root, folder, name);
    if (written < 0 || written >= size) {
        path[0] = '\0';
        return -1;
    }
    return 0;
}

/* Ordinal 14: the file in the folder the suite associates with `kind` ("Config"). */
int WINAPI FendrelConfigFile(char *path, int size, const char *kind, const char *name, int flags) {
    (void)flags;
    if (kind == NULL || lstrcmpiA(kind, "Config") != 0) return -1;
    return InFolder(path, size, "config", name);
}

/* Ordinal 16: the custom database. */
int WINAPI FendrelCustomFile(char *path, int size, const char *kind, const char *name, int flags) {
    (void)kind;
    (void)flags;
    return InFolder(path, size, "custom", name);
}

/* Ordinal 6: a file in the folder of kind 3 (calibration files). */
int WINAPI FendrelKindFile(char *path, int size, const char *name, int kind, int flags) {
    (void)flags;
    if (kind != 3) return -1;
    return InFolder(path, size, "pcv", name);
}
