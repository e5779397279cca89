/* A host program of gnssant.dll, as a program of the suite uses it: it loads
   the DLL with LoadLibrary, finds every export by name and runs a scenario
   through the header's prototypes.

   host.exe DLL DATA env      the databases come from the environment
   host.exe DLL DATA fendrel FOLDER
                              Fendrel.dll in FOLDER names them
   host.exe DLL DATA partial FOLDER
                              Fendrel.dll in FOLDER has ordinal 14 only: it names
                              the main database, the environment the rest

   DATA is the folder of the calibration fixtures (antenna.ini, igs05_excerpt.atx).
   The DLL is loaded and freed twice; each round checks what the entry point
   leaves and what the previous round wrote. */
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gnssant.h"

static const char *const kExports[] = {
    "ant_CheckAntennaPhaseTable",
    "ant_CheckAntennaPhaseTableByType",
    "ant_CheckMethod",
    "ant_Correct",
    "ant_CorrectAntHeightByCode",
    "ant_CorrectAntHeightByName",
    "ant_CorrectAntHeightByType",
    "ant_CreateAntenna",
    "ant_CreateAntennaGroup",
    "ant_CreateMethod",
    "ant_DatabaseReadOnly",
    "ant_DeleteAntenna",
    "ant_DeleteAntennaGroup",
    "ant_DeleteMethod",
    "ant_EnableCustomINI",
    "ant_GetAntennaAttribute",
    "ant_GetAntennaByRinexName",
    "ant_GetAntennaMethod",
    "ant_GetAntennaModel",
    "ant_GetCodeByRinexName",
    "ant_GetDescriptor",
    "ant_GetFileAttribute",
    "ant_GetGroupAttribute",
    "ant_GetNameByType",
    "ant_GetNextAntennaEntry",
    "ant_GetNextAntennaGroup",
    "ant_GetPhaseCorrectionByCode",
    "ant_GetPhaseCorrectionByName",
    "ant_GetPhaseCorrectionByType",
    "ant_GetPhaseNominalNEUOffsetByCode",
    "ant_GetPhaseNominalNEUOffsetByName",
    "ant_GetPhaseNominalNEUOffsetByType",
    "ant_GetTypeByCode",
    "ant_Initialize",
    "ant_IsCustomINIEnabled",
    "ant_IsInitialized",
    "ant_MapTypeAlias",
    "ant_ReadPhaseTable",
    "ant_RemoveAntennaFromGroup",
    "ant_SetAntennaAttribute",
    "ant_SetAntennaMethod",
    "ant_SetAntennaModel",
    "ant_Uncorrect",
    "ant_Uninitialize",
    "ant_UpdateGroupEntry",
    "ant_VerifyAntennaPhaseModelByCode",
    "ant_VerifyAntennaPhaseModelByName",
    "ant_VerifyAntennaPhaseModelByRINEXName",
    "ant_VerifyAntennaPhaseModelByType",
};

static int g_failures = 0;

#define CHECK(condition)                                                            \
    do {                                                                            \
        if (!(condition)) {                                                         \
            fprintf(stderr, "host.c:%d: check failed: %s\n", __LINE__, #condition); \
            ++g_failures;                                                           \
        }                                                                           \
    } while (0)

/* The export `name` as a pointer of the header's prototype. */
#define FUNCTION(library, name) ((__typeof__(&name))(void (*)(void))GetProcAddress(library, #name))

static void Join(char *out, size_t size, const char *folder, const char *name) {
    snprintf(out, size, "%s\\%s", folder, name);
}

static int Copy(const char *dataFolder, const char *name, const char *toFolder) {
    char from[MAX_PATH], to[MAX_PATH];
    Join(from, sizeof from, dataFolder, name);
    Join(to, sizeof to, toFolder, name);
    return CopyFileA(from, to, FALSE) ? 0 : -1;
}

static int WriteText(const char *path, const char *text) {
    FILE *file = fopen(path, "wb");
    if (file == NULL) return -1;
    fputs(text, file);
    return fclose(file) == 0 ? 0 : -1;
}

/* A fresh folder below the system's temporary folder: a drive letter and backslashes. */
static int MakeRoot(char *root, size_t size) {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp) return -1;
    if (temp[length - 1] == '\\') temp[length - 1] = '\0';
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(root, size, "%s\\gnssant_host_%lu_%d", temp, GetCurrentProcessId(), attempt);
        if (CreateDirectoryA(root, NULL)) return 0;
    }
    return -1;
}

