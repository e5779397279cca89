/* A host that loads gnssant at run time, as plugin hosts, ctypes and
   LoadLibrary programs do, and then ends in one of the ways a host ends:

   unload_host LIBRARY EXAMPLES MODE

   Each round copies the example database (an ANTEX and a phase table file
   calibration) into a folder of its own, initialises the library there, loads
   a calibration of each kind and edits one attribute. MODE says what follows:

   return       return from main, the library still loaded and initialised
   exit         exit(0) (ExitProcess(0) on Windows) from inside a call chain
   uninitialize ant_Uninitialize, then return
   close        unload the library without ant_Uninitialize, then return
   reopen       unload, load it again, a second round, then return
   cycles       200 rounds of load, use and unload in one process; the
                resident memory after the last may exceed that after the
                twentieth by a small bound only (under AddressSanitizer,
                whose own bookkeeping grows with every load, its leak check
                at exit stands in for the bound)

   Exit status 0 when every step gave what it should; the process's own end
   is what the test is about. */
#if defined(_WIN32)
#include <windows.h>

#include <psapi.h> /* after windows.h, whose types it uses */
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gnssant.h"

typedef int(ANT_CALL *InitializeFn)(const char *);
typedef void(ANT_CALL *UninitializeFn)(void);
typedef int(ANT_CALL *ReadPhaseTableFn)(const char *, AntPhaseTable *);
typedef int(ANT_CALL *SetAntennaModelFn)(const char *);
typedef int(ANT_CALL *GetAttributeFn)(const char *, uint32_t, void *);
typedef int(ANT_CALL *SetAttributeFn)(const char *, uint32_t, const void *);

static const char *const kFiles[] = {"antenna.ini", "igs05_excerpt.atx", "rel_TRM57971_00.tbl"};
static const char kAntenna[] = "TRM57971.00";
/* Rounds of the cycles mode, and the resident memory growth allowed between
   the twentieth round and the last. */
enum { kCycles = 200, kWarmRounds = 20, kGrowthBoundKiB = 2048 };

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

static int g_failures = 0;

#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            ++g_failures;                                                   \
        }                                                                   \
    } while (0)

