/* A Windows host program built against an installed gnssant: linked with its
   import library (not LoadLibrary) and run from the installed bin folder.

   installed_host.exe VERSION EXAMPLES

   It checks that the gnssant.dll it runs with stands beside it, that the DLL
   and the installed header say VERSION, that the version resources of
   gnssant.dll and gnssant.exe read back as VERSION, product gnssant, with a
   file description and their file names, and that the DLL answers on the
   database in EXAMPLES. Exit status 0 when all holds. */
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gnssant.h"

static int g_failures = 0;

#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition); \
            ++g_failures;                                                                 \
        }                                                                                 \
    } while (0)

/* One text of the resource's StringFileInfo block, "" when missing. */
static const char *resource_text(void *data, const char *name) {
    char query[128];
    char *text = NULL;
    UINT length = 0;
    snprintf(query, sizeof query, "\\StringFileInfo\\040904B0\\%s", name);
    if (!VerQueryValueA(data, query, (void **)&text, &length) || !text) return "";
    return text;
}

static void check_version_resource(const char *path, const char *version, const char *file_name) {
    unsigned major = 0, minor = 0, patch = 0;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    void *data = NULL;
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;

    CHECK(sscanf(version, "%u.%u.%u", &major, &minor, &patch) == 3);
    CHECK(size > 0);
    if (size == 0) {
        fprintf(stderr, "%s has no version resource\n", path);
        return;
    }
    data = malloc(size);
    CHECK(data && GetFileVersionInfoA(path, 0, size, data));
    if (!data) return;
    CHECK(VerQueryValueA(data, "\\", (void **)&fixed, &length) && fixed);
    if (fixed) {
        CHECK(fixed->dwSignature == 0xFEEF04BD);
        CHECK(HIWORD(fixed->dwFileVersionMS) == major && LOWORD(fixed->dwFileVersionMS) == minor);
        CHECK(HIWORD(fixed->dwFileVersionLS) == patch && LOWORD(fixed->dwFileVersionLS) == 0);
        CHECK(fixed->dwProductVersionMS == fixed->dwFileVersionMS);
        CHECK(fixed->dwProductVersionLS == fixed->dwFileVersionLS);
    }
    CHECK(strcmp(resource_text(data, "FileVersion"), version) == 0);
    CHECK(strcmp(resource_text(data, "ProductVersion"), version) == 0);
    CHECK(strcmp(resource_text(data, "ProductName"), "gnssant") == 0);
    CHECK(strcmp(resource_text(data, "OriginalFilename"), file_name) == 0);
    CHECK(strlen(resource_text(data, "FileDescription")) > 0);
    printf("%s: %s %s, %s\n", path, resource_text(data, "ProductName"),
           resource_text(data, "FileVersion"), resource_text(data, "FileDescription"));
    free(data);
}

/* The folder of a module's file name, with its last separator. */
static void folder_of(char *path) {
    char *slash = strrchr(path, '\\');
    if (slash) slash[1] = '\0';
}

int main(int argc, char **argv) {
    char program[MAX_PATH] = "", library[MAX_PATH] = "", command[MAX_PATH] = "";
    HMODULE dll = NULL;
    double reduced = 0.0;

    if (argc != 3) {
        fprintf(stderr, "usage: installed_host VERSION EXAMPLES\n");
        return 2;
    }
    CHECK(strcmp(GNSSANT_VERSION, argv[1]) == 0);
    CHECK(strcmp(ant_GetVersion(), argv[1]) == 0);

    /* The DLL the loader bound to the program is the installed one beside it. */
    dll = GetModuleHandleA("gnssant.dll");
    CHECK(dll != NULL);
    CHECK(GetModuleFileNameA(NULL, program, sizeof program) > 0);
    CHECK(GetModuleFileNameA(dll, library, sizeof library) > 0);
    folder_of(program);
    printf("program in %s, gnssant.dll: %s\n", program, library);
    CHECK(_strnicmp(library, program, strlen(program)) == 0 &&
          _stricmp(library + strlen(program), "gnssant.dll") == 0);

    check_version_resource(library, argv[1], "gnssant.dll");
    snprintf(command, sizeof command, "%sgnssant.exe", program);
    check_version_resource(command, argv[1], "gnssant.exe");

    /* Slant height 1.5 m to the housing edge of the AX1202 GG (method 1). */
    CHECK(ant_Initialize(argv[2]) == ANT_OK);
    CHECK(ant_CorrectAntHeightByName(1.5, &reduced, "LEIAX1202GG", 1) == ANT_OK);
    CHECK(fabs(reduced - (sqrt(1.5 * 1.5 - 0.084 * 0.084) - 0.034)) < 1e-9);
    ant_Uninitialize();

    printf("installed_host: %s\n", g_failures ? "FAILED" : "ok");
    return g_failures ? 1 : 0;
}