static void MakeSub(char *out, size_t size, const char *root, const char *name) {
    Join(out, size, root, name);
    CreateDirectoryA(out, NULL);
}

static const char kCustomDatabase[] =
    "[AntennaGroup]\r\nGroup1=HostCustom\r\n\r\n"
    "[HostCustom]\r\nName=Antennas of the host test\r\nAnt1=HOSTANT\r\n\r\n"
    "[HOSTANT]\r\nName=Host antenna\r\nType=900\r\nCharCode=HA\r\n";

/* True when the enumeration of groups lists `wanted`. */
static int HasGroup(HMODULE library, const char *wanted) {
    __typeof__(&ant_GetNextAntennaGroup) next = FUNCTION(library, ant_GetNextAntennaGroup);
    uint16_t cursor = 0;
    char group[41];
    while (next(&cursor, group) == 0)
        if (strcmp(group, wanted) == 0) return 1;
    return 0;
}

static void Round(const char *dll, int round, int withFendrel, const char *database) {
    HMODULE library = LoadLibraryA(dll);
    CHECK(library != NULL);
    if (library == NULL) return;

    for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        if (GetProcAddress(library, kExports[i]) == NULL) {
            fprintf(stderr, "export missing: %s\n", kExports[i]);
            ++g_failures;
        }
    }

    __typeof__(&ant_IsInitialized) isInitialized = FUNCTION(library, ant_IsInitialized);
    __typeof__(&ant_Initialize) initialize = FUNCTION(library, ant_Initialize);
    __typeof__(&ant_IsCustomINIEnabled) isCustomEnabled = FUNCTION(library, ant_IsCustomINIEnabled);
    __typeof__(&ant_EnableCustomINI) enableCustom = FUNCTION(library, ant_EnableCustomINI);
    __typeof__(&ant_GetAntennaAttribute) attribute = FUNCTION(library, ant_GetAntennaAttribute);
    __typeof__(&ant_CreateAntennaGroup) createGroup = FUNCTION(library, ant_CreateAntennaGroup);
    __typeof__(&ant_GetPhaseNominalNEUOffsetByName) offset =
        FUNCTION(library, ant_GetPhaseNominalNEUOffsetByName);
    __typeof__(&ant_GetPhaseCorrectionByName) correction =
        FUNCTION(library, ant_GetPhaseCorrectionByName);
    __typeof__(&ant_Uninitialize) uninitialize = FUNCTION(library, ant_Uninitialize);

    /* What the entry point left: through Fendrel the main database is found at
       load; without it, and with no database beside the DLL, nothing is. */
    CHECK(isInitialized() == (withFendrel ? 1 : 0));
    CHECK(isCustomEnabled() == 1);
    if (!withFendrel) CHECK(initialize(database) == 0);
    CHECK(isInitialized() == 1);

    /* Read: the main database's antennas and the custom database's. */
    int16_t type = 0;
    CHECK(attribute("AOADMT", ANT_ATTR_TYPE, &type) == 0 && type == 102);
    int16_t origin = -1;
    CHECK(attribute("HOSTANT", ANT_ATTR_ORIGIN, &origin) == 0 && origin == 1);
    CHECK(attribute("AOADMT", ANT_ATTR_ORIGIN, &origin) == 0 && origin == 0);

    /* Edit: a group written in the first round is there in the second. */
    if (round == 0) {
        CHECK(!HasGroup(library, "HostGroup"));
        CHECK(createGroup("HostGroup") == 0);
    }
    CHECK(HasGroup(library, "HostGroup"));

    /* A phase correction from the ANTEX file: AOADMT on L1, 0.60 / -0.46 /
       91.24 mm, the RINEX method 50 mm above the reference point. */
    double neu[3] = {0, 0, 0};
    CHECK(offset(neu, "AOADMT", 1) == 0);
    /* single-precision millimetres */
    CHECK(fabs(neu[0] - 0.00060) < 1e-8 && fabs(neu[1] + 0.00046) < 1e-8 &&
          fabs(neu[2] - 0.04124) < 1e-8);
    if (round == 0) printf("AOADMT L1 offset: %.6f %.6f %.6f m\n", neu[0], neu[1], neu[2]);
    double value = 99.0;
    CHECK(correction(&value, 90.0, 0.0, "AOADMT", 1) == 0);
    CHECK(fabs(value) < 0.05);

    /* A flag changed now is back to its default after the next load. */
    enableCustom(0);
    CHECK(isCustomEnabled() == 0);
    uninitialize();
    CHECK(isInitialized() == 0);
    CHECK(FreeLibrary(library));
}

