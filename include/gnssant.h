/*
 * gnssant: antenna information for GNSS surveying and post-processing.
 *
 * A flat C interface over the antenna catalogue ("antenna.ini"), antenna height
 * reduction, and phase-centre offsets and variations from calibration files.
 * Every function returns a status (0 success, negative failure) unless noted;
 * the library fills caller-owned buffers of the widths given in the comments and
 * never hands out memory the caller must release. Use from one thread at a time.
 */
#ifndef GNSSANT_H
#define GNSSANT_H

#include <stdint.h>

#if defined(_WIN32)
   /* gnssant.dll names its exports in a module-definition file. */
#  define GNSSANT_API
#elif defined(__GNUC__)
#  define GNSSANT_API __attribute__((visibility("default")))
#else
#  define GNSSANT_API
#endif

/* The calling convention of every exported function: __stdcall on 32-bit Windows,
   the convention of flat DLL interfaces, and the platform's own elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#  define ANT_CALL __stdcall
#else
#  define ANT_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
#define ANT_OK              0   /* success */
#define ANT_END             1   /* enumeration ended */
#define ANT_E_STATE        -1   /* not initialised, database missing, out of memory in an index */
#define ANT_E_ARGUMENT     -2   /* null pointer, attribute or frequency out of range */
#define ANT_E_ABSENT       -3   /* value not present ("none", blank, missing) */
#define ANT_E_NO_GROUP     -4   /* the group has no section */
#define ANT_E_NO_ANTENNA   -5   /* antenna section, type, code or RINEX name unknown */
#define ANT_E_METHOD       -6   /* measurement method undefined or malformed */
#define ANT_E_HEIGHT       -7   /* measured height cannot be reduced */
#define ANT_E_CALIBRATION  -8   /* calibration file cannot be opened, read or cached */
#define ANT_E_WRITE        -9   /* the database file could not be written */
#define ANT_E_READ_ONLY   -10   /* refused: read-only group or attribute */
#define ANT_E_IN_USE      -11   /* code or RINEX name in use, or the antenna exists */

/* Records. */
typedef struct AntNextEntry {        /* ant_GetNextAntennaEntry, ant_GetDescriptor */
    char    name[41];                /* antenna section name */
    char    displayName[41];         /* antenna attribute 1 */
    int32_t type;                    /* type code, sign-extended */
    int32_t defaultMethod;           /* -1: none */
    int32_t methods[10];             /* -1: empty slot */
} AntNextEntry;

typedef struct AntMethod {           /* one measurement method */
    double radius;                   /* metres */
    double verticalOffset;           /* metres */
    double slantOffset;              /* metres */
    char   description[81];
} AntMethod;

typedef struct AntPhaseTable {       /* one antenna's calibration */
    int32_t hasL2;
    float   l1NominalOffset[3];      /* north, east, up; millimetres */
    float   l2NominalOffset[3];
    float  *l1Grid;                  /* owned by the library's cache */
    float  *l2Grid;
    int16_t elevationMin;
    int16_t elevationMax;
    int16_t elevationStep;
    int16_t azimuthStep;
} AntPhaseTable;

typedef struct AntPhaseSetInfo {     /* ant_GetFileAttribute 9 and 10 */
    uint16_t active;
    char     model[41];
    char     name[41];
    char     description[81];
} AntPhaseSetInfo;

/* Lifecycle. */
GNSSANT_API int ANT_CALL ant_Initialize(const char *folder);   /* NULL: the path found at load */
GNSSANT_API void ANT_CALL ant_Uninitialize(void);
GNSSANT_API int ANT_CALL ant_IsInitialized(void);              /* 1 when ready */
GNSSANT_API void ANT_CALL ant_EnableCustomINI(int enable);      /* effective at the next ant_Initialize */
GNSSANT_API int ANT_CALL ant_IsCustomINIEnabled(void);

/* Enumeration. */
/* Cursors start at 0 and are passed back unchanged; 1 ends the enumeration. */
GNSSANT_API int ANT_CALL ant_GetNextAntennaGroup(uint16_t *cursor, char *groupName /* 41 */);
/* group NULL: every indexed antenna in type-code order. */
GNSSANT_API int ANT_CALL ant_GetNextAntennaEntry(const char *group, uint16_t *cursor,
                                        AntNextEntry *entry);

