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
#  if defined(GNSSANT_BUILDING)
#    define GNSSANT_API __declspec(dllexport)
#  else
#    define GNSSANT_API
#  endif
#elif defined(__GNUC__)
#  define GNSSANT_API __attribute__((visibility("default")))
#else
#  define GNSSANT_API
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
GNSSANT_API int  ant_Initialize(const char *folder);   /* NULL: the path found at load */
GNSSANT_API void ant_Uninitialize(void);
GNSSANT_API int  ant_IsInitialized(void);              /* 1 when ready */
GNSSANT_API void ant_EnableCustomINI(int enable);      /* effective at the next ant_Initialize */
GNSSANT_API int  ant_IsCustomINIEnabled(void);

/* Enumeration. */

/* Attributes. */

/* Lookups. */

/* Editing. */

/* Database information. */

/* Measurement methods and height reduction. */

/* Phase tables and calibration models. */

/* Phase-centre offsets and variations. */

#ifdef __cplusplus
}
#endif

#endif /* GNSSANT_H */