#if defined(_WIN32)
typedef HMODULE Library;
static Library OpenLibrary(const char *path) { return LoadLibraryA(path); }
static void CloseLibrary(Library library) { FreeLibrary(library); }
static void *Symbol(Library library, const char *name) {
    return (void *)GetProcAddress(library, name);
}
static const char kSeparator[] = "\\";
static int MakeFolder(const char *path) { return CreateDirectoryA(path, NULL) ? 0 : -1; }
static void RemoveFile(const char *path) { DeleteFileA(path); }
static void RemoveFolder(const char *path) { RemoveDirectoryA(path); }
static void ExitNow(void) { ExitProcess(0); }
static long ResidentKiB(void) {
    PROCESS_MEMORY_COUNTERS counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return (long)(counters.WorkingSetSize / 1024);
}
static void TemporaryBase(char *out, size_t size) {
    char base[MAX_PATH];
    DWORD length = GetTempPathA(sizeof base, base);
    snprintf(out, size, "%sgnssant-unload-%lu", length > 0 ? base : ".\\",
             (unsigned long)GetCurrentProcessId());
}
#else
typedef void *Library;
static Library OpenLibrary(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void CloseLibrary(Library library) { dlclose(library); }
static void *Symbol(Library library, const char *name) { return dlsym(library, name); }
static const char kSeparator[] = "/";
static int MakeFolder(const char *path) { return mkdir(path, 0700); }
static void RemoveFile(const char *path) { unlink(path); }
static void RemoveFolder(const char *path) { rmdir(path); }
static void ExitNow(void) { exit(0); }
static long ResidentKiB(void) {
    FILE *status = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    if (status == NULL) return -1;
    while (fgets(line, sizeof line, status) != NULL)
        if (strncmp(line, "VmRSS:", 6) == 0) kib = strtol(line + 6, NULL, 10);
    fclose(status);
    return kib;
}
static void TemporaryBase(char *out, size_t size) {
    const char *base = getenv("TMPDIR");
    snprintf(out, size, "%s/gnssant-unload-%ld", base != NULL && base[0] != '\0' ? base : "/tmp",
             (long)getpid());
}
#endif

static char g_folder[512];

static int CopyFile_(const char *from, const char *to) {
    FILE *in = fopen(from, "rb");
    FILE *out = in != NULL ? fopen(to, "wb") : NULL;
    char buffer[8192];
    size_t length;
    int ok = in != NULL && out != NULL;
    while (ok && (length = fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = fwrite(buffer, 1, length, out) == length;
    if (in != NULL) fclose(in);
    if (out != NULL && fclose(out) != 0) ok = 0;
    return ok ? 0 : -1;
}

static void PathIn(char *out, size_t size, const char *folder, const char *name) {
    snprintf(out, size, "%s%s%s", folder, kSeparator, name);
}

/* The example database in a folder of its own: 0, or -1. */
static int MakeDatabase(const char *examples) {
    char from[1024], to[1024];
    size_t i;
    TemporaryBase(g_folder, sizeof g_folder);
    if (MakeFolder(g_folder) != 0) return -1;
    for (i = 0; i < sizeof kFiles / sizeof kFiles[0]; ++i) {
        PathIn(from, sizeof from, examples, kFiles[i]);
        PathIn(to, sizeof to, g_folder, kFiles[i]);
        if (CopyFile_(from, to) != 0) return -1;
    }
    return 0;
}

static void RemoveDatabase(void) {
    char path[1024];
    size_t i;
    for (i = 0; i < sizeof kFiles / sizeof kFiles[0]; ++i) {
        PathIn(path, sizeof path, g_folder, kFiles[i]);
        RemoveFile(path);
    }
    PathIn(path, sizeof path, g_folder, "antenna.ini.lock");
    RemoveFile(path);
    RemoveFolder(g_folder);
}

/* One round of use: initialise, both kinds of calibration, one edit. */
static void Use(Library library, int round) {
    InitializeFn initialize = (InitializeFn)Symbol(library, "ant_Initialize");
    ReadPhaseTableFn readTable = (ReadPhaseTableFn)Symbol(library, "ant_ReadPhaseTable");
    SetAntennaModelFn setModel = (SetAntennaModelFn)Symbol(library, "ant_SetAntennaModel");
    GetAttributeFn getAttribute = (GetAttributeFn)Symbol(library, "ant_GetAntennaAttribute");
    SetAttributeFn setAttribute = (SetAttributeFn)Symbol(library, "ant_SetAntennaAttribute");
    AntPhaseTable table;
    char text[64];
    CHECK(initialize != NULL && readTable != NULL && setModel != NULL && getAttribute != NULL &&
          setAttribute != NULL);
    if (g_failures != 0) return;

    CHECK(initialize(g_folder) == ANT_OK);
    memset(&table, 0, sizeof table);
    CHECK(readTable(kAntenna, &table) == ANT_OK); /* the ANTEX file of set IFE */
    CHECK(table.l1Grid != NULL);
    CHECK(setModel("REL") == ANT_OK);
    memset(&table, 0, sizeof table);
    CHECK(readTable(kAntenna, &table) == ANT_OK); /* the phase table file of set REL */
    CHECK(table.l1Grid != NULL);

    CHECK(getAttribute(kAntenna, ANT_ATTR_DISPLAY_NAME, text) == ANT_OK);
    snprintf(text, sizeof text, "Round %d", round);
    CHECK(setAttribute(kAntenna, ANT_ATTR_MANUFACTURER, text) == ANT_OK);
}

static Library Load(const char *path) {
    Library library = OpenLibrary(path);
    CHECK(library != NULL);
    return library;
}

int main(int argc, char **argv) {
    const char *mode;
    Library library;
    if (argc != 4) {
        fprintf(stderr, "usage: unload_host LIBRARY EXAMPLES MODE\n");
        return 2;
    }
    mode = argv[3];
    if (MakeDatabase(argv[2]) != 0) {
        fprintf(stderr, "cannot copy the example database into %s\n", g_folder);
        RemoveDatabase();
        return 1;
    }

    if (strcmp(mode, "cycles") == 0) {
        long warm = -1, last = -1;
        int round;
        for (round = 1; round <= kCycles && g_failures == 0; ++round) {
            library = Load(argv[1]);
            if (library == NULL) break;
            Use(library, round);
            CloseLibrary(library);
            if (round == kWarmRounds) warm = ResidentKiB();
        }
        last = ResidentKiB();
        printf("resident memory after %d rounds: %ld KiB, after %d: %ld KiB\n", kWarmRounds, warm,
               kCycles, last);
        CHECK(warm > 0 && last > 0);
#if !defined(UNDER_ADDRESS_SANITIZER)
        CHECK(last - warm <= kGrowthBoundKiB);
#endif
        RemoveDatabase();
        return g_failures == 0 ? 0 : 1;
    }

    library = Load(argv[1]);
    if (library == NULL) return 1;
    Use(library, 1);
    if (strcmp(mode, "return") == 0) {
        /* the library is still loaded and initialised */
    } else if (strcmp(mode, "exit") == 0) {
        RemoveDatabase();
        if (g_failures != 0) return 1;
        ExitNow();
    } else if (strcmp(mode, "uninitialize") == 0) {
        UninitializeFn uninitialize = (UninitializeFn)Symbol(library, "ant_Uninitialize");
        CHECK(uninitialize != NULL);
        if (uninitialize != NULL) uninitialize();
    } else if (strcmp(mode, "close") == 0) {
        CloseLibrary(library);
    } else if (strcmp(mode, "reopen") == 0) {
        CloseLibrary(library);
        library = Load(argv[1]);
        if (library != NULL) Use(library, 2);
    } else {
        fprintf(stderr, "unknown mode %s\n", mode);
        ++g_failures;
    }
    RemoveDatabase();
    return g_failures == 0 ? 0 : 1;
}