/* Attributes. */
#define ANT_ATTR_NAME              0   /* text 40: the name as given */
#define ANT_ATTR_DISPLAY_NAME      1   /* text 40, Name */
#define ANT_ATTR_MANUFACTURER      2   /* text 40 */
#define ANT_ATTR_CLASS             3   /* text 20 */
#define ANT_ATTR_PART_NUMBER       4   /* text 20 */
#define ANT_ATTR_CHAR_CODE         5   /* text 2 */
#define ANT_ATTR_DCID              6   /* int16_t */
#define ANT_ATTR_TYPE              7   /* int16_t */
#define ANT_ATTR_PHASE_FILE        8   /* text 40: calibration file of the active set */
#define ANT_ATTR_RINEX_METHOD      9   /* int16_t */
#define ANT_ATTR_RINEX_NAME       10   /* text 20: the first RINEXName */
#define ANT_ATTR_FREQ             11   /* int16_t */
#define ANT_ATTR_DC_NAME          12   /* text 40 */
#define ANT_ATTR_RINEX_FIRST      13   /* text 20: starts the RINEX-name cursor */
#define ANT_ATTR_RINEX_NEXT       14   /* text 20: continues it */
#define ANT_ATTR_SET_FILE_FIRST   15   /* text 40: first set with a file for the antenna */
#define ANT_ATTR_SET_FILE_NEXT    16   /* text 40 */
#define ANT_ATTR_SET_MODEL_FIRST  17   /* text 20: that set's model */
#define ANT_ATTR_SET_MODEL_NEXT   18   /* text 20 */
#define ANT_ATTR_PHASE_PATH       19   /* text 259 + 40: folder of the database + file */
#define ANT_ATTR_GRAPHICS_FILE    20   /* text 40 */
#define ANT_ATTR_GRAPHICS_PATH    21   /* text 259 + 40 */
#define ANT_ATTR_ORIGIN           22   /* int16_t: 0 main, 1 custom database */
#define ANT_ATTR_SERIAL_NUMBER    23   /* text 20 */
#define ANT_ATTR_L5_CAPABLE       24   /* int32_t flag */
#define ANT_ATTR_W_CAPABLE        25   /* int32_t flag */
#define ANT_ATTR_LOW_VOLTAGE      26   /* int32_t flag */
#define ANT_ATTR_IGS_ANTENNA      27   /* text 20 */
#define ANT_ATTR_IGS_DOME         28   /* text 4 */
#define ANT_ATTR_ADD_DATE         29   /* text 10 */
#define ANT_ATTR_COUNT            30

#define ANT_GROUP_ATTR_NAME        0   /* text 40 */
#define ANT_GROUP_ATTR_READ_ONLY   1   /* int16_t */

GNSSANT_API int ANT_CALL ant_GetAntennaAttribute(const char *antenna, uint32_t attribute, void *value);
GNSSANT_API int ANT_CALL ant_GetGroupAttribute(const char *group, uint32_t attribute, void *value);
/* Writes one antenna attribute; value points to a text, an int16_t (9, 11) or an int32_t (24 to 26). */
GNSSANT_API int ANT_CALL ant_SetAntennaAttribute(const char *antenna, uint32_t attribute, const void *value);

/* Lookups. */
GNSSANT_API int ANT_CALL ant_GetNameByType(int16_t type, char *name /* 41 */);
GNSSANT_API int ANT_CALL ant_GetTypeByCode(const char *code);   /* the type code, or a status */
/* direction 1: DCID to type; 2: type to DCID. A number without counterpart maps to itself. */
GNSSANT_API int ANT_CALL ant_MapTypeAlias(int16_t *type, int16_t *dcid, int16_t direction);
/* kind 0: by entry->name; 7: by entry->type. group NULL: all antennas. */
GNSSANT_API int ANT_CALL ant_GetDescriptor(const char *group, int32_t kind, AntNextEntry *entry);
GNSSANT_API int ANT_CALL ant_GetAntennaByRinexName(const char *rinexName, char *name /* 41 */);
GNSSANT_API int ANT_CALL ant_GetCodeByRinexName(const char *rinexName, char *code /* 3 */);