int main(int argc, char **argv) {
    int withFendrel = argc >= 4 && strcmp(argv[3], "fendrel") == 0;
    int partial = argc >= 4 && strcmp(argv[3], "partial") == 0;
    if (argc < 4 || ((withFendrel || partial) && argc < 5)) {
        fprintf(stderr, "usage: host DLL DATA env|fendrel|partial [FOLDER]\n");
        return 2;
    }
    const char *dll = argv[1];
    const char *data = argv[2];

    char root[MAX_PATH], main[MAX_PATH], custom[MAX_PATH], pcv[MAX_PATH], path[MAX_PATH];
    if (MakeRoot(root, sizeof root) != 0) {
        fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    char empty[MAX_PATH];
    MakeSub(empty, sizeof empty, root, "empty");
    if (withFendrel || partial) {
        /* Fendrel's folders, and environment variables that point elsewhere
           (or, where an ordinal is missing, to where the files are). */
        MakeSub(main, sizeof main, root, "config");
        MakeSub(custom, sizeof custom, root, "custom");
        MakeSub(pcv, sizeof pcv, root, "pcv");
        SetEnvironmentVariableA("FENDREL_TEST_ROOT", root);
        SetEnvironmentVariableA("GNSSANT_CONFIG_DIR", empty);
        SetEnvironmentVariableA("GNSSANT_CUSTOM_DIR", partial ? custom : empty);
        SetEnvironmentVariableA("GNSSANT_PCV_DIR", partial ? pcv : empty);
        char folder[MAX_PATH];
        DWORD length = GetFullPathNameA(argv[4], sizeof folder, folder, NULL);
        if (length == 0 || length >= sizeof folder || !SetDllDirectoryA(folder)) {
            fprintf(stderr, "SetDllDirectory failed\n");
            return 1;
        }
    } else {
        /* The custom database in %APPDATA%\gnssant, the calibration beside the database. */
        MakeSub(main, sizeof main, root, "db");
        char appData[MAX_PATH];
        MakeSub(appData, sizeof appData, root, "appdata");
        MakeSub(custom, sizeof custom, appData, "gnssant");
        snprintf(pcv, sizeof pcv, "%s", main);
        SetEnvironmentVariableA("APPDATA", appData);
        SetEnvironmentVariableA("GNSSANT_CONFIG_DIR", NULL);
        SetEnvironmentVariableA("GNSSANT_CUSTOM_DIR", NULL);
        SetEnvironmentVariableA("GNSSANT_PCV_DIR", NULL);
    }
    if (Copy(data, "antenna.ini", main) != 0 || Copy(data, "igs05_excerpt.atx", pcv) != 0) {
        fprintf(stderr, "cannot copy the fixtures from %s\n", data);
        return 1;
    }
    Join(path, sizeof path, custom, "antenna.ini");
    if (WriteText(path, kCustomDatabase) != 0) return 1;

    /* The folder with its drive letter and backslashes, as a Windows host gives it. */
    CHECK(main[1] == ':' && strchr(main, '\\') != NULL);
    for (int round = 0; round < 2; ++round) Round(dll, round, withFendrel || partial, main);

    if (g_failures == 0) printf("host scenario passed (%s)\n", argv[3]);
    return g_failures == 0 ? 0 : 1;
}