/* Editing. */
GNSSANT_API int ANT_CALL ant_CreateAntennaGroup(const char *group);
GNSSANT_API int ANT_CALL ant_DeleteAntennaGroup(const char *group);
GNSSANT_API int ANT_CALL ant_CreateAntenna(const char *antenna);   /* the new type code, or a status */
GNSSANT_API int ANT_CALL ant_DeleteAntenna(const char *antenna);
/* Uses the entry's name, default method and method slots. */
GNSSANT_API int ANT_CALL ant_UpdateGroupEntry(const char *group, const AntNextEntry *entry);
GNSSANT_API int ANT_CALL ant_RemoveAntennaFromGroup(const char *group, const char *antenna);
GNSSANT_API int ANT_CALL ant_CreateMethod(const char *antenna, const AntMethod *method);
GNSSANT_API int ANT_CALL ant_SetAntennaMethod(const char *antenna, int16_t number, const AntMethod *method);
GNSSANT_API int ANT_CALL ant_DeleteMethod(const char *antenna, int16_t number);
/* 0 when the method exists and no read-only group lists it for the antenna. */
GNSSANT_API int ANT_CALL ant_CheckMethod(const char *antenna, int16_t number);

/* Database information. */
#define ANT_FILE_ATTR_VERSION          0   /* text 10, main database */
#define ANT_FILE_ATTR_LANGUAGE         1   /* text 8 */
#define ANT_FILE_ATTR_COMMENT          2   /* text 80 */
#define ANT_FILE_ATTR_PATH             3   /* text 259 */
#define ANT_FILE_ATTR_CUSTOM_IN_USE    4   /* int16_t */
#define ANT_FILE_ATTR_CUSTOM_VERSION   5   /* text 10, custom database */
#define ANT_FILE_ATTR_CUSTOM_LANGUAGE  6   /* text 8 */
#define ANT_FILE_ATTR_CUSTOM_COMMENT   7   /* text 80 */
#define ANT_FILE_ATTR_CUSTOM_PATH      8   /* text 259 */
#define ANT_FILE_ATTR_FIRST_SET        9   /* AntPhaseSetInfo */
#define ANT_FILE_ATTR_NEXT_SET        10   /* AntPhaseSetInfo */
#define ANT_FILE_ATTR_ACTIVE_MODEL    11   /* text 20 */

GNSSANT_API int ANT_CALL ant_GetFileAttribute(uint32_t attribute, void *value);
GNSSANT_API int ANT_CALL ant_DatabaseReadOnly(void);   /* 1: cannot be written (or not initialised) */

/* Measurement methods and height reduction. */
/* number -1: no method (a vertical method without offsets). */
GNSSANT_API int ANT_CALL ant_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method);
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByName(double measured, double *corrected,
                                           const char *antenna, int16_t method);
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByType(double measured, double *corrected, int16_t type,
                                           int16_t method);
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByCode(double measured, double *corrected,
                                           const char *code, int16_t method);
GNSSANT_API int ANT_CALL ant_Correct(double measured, double *corrected, const AntMethod *method);
GNSSANT_API int ANT_CALL ant_Uncorrect(double corrected, double *measured, const AntMethod *method);

/* Phase tables and calibration models. */
/* The table's grids belong to the library's cache: valid until the antenna is deleted,
   another model is selected or the library is uninitialised. */
GNSSANT_API int ANT_CALL ant_ReadPhaseTable(const char *antenna, AntPhaseTable *table);
GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTable(const char *antenna);   /* -8 also without a grid */
GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTableByType(int16_t type);
GNSSANT_API int ANT_CALL ant_SetAntennaModel(const char *model);   /* empties the cache */
GNSSANT_API int ANT_CALL ant_GetAntennaModel(char *model /* 21 */);
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByName(const char *antenna);
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByType(int16_t type);
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByCode(const char *code);
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByRINEXName(const char *rinexName);

/* Phase-centre offsets and variations. */
/* frequency 1: L1, 2: L2. Results in metres; L2 of a table without L2 gives 0.0 and 0. */
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByName(double *neu /* [3] */, const char *antenna,
                                                   int8_t frequency);
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByType(double *neu, int16_t type, int8_t frequency);
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByCode(double *neu, const char *code,
                                                   int8_t frequency);
/* elevation and azimuth in degrees */
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByName(double *correction, double elevation,
                                             double azimuth, const char *antenna,
                                             int8_t frequency);
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByType(double *correction, double elevation,
                                             double azimuth, int16_t type, int8_t frequency);
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByCode(double *correction, double elevation,
                                             double azimuth, const char *code,
                                             int8_t frequency);

#ifdef __cplusplus
}
#endif

#endif /* GNSSANT_H */
