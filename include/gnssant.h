/*
 * gnssant: antenna information for GNSS surveying and post-processing.
 *
 * A flat C interface over the antenna catalogue ("antenna.ini"), antenna height
 * reduction, and phase-centre offsets and variations from calibration files.
 * This header is the contract: each function's comment says what it returns
 * when, what it writes into its output arguments on failure, and which
 * database it reads or writes. The rules below hold for every function unless
 * its comment says otherwise.
 *
 * Results. A function returns a status: ANT_OK (0) on success, ANT_END (1)
 * when an enumeration has nothing more, a negative ANT_E_ code on failure. A
 * few return a value in the same channel instead (ant_GetTypeByCode,
 * ant_CreateAntenna, ant_IsInitialized, ant_IsCustomINIEnabled,
 * ant_DatabaseReadOnly); two return nothing (ant_Uninitialize,
 * ant_EnableCustomINI). Argument checks come first and in this order: a null
 * pointer gives ANT_E_ARGUMENT (and a line in the error trace), then a library
 * that is not initialised gives ANT_E_STATE (ant_VerifyAntennaPhaseModelByCode
 * is the exception: it checks the state before its pointer). No exception or
 * signal leaves the library: an internal failure (memory exhausted) is traced
 * with the function's name and becomes the status stated for the function.
 *
 * Buffers. Output buffers belong to the caller and have the widths given in
 * the comments ("text 40" means 40 characters and a terminator: 41 bytes).
 * Texts are cut to their widths and always terminated. The library never hands
 * out memory that the caller must release. Unless a comment says otherwise an
 * output is left as the caller had it when the call fails.
 *
 * Databases. There are up to two: the main database (found when the library is
 * loaded, or named by ant_Initialize) and the custom database, which overlays
 * it (its groups and antennas win). Every read and write of the interface goes
 * to one file, the CURRENT DATABASE. After ant_Initialize it is the main one.
 * Any call that names an antenna (reading an attribute, a method, a phase
 * table, a height reduction) makes that antenna's own database current, and a
 * call that names a group makes the group's database current; the
 * enumerations leave it at the database of their last step. Writing functions
 * do NOT select a database themselves: they write to the current database. So
 * read the antenna (for example ant_GetAntennaAttribute(name, ANT_ATTR_NAME,
 * buf)) or the group right before writing it. Each write rewrites the whole
 * file at once, through a temporary file, so a failed write leaves the file as
 * it was (and a writer killed part way leaves no temporary file behind); the
 * writes of an editing operation (ant_BeginEdit, under Extensions) are saved
 * together at its end. A file with several names (hard links) is never
 * written: ANT_E_WRITE, with a line in the error trace that says why. Writes
 * of several programs exclude each other through a lock on the database file
 * itself (on Windows on the file antenna.ini.lock beside it), whatever names
 * (links) lead to it, taken only when an edit has a change to save; a writer
 * that cannot have it within 5 seconds, or finds no regular file to lock (a
 * FIFO, a device), fails with ANT_E_WRITE and changes nothing. A call sees the
 * databases as they are on disk, whatever changed what their paths name
 * (another program's save or in-place edit, a folder on the way moved or
 * swapped, a link pointed elsewhere), once the change watch has reported it:
 * within moments, and on POSIX at most one tick of the system's coarse clock
 * (a few milliseconds) after the change.
 *
 * Indexes. Type codes, codes, DCIDs, RINEX names and the database of each
 * antenna and group are indexed by ant_Initialize, from the antennas that a
 * group lists (an antenna in no group is in none of the indexes). The editing
 * functions keep the type, code and RINEX-name indexes in step where their
 * comments say so; everything else (a new group's database, a new antenna's
 * code, the second forms of a RINEX name) is picked up by the next
 * ant_Initialize. The indexes live from ant_Initialize to ant_Uninitialize.
 *
 * Calibrations. A phase table is read from its file at most once per active
 * phase-correction set and then kept in the library's cache. A call answered
 * from the cache (the phase table, offset, variation and verification
 * functions) neither makes the antenna's database current nor compares the
 * databases with the disk; the first load of a table does both. The grid pointers
 * of an AntPhaseTable point into the cache: they stay valid until the antenna
 * is deleted, another model is selected (ant_SetAntennaModel), or the library
 * is initialised again or uninitialised. Never free them.
 *
 * Directions. Angles are in degrees. An azimuth is taken modulo 360 (a
 * negative one is brought into 0 to 360). An elevation is taken modulo 360,
 * folded over the zenith into -90 to 90 (100 reads as 80, -100 as -80, 370 as
 * 10) and then clamped to the calibrated grid: below the grid's lowest
 * elevation the lowest row is used, above its highest the highest row; there
 * is no extrapolation and no failure for a direction outside the grid. A
 * direction that is not a finite number (NaN, infinite) cannot be placed on
 * the grid: the variation functions give ANT_E_ARGUMENT for it once the
 * calibration is loaded (the result stays 0.0), except for L2 of a
 * calibration without L2, which is 0.0 whatever the direction.
 *
 * Threads. The library keeps all its state in process-wide memory without
 * locks (the indexes, the cache, the current database, the enumeration
 * cursors of the attributes). Use it from one thread at a time; a host that
 * calls it from several threads serialises the calls itself. On POSIX the
 * library runs one thread of its own, which only takes the change watch's
 * reports about the database files (it calls no function of the host and
 * touches no other state); it starts with the first database loaded and is
 * stopped and joined when the library is unloaded. A child of fork compares
 * the databases with the disk at its first call and starts a watch and a
 * thread of its own.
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
#define ANT_E_HEIGHT       -7   /* height cannot be reduced (or its reduction inverted) */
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
/* Loads the database in `folder` (the folder of its antenna.ini; NULL: the
   path found when the library was loaded) and, when enabled, the custom
   database, and builds the indexes. Uninitialises first, so every cached table
   and every grid pointer handed out before is gone. Returns 0 when the library
   is ready, ANT_E_STATE when the folder holds no antenna.ini or an index cannot
   be built (the library is then not initialised). The current database is the
   main one afterwards; the phase-correction set is the one marked Active. */
GNSSANT_API int ANT_CALL ant_Initialize(const char *folder);   /* NULL: the path found at load */

/* Releases the indexes and the phase table cache (grid pointers handed out
   become invalid) and leaves the library not initialised. Keeps the database
   paths and the custom-database switch. Safe to call at any time.
   A host may skip it: at the process exit (a return from main, exit(),
   ExitProcess) the library only flushes and closes its log file and frees
   nothing, and unloading it while the process goes on (dlclose, FreeLibrary)
   releases everything it holds, initialised or not. */
GNSSANT_API void ANT_CALL ant_Uninitialize(void);

/* 1 when the library is ready, else 0. */
GNSSANT_API int ANT_CALL ant_IsInitialized(void);              /* 1 when ready */

/* Switches the custom database on (non-zero) or off for the next
   ant_Initialize; the running state is not changed. On by default. */
GNSSANT_API void ANT_CALL ant_EnableCustomINI(int enable);      /* effective at the next ant_Initialize */

/* The switch last given to ant_EnableCustomINI (1 at load). */
GNSSANT_API int ANT_CALL ant_IsCustomINIEnabled(void);

/* Enumeration. */
/* The cursors of both enumerations start at 0 and are passed back unchanged;
   a cursor that gave anything but 0 is finished (start again from 0).
   Delivers the next group name into groupName (text 40): 0, or ANT_END when
   no group is left; ANT_E_ABSENT when the database lists no group at all.
   With two databases each group comes once, from the database that holds it
   (custom first). Leaves the current database at the one of the last step. */
GNSSANT_API int ANT_CALL ant_GetNextAntennaGroup(uint16_t *cursor, char *groupName /* 41 */);

/* Delivers the next antenna of `group` (in its Ant1, Ant2, ... order), or with
   group NULL every indexed antenna by rising type code, into *entry: name,
   display name, type, and the methods the group entry lists (else the
   antenna's own methods 0, 1, ... up to the first undefined one) with its
   default (-1: none). Returns 0, ANT_END at the end, ANT_E_ABSENT when there is
   no group at all. The entry is cleared first. An antenna whose section or
   Type cannot be read gives that status (ANT_E_NO_ANTENNA, ANT_E_ABSENT) with
   entry->name filled in and the cursor already past it, so the caller may go
   on with the next call. */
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
#define ANT_ATTR_SERIAL_NUMBER    23   /* text 20; writable: write it before RINEXName */
#define ANT_ATTR_L5_CAPABLE       24   /* int32_t flag */
#define ANT_ATTR_W_CAPABLE        25   /* int32_t flag */
#define ANT_ATTR_LOW_VOLTAGE      26   /* int32_t flag */
#define ANT_ATTR_IGS_ANTENNA      27   /* text 20 */
#define ANT_ATTR_IGS_DOME         28   /* text 4 */
#define ANT_ATTR_ADD_DATE         29   /* text 10 */
#define ANT_ATTR_COUNT            30

#define ANT_GROUP_ATTR_NAME        0   /* text 40 */
#define ANT_GROUP_ATTR_READ_ONLY   1   /* int16_t */

/* Reads attribute `attribute` (ANT_ATTR_) of the antenna into `value`: a text
   buffer of the width given at the attribute, an int16_t or an int32_t. Makes
   the antenna's database current. Returns 0; ANT_E_NO_ANTENNA when the
   antenna has no section; ANT_E_ARGUMENT for an attribute number of
   ANT_ATTR_COUNT or more; ANT_E_ABSENT for a number or flag whose key is
   missing, blank or "none" (the buffer is then unchanged), for a missing
   calibration or graphics file (8, 19, 20, 21), and at the end of the
   enumerations 13/14, 15/16, 17/18. A missing text key gives 0 and its default
   (the empty text; the section name for 1 and 12). The enumerations keep their
   cursor in the library between calls: start them with 13, 15 or 17; a change
   of the current database in between ends the RINEX-name one (ANT_E_ABSENT). */
GNSSANT_API int ANT_CALL ant_GetAntennaAttribute(const char *antenna, uint32_t attribute, void *value);

/* Reads attribute 0 (Name, text 40; the group name when missing) or 1
   (ReadOnly, int16_t; 0 when missing) of a group. Makes the group's database
   current. Returns 0, ANT_E_NO_GROUP when the group has no section,
   ANT_E_ARGUMENT for another attribute number. */
GNSSANT_API int ANT_CALL ant_GetGroupAttribute(const char *group, uint32_t attribute, void *value);

/* Writes one attribute into the antenna's section of the CURRENT database
   (read the antenna first so that its own database is current). `value`
   points to a text, an int16_t (9, 11) or an int32_t (24 to 26). Texts are cut
   to the attribute's width. Returns 0; ANT_E_NO_ANTENNA when the current
   database has no such section; ANT_E_READ_ONLY for 0, 6 and 7 (the name, DCID
   and Type cannot change); ANT_E_ARGUMENT for the derived attributes 13 to 22,
   a Freq other than 1 or 2, or a text with a line break; ANT_E_IN_USE for a
   CharCode or RINEXName that another antenna has; ANT_E_METHOD for a
   RINEXMethod that names no defined method (-1 removes the key);
   ANT_E_CALIBRATION when the calibration file written under 8 cannot be opened
   (the key is written all the same); ANT_E_WRITE when the file cannot be
   written. 10 adds a further RINEXName (an empty text removes them all); it
   is indexed at once, followed by the antenna's SerialNumber when it has one,
   so write SerialNumber (23) first. */
GNSSANT_API int ANT_CALL ant_SetAntennaAttribute(const char *antenna, uint32_t attribute, const void *value);

/* Lookups. */
/* The section name (text 40) of the antenna with type code `type`: 0, or
   ANT_E_NO_ANTENNA when no indexed antenna has it. */
GNSSANT_API int ANT_CALL ant_GetNameByType(int16_t type, char *name /* 41 */);

/* The type code of the antenna whose CharCode is `code` (any case), or
   ANT_E_NO_ANTENNA / ANT_E_ARGUMENT / ANT_E_STATE. The type code and the
   statuses share one channel: a database with negative type codes cannot tell
   them apart, so use ant_GetNameByType or ant_GetAntennaAttribute there. */
GNSSANT_API int ANT_CALL ant_GetTypeByCode(const char *code);   /* the type code, or a status */

/* Direction 1 sets *type from the antenna whose DCID is *dcid, direction 2 sets
   *dcid from the antenna whose type is *type. A number without counterpart
   maps to itself. 0, or ANT_E_ARGUMENT for another direction (nothing changed). */
GNSSANT_API int ANT_CALL ant_MapTypeAlias(int16_t *type, int16_t *dcid, int16_t direction);

/* Finds an antenna's entry in `group` (NULL: among all antennas), by
   entry->name (kind 0) or entry->type (kind 7), and fills *entry as
   ant_GetNextAntennaEntry does. 0 when found; ANT_E_NO_ANTENNA when the group
   does not list it (entry->name or entry->type then holds the key again);
   ANT_E_ARGUMENT for another kind; an unreadable entry before the one sought
   ends the search with its status. */
GNSSANT_API int ANT_CALL ant_GetDescriptor(const char *group, int32_t kind, AntNextEntry *entry);

/* The section name (text 40) of the antenna with this RINEX name: the
   20-column name ("LEIAT504GG      NONE"), or the same model without the NONE
   radome ("LEIAT504GG"), any case, each followed directly by the antenna's
   SerialNumber when it has one. 0, or ANT_E_NO_ANTENNA. */
GNSSANT_API int ANT_CALL ant_GetAntennaByRinexName(const char *rinexName, char *name /* 41 */);

/* The CharCode (text 2; empty for an antenna without one) of the antenna with
   this RINEX name, found as by ant_GetAntennaByRinexName. 0 or ANT_E_NO_ANTENNA. */
GNSSANT_API int ANT_CALL ant_GetCodeByRinexName(const char *rinexName, char *code /* 3 */);

/* Editing. */
/* Adds a group section (Name = the group name) and lists it in AntennaGroup, in
   the CURRENT database. 0, also when the group is listed already; ANT_E_WRITE.
   The group counts as the main database's until the next ant_Initialize. */
GNSSANT_API int ANT_CALL ant_CreateAntennaGroup(const char *group);

/* Deletes the group's section and its AntennaGroup entry (later ones move
   down) in the group's database; its antennas stay. 0; ANT_E_READ_ONLY for a
   read-only group (nothing changed); ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_DeleteAntennaGroup(const char *group);

/* Creates the antenna's section in the CURRENT database with Name and the next
   free type code, which it returns (> 0): one above the highest Type of every
   antenna section of both databases, in a group or not, and of every antenna
   created since. ANT_E_IN_USE when the section exists, ANT_E_WRITE /
   ANT_E_STATE (nothing stays behind). The antenna is in no group: list it with
   ant_UpdateGroupEntry, or the next ant_Initialize will not index it. */
GNSSANT_API int ANT_CALL ant_CreateAntenna(const char *antenna);   /* the new type code, or a status */

/* Deletes the antenna: its entries in every group, its index entries, its
   cached table (grid pointers handed out become invalid) and its section. 0,
   also when there is no such section; ANT_E_READ_ONLY when a read-only group
   lists it (nothing changed); ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_DeleteAntenna(const char *antenna);

/* Lists entry->name in `group` with entry->methods (-1 ends the list; none
   listed: the antenna's own methods) and entry->defaultMethod, or replaces its
   present entry. Writes to the group's database. 0; ANT_E_NO_GROUP when the
   current database has no such group section; ANT_E_READ_ONLY; ANT_E_ARGUMENT
   when the default is not among listed methods; ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_UpdateGroupEntry(const char *group, const AntNextEntry *entry);

/* Takes the antenna's entry out of the group (later entries move down). 0, also
   when the group does not list it; ANT_E_READ_ONLY; ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_RemoveAntennaFromGroup(const char *group, const char *antenna);

/* Adds the method under the next free number (the number of methods the
   antenna had) in the CURRENT database. 0; ANT_E_NO_ANTENNA; ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_CreateMethod(const char *antenna, const AntMethod *method);

/* Replaces method `number` in the CURRENT database. 0; ANT_E_NO_ANTENNA;
   ANT_E_METHOD when it is not defined; ANT_E_READ_ONLY when a read-only group
   lists it for the antenna; ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_SetAntennaMethod(const char *antenna, int16_t number, const AntMethod *method);

/* Deletes method `number` (later ones move down in the section; RINEXMethod
   and group entries that name later numbers keep their numbers), removes a
   RINEXMethod equal to it and takes it out of every group entry. 0, also for a
   method that is not defined; ANT_E_NO_ANTENNA; ANT_E_READ_ONLY; ANT_E_WRITE. */
GNSSANT_API int ANT_CALL ant_DeleteMethod(const char *antenna, int16_t number);

/* Whether method `number` may be changed: 0 when it exists and no read-only
   group lists it for the antenna; ANT_E_METHOD, ANT_E_READ_ONLY,
   ANT_E_NO_ANTENNA (looked for in the CURRENT database). */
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

/* Reads one database attribute (ANT_FILE_ATTR_) into `value`. 0;
   ANT_E_ARGUMENT for a number above 11; ANT_E_ABSENT for 5 to 7 without a
   custom database in use, for 10 past the last set (9 restarts the set
   cursor, which lives in the library between calls), and for 11 when no set
   carries the active name. 0 to 2 and 5 to 7 read the file itself, not the
   current database; missing keys give "0.0" and "Unknown". */
GNSSANT_API int ANT_CALL ant_GetFileAttribute(uint32_t attribute, void *value);

/* 1 when the CURRENT database file cannot be written (or the library is not
   initialised), 0 when it can. A file with several names (hard links) counts
   as one that cannot: a save would replace it under one name only, and the
   names would part. */
GNSSANT_API int ANT_CALL ant_DatabaseReadOnly(void);   /* 1: cannot be written (or not initialised) */

/* Measurement methods and height reduction. */
/* Reads method `number` of the antenna (the record is cleared first; -1 gives
   the cleared record, a vertical method without offsets). Makes the antenna's
   database current. 0; ANT_E_NO_ANTENNA; ANT_E_METHOD when the method is not
   defined or malformed (the lengths read so far stay in the record). */
GNSSANT_API int ANT_CALL ant_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method);

/* Reduces a measured height (metres) by the antenna's method `method` to the
   height of the point the method refers to: measured + vertical for a
   vertical method (any sign), else sqrt((measured + slant)^2 - radius^2) +
   vertical. 0; ANT_E_NO_ANTENNA or ANT_E_METHOD (*corrected unchanged);
   ANT_E_HEIGHT (*corrected = measured) for a negative slant height, a
   measured height plus slant offset below zero, a slant shorter than the
   radius, or a result that is not a finite number (a NaN or infinite height
   or method length, an overflow). */
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByName(double measured, double *corrected,
                                           const char *antenna, int16_t method);

/* As ant_CorrectAntHeightByName, the antenna found by type code; an unknown
   type gives ANT_E_NO_ANTENNA with *corrected = measured. */
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByType(double measured, double *corrected, int16_t type,
                                           int16_t method);

/* As ant_CorrectAntHeightByName, the antenna found by CharCode; an unknown
   code gives ANT_E_NO_ANTENNA with *corrected = measured. */
GNSSANT_API int ANT_CALL ant_CorrectAntHeightByCode(double measured, double *corrected,
                                           const char *code, int16_t method);

/* The reduction of ant_CorrectAntHeightByName with the caller's method, without
   the database (works uninitialised). A negative height is reduced as it is
   while measured + slant is not below zero; ANT_E_HEIGHT (*corrected =
   measured) when measured + slant is below zero (ant_Uncorrect would not give
   the height back), the slant is shorter than the radius, or the result is
   not a finite number. */
GNSSANT_API int ANT_CALL ant_Correct(double measured, double *corrected, const AntMethod *method);

/* The inverse of ant_Correct: the height to measure for a reduced height:
   reduced - vertical for a vertical method, else
   sqrt((reduced - vertical)^2 + radius^2) - slant. 0; ANT_E_HEIGHT (*measured
   = corrected) when the result is not a finite number, or for a slant method
   when the reduced height lies below the vertical offset (no measured slant
   reduces to it). */
GNSSANT_API int ANT_CALL ant_Uncorrect(double corrected, double *measured, const AntMethod *method);

/* Phase tables and calibration models. */
/* The table's grids belong to the library's cache: valid until the antenna is deleted,
   another model is selected or the library is uninitialised. */
/* Loads the antenna's calibration in the active set into *table: the file
   named under the set's key, looked for in GNSSANT_PCV_DIR and then beside the
   antenna's database, read as ANTEX (absolute entries for a set of model IFE,
   relative ones otherwise; the entry is the one whose TYPE / SERIAL NO leads
   to the antenna through the RINEX-name index; the up offsets are lowered by
   the vertical offset of the antenna's RINEXMethod, which must exist) or as a
   phase table file. The grids belong to the cache (see Calibrations above).
   0; ANT_E_NO_ANTENNA (table untouched); ANT_E_ABSENT when no file is named
   (table cleared); ANT_E_CALIBRATION when the file cannot be opened (table
   untouched) or cannot be read (table cleared). The error trace names the
   step that failed. */
GNSSANT_API int ANT_CALL ant_ReadPhaseTable(const char *antenna, AntPhaseTable *table);

/* ant_ReadPhaseTable's status, and ANT_E_CALIBRATION also for a calibration of
   offsets only (no grid). */
GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTable(const char *antenna);   /* -8 also without a grid */

/* ant_CheckAntennaPhaseTable for the antenna of a type code (ANT_E_NO_ANTENNA
   when unknown). */
GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTableByType(int16_t type);

/* Makes the first set of model `model` (exact case) active until the next
   ant_Initialize, and empties the cache (grid pointers handed out become
   invalid). 0; ANT_E_ABSENT when no set has that model (nothing changed);
   ANT_E_STATE when the cache cannot be made again. */
GNSSANT_API int ANT_CALL ant_SetAntennaModel(const char *model);   /* empties the cache */

/* The model of the active set (text 20). 0, or ANT_E_ABSENT when no set
   carries the active name. */
GNSSANT_API int ANT_CALL ant_GetAntennaModel(char *model /* 21 */);

/* The status of loading the antenna's calibration (ant_ReadPhaseTable); the
   table stays cached. */
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByName(const char *antenna);

/* As ant_VerifyAntennaPhaseModelByName, by type code (ANT_E_NO_ANTENNA when
   unknown). */
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByType(int16_t type);

/* As ant_VerifyAntennaPhaseModelByName, by CharCode (ANT_E_NO_ANTENNA when
   unknown). The state is checked first: uninitialised gives ANT_E_STATE even
   for a null code. */
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByCode(const char *code);

/* As ant_VerifyAntennaPhaseModelByName, the antenna found by RINEX name as
   ant_GetAntennaByRinexName finds it (ANT_E_NO_ANTENNA when unknown). */
GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByRINEXName(const char *rinexName);

/* Phase-centre offsets and variations. */
/* The nominal phase-centre offset north, east, up in metres on L1 (frequency
   1) or L2 (2) from the antenna's calibration (loaded as by
   ant_ReadPhaseTable). neu is set to 0.0 first. 0 (also for L2 of a
   calibration without L2: 0.0); ANT_E_ARGUMENT for another frequency; the
   load's status otherwise (neu stays 0.0). */
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByName(double *neu /* [3] */, const char *antenna,
                                                   int8_t frequency);

/* As ...ByName, the antenna found by type code (ANT_E_NO_ANTENNA). */
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByType(double *neu, int16_t type, int8_t frequency);

/* As ...ByName, the antenna found by CharCode (ANT_E_NO_ANTENNA). */
GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByCode(double *neu, const char *code,
                                                   int8_t frequency);

/* The phase-centre variation in metres for a signal from `elevation` and
   `azimuth` (degrees; folded and clamped as described under Directions),
   interpolated bilinearly in the grid. *correction is set to 0.0 first. 0
   (0.0 for a calibration of offsets only, and for L2 of one without L2);
   ANT_E_ARGUMENT for a frequency other than 1 and 2; the load's status
   otherwise. */
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByName(double *correction, double elevation,
                                             double azimuth, const char *antenna,
                                             int8_t frequency);

/* As ...ByName, the antenna found by type code (ANT_E_NO_ANTENNA). */
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByType(double *correction, double elevation,
                                             double azimuth, int16_t type, int8_t frequency);

/* As ...ByName, the antenna found by CharCode (ANT_E_NO_ANTENNA). */
GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByCode(double *correction, double elevation,
                                             double azimuth, const char *code,
                                             int8_t frequency);

/* Extensions.
   Functions beyond the interface above, for hosts and bindings. */

/* The library's version. GNSSANT_VERSION is the text ant_GetVersion gives for
   a library built from this header. */
#define GNSSANT_VERSION_MAJOR 1
#define GNSSANT_VERSION_MINOR 1
#define GNSSANT_VERSION_PATCH 0
#define GNSSANT_VERSION "1.1.0"

/* The version text of the loaded library ("1.1.0"): a text of the library's
   own, never to be freed or written. Works uninitialised. */
GNSSANT_API const char *ANT_CALL ant_GetVersion(void);

/* What a status means, in the words the gnssant command prints ("no such
   antenna" for ANT_E_NO_ANTENNA), for every status of this header and 0 and 1;
   "unexpected status" for any other number. A text of the library's own.
   Works uninitialised. */
GNSSANT_API const char *ANT_CALL ant_StatusText(int status);

/* The kinds of attribute value of AntAttributeInfo. */
#define ANT_KIND_TEXT    1   /* a text buffer of width + 1 bytes */
#define ANT_KIND_INT16   2   /* an int16_t */
#define ANT_KIND_INT32   3   /* an int32_t flag */

typedef struct AntAttributeInfo {    /* ant_GetAttributeInfo */
    char    key[21];                 /* its key in the antenna's section ("Name",
                                        "RINEXName"); empty for an attribute derived
                                        from others or named by the active set */
    int32_t kind;                    /* ANT_KIND_ */
    int32_t width;                   /* characters of a text, without the terminator;
                                        0 for a number */
    int32_t writeStatus;             /* what ant_SetAntennaAttribute gives for it
                                        before writing anything: ANT_OK when it is
                                        written, ANT_E_READ_ONLY when it identifies the
                                        antenna (0, 6, 7), ANT_E_ARGUMENT when it is
                                        derived (13 to 22) */
    int32_t defaultsToName;          /* 1: a missing key reads as the antenna's name */
} AntAttributeInfo;

/* Describes antenna attribute `attribute` (ANT_ATTR_) as ant_GetAntennaAttribute
   reads it and ant_SetAntennaAttribute writes it. 0; ANT_E_ARGUMENT for a null
   info (traced) or a number of ANT_ATTR_COUNT or more (info unchanged). Works
   uninitialised. */
GNSSANT_API int ANT_CALL ant_GetAttributeInfo(uint32_t attribute, AntAttributeInfo *info);

/* Extensions: every calibrated frequency.
   An ANTEX entry holds a block for each frequency it calibrates, named by a
   code of ANTEX 1.4: a system letter and a frequency number, G01 G02 G05, R01
   R02 R04 R06, E01 E05 E06 E07 E08, C01 C02 C05 C06 C07 C08, J01 J02 J05 J06,
   S01 S05, I05 I09. Every block of the antenna's entry is loaded with it and
   cached with its table (see Calibrations above); a phase table file gives its
   L1 as G01 and its L2 as G02. The functions above take L1 from the G01 block
   and L2 from the G02 block where the entry has them, else from its first
   block numbered 1 (2) of another system; an entry with no block numbered 2
   at all is a single-frequency calibration (hasL2 0).

   FREQUENCY SELECTORS name what these functions give, as a text: a code
   ("E05"; the letter in any case), "L1" or "L2" (the blocks the functions
   above take), or "IF:" and two of these joined by "+" ("IF:G01+G02",
   "IF:E01+E05"): the ionosphere-free combination (f1^2 X1 - f2^2 X2) /
   (f1^2 - f2^2) of their values X1 and X2, f1 and f2 the carrier frequencies
   of the two blocks (ant_GetCarrierFrequency). A selector that is none of
   these, a combination of a signal with itself, of two blocks of one carrier
   or of a block whose code is not in the list gives ANT_E_ARGUMENT; a code
   (or L2) the antenna's calibration has no block for gives ANT_E_ABSENT,
   never a value of 0.0 (ant_GetCalibratedFrequencies tells the codes it has).

   THE LINE-OF-SIGHT CORRECTION of a frequency for a direction is
       -PCO . e + PCV   (metres)
   with PCO the frequency's offset (north, east, up, as
   ant_GetFrequencyOffsetByName gives it), e the unit vector towards the
   direction as given, (cos E cos A, cos E sin A, sin E) for elevation E and
   azimuth A, and PCV the frequency's variation for the direction (folded and
   clamped as described under Directions). It is the value to ADD to the
   geometric range from the antenna reference point to the satellite to get
   the range the antenna measures on that frequency: an offset towards the
   satellite makes it negative, a positive variation positive.

   The functions by name, type code and CharCode find the antenna as the
   functions above do (ANT_E_NO_ANTENNA), load its calibration as
   ant_ReadPhaseTable does (its failures: ANT_E_ABSENT, ANT_E_CALIBRATION) and
   answer from the cache from then on. Each array form takes `count`
   directions, elevations[k] and azimuths[k] (degrees), and writes count
   values, in one call; it gives what count calls of the single form give.
   Arguments are checked in this order: a null pointer (ANT_E_ARGUMENT, traced;
   the arrays too when count is 0), a negative count and the selector
   (ANT_E_ARGUMENT, not traced), then the library state (ANT_E_STATE). Outputs
   are set to 0.0 first and are left at 0.0 on every failure; a direction that
   is not a finite number gives ANT_E_ARGUMENT. */

/* The codes of the antenna's calibrated frequencies, in the order of its file,
   separated by blanks ("G01 E01 G02 ..."; "G01 G02" for a phase table file
   with L2), into `codes` (text 103: room for all 26), and their number into
   *count. Blocks of codes outside the list are left out. 0; the load's status
   otherwise (codes empty, *count 0). */
#define ANT_FREQUENCY_LIST_SIZE 104
GNSSANT_API int ANT_CALL ant_GetCalibratedFrequencies(const char *antenna, char *codes /* 104 */,
                                                      int32_t *count);

/* One frequency of an antenna's calibration (ant_ReadFrequencyTable). */
typedef struct AntFrequencyTable {
    char         code[4];            /* the block's code, "E05"; for L1 and L2 the block they are */
    float        offset[3];          /* north, east, up; millimetres, as in AntPhaseTable */
    const float *grid;               /* variations in millimetres, laid out as the grids of
                                        AntPhaseTable; owned by the library's cache */
    int16_t      elevationMin;       /* the grid's shape, as in AntPhaseTable */
    int16_t      elevationMax;
    int16_t      elevationStep;
    int16_t      azimuthStep;
} AntFrequencyTable;

/* The block of one frequency of the antenna's calibration, a code, "L1" or
   "L2" (not a combination: ANT_E_ARGUMENT), into *table: its code, offsets and
   grid, whose pointer stays valid as those of ant_ReadPhaseTable do (see
   Calibrations above). The table is cleared first and stays cleared on
   failure. */
GNSSANT_API int ANT_CALL ant_ReadFrequencyTable(const char *antenna, const char *frequency,
                                                AntFrequencyTable *table);

/* The carrier frequency of a code of the list in hertz (1575.42e6 for G01;
   for GLONASS R01 and R02, whose satellites each have a channel of their own,
   the band's centre: 1602.0e6 and 1246.0e6). 0; ANT_E_ARGUMENT for any other
   text, L1, L2 and combinations included (*hertz 0.0). Works uninitialised. */
GNSSANT_API int ANT_CALL ant_GetCarrierFrequency(const char *code, double *hertz);

/* The phase-centre offset of the selected frequency, north, east, up in
   metres (the file's millimetres divided by 1000, the up offset lowered by the
   vertical offset of the antenna's RINEXMethod as for L1 and L2 above). */
GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByName(double *neu /* [3] */, const char *antenna,
                                                      const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByType(double *neu, int16_t type,
                                                      const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyOffsetByCode(double *neu, const char *code,
                                                      const char *frequency);

/* The phase-centre variation of the selected frequency in metres for a
   signal from `elevation` and `azimuth`, interpolated bilinearly as by
   ant_GetPhaseCorrectionByName (0.0 for a calibration of offsets only). */
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByName(double *variation, double elevation,
                                                         double azimuth, const char *antenna,
                                                         const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByType(double *variation, double elevation,
                                                         double azimuth, int16_t type,
                                                         const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationByCode(double *variation, double elevation,
                                                         double azimuth, const char *code,
                                                         const char *frequency);

/* The line-of-sight correction of the selected frequency in metres, -PCO . e
   + PCV for the direction (see above): to be added to the geometric range. */
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByName(double *correction, double elevation,
                                                            double azimuth, const char *antenna,
                                                            const char *frequency);
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByType(double *correction, double elevation,
                                                            double azimuth, int16_t type,
                                                            const char *frequency);
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionByCode(double *correction, double elevation,
                                                            double azimuth, const char *code,
                                                            const char *frequency);

/* Array forms: variations[k] (corrections[k]) for elevations[k] and
   azimuths[k], k from 0 to count - 1, each as the single form gives it. */
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByName(double *variations,
                                                          const double *elevations,
                                                          const double *azimuths, int32_t count,
                                                          const char *antenna,
                                                          const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByType(double *variations,
                                                          const double *elevations,
                                                          const double *azimuths, int32_t count,
                                                          int16_t type, const char *frequency);
GNSSANT_API int ANT_CALL ant_GetFrequencyVariationsByCode(double *variations,
                                                          const double *elevations,
                                                          const double *azimuths, int32_t count,
                                                          const char *code,
                                                          const char *frequency);
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByName(double *corrections,
                                                             const double *elevations,
                                                             const double *azimuths,
                                                             int32_t count, const char *antenna,
                                                             const char *frequency);
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByType(double *corrections,
                                                             const double *elevations,
                                                             const double *azimuths,
                                                             int32_t count, int16_t type,
                                                             const char *frequency);
GNSSANT_API int ANT_CALL ant_GetLineOfSightCorrectionsByCode(double *corrections,
                                                             const double *elevations,
                                                             const double *azimuths,
                                                             int32_t count, const char *code,
                                                             const char *frequency);

/* Extensions: editing in one operation. */

/* Makes every editing call from here to ant_EndEdit one operation, saved once
   and all or nothing, as each editing call is on its own.
   - The locks: ant_BeginEdit takes the lock of each database (the file
     itself, on Windows the file antenna.ini.lock beside it; waiting 5
     seconds at most) and reads the
     databases as they are on disk now; the locks are held until ant_EndEdit.
     Other programs' edits of the same databases wait for them (and fail with
     ANT_E_WRITE after 5 seconds); their reads go on and see the files as they
     were before the operation.
   - Meanwhile the editing functions (ant_CreateAntennaGroup to
     ant_DeleteMethod, ant_SetAntennaAttribute) change the databases in the
     library's memory only, and every read of this process (attributes,
     lookups, enumerations, calibrations) sees those changes. A calibration
     file that ant_SetAntennaAttribute (8) found readable is not opened again
     for a later write of the same file in the same operation.
   - A refusal of an editing call (ANT_E_IN_USE, ANT_E_READ_ONLY,
     ANT_E_NO_ANTENNA, ...) changes nothing, as outside an operation, and the
     operation goes on. An editing call that fails (ANT_E_WRITE, or
     ANT_E_STATE when memory runs out) drops every change of the operation:
     the databases are read again from disk and the indexes built from them;
     every further editing call of the operation then gives ANT_E_WRITE and
     changes nothing, and ant_EndEdit gives ANT_E_WRITE.
   - Nothing of the operation is written before ant_EndEdit(1): a process
     that dies with an operation open (killed, crashed, exited) leaves the
     databases as they were, and its locks go with it. ant_Initialize and
     ant_Uninitialize end an open operation without saving.
   - Operations do not nest.
   0; ANT_E_IN_USE when an operation is open already (it goes on unchanged);
   ANT_E_WRITE when a lock cannot be had within 5 seconds (no operation is
   opened); ANT_E_STATE when the library is not initialised. */
GNSSANT_API int ANT_CALL ant_BeginEdit(void);

/* Ends the operation that ant_BeginEdit opened and releases its locks. With
   `commit` non-zero each database the operation changed is saved, once,
   through a temporary file renamed over it (a database it left unchanged is
   not written); with 0 every change is dropped and the databases are read
   again from disk. 0; ANT_E_WRITE when an editing call of the operation failed
   or a save failed: nothing of the operation is kept (an operation that
   changed both databases saves the main one first, and a failure of the
   custom one's save then leaves the main one saved); ANT_E_STATE when no
   operation is open or the library is not initialised. */
GNSSANT_API int ANT_CALL ant_EndEdit(int commit);

/* Extensions: finding an antenna from RINEX text. */

/* How ant_FindAntennaByRinexText found the antenna. */
#define ANT_MATCH_SERIAL       1   /* by the RINEX name followed by the serial number */
#define ANT_MATCH_NAME         2   /* by the RINEX name alone (a serial number given
                                      was not in the catalogue with it) */
#define ANT_MATCH_RADOME_NONE  3   /* by the same model with radome NONE: the radome
                                      given is not in the catalogue with that model */

typedef struct AntRinexMatch {       /* ant_FindAntennaByRinexText */
    char    antenna[41];             /* the antenna's section name */
    char    rinexName[21];           /* the text's RINEX name in 20 columns: the model
                                        padded to 16, the radome ("NONE" when the
                                        text gives none) */
    char    serialNumber[21];        /* the text's serial number; empty: none given */
    char    lookup[41];              /* the RINEX name (and serial number) that found
                                        the antenna, as ant_GetAntennaByRinexName
                                        takes it */
    int32_t match;                   /* ANT_MATCH_; 0 when nothing was found */
} AntRinexMatch;

/* The antenna of a RINEX antenna text, by the one rule that the gnssant
   command, its rinex command and the Python package all follow. The text is
   - the 20 columns of a RINEX antenna type, a 16-character model field and
     the radome ("TRM57971.00     NONE"), optionally followed by the serial
     number, directly or after blanks ("TRM57971.00     NONE1441027211", as
     the type and the serial number of a RINEX header give it); blank radome
     columns before a serial number read as NONE; or
   - blank-separated words: the model alone (radome NONE), the model and the
     radome, or the model, the radome and the serial number
     ("TRM57971.00 NONE 1441027211").
   It is read as the 20 columns when its first 16 characters hold one word
   from the first character on and either that word is shorter than 16
   characters or the 17th character is not a blank; otherwise as words. Blanks
   at its end do not count; case does not matter. A model has at most 16
   characters, a radome 4, a serial number 20.
   The antenna is looked up as ant_GetAntennaByRinexName looks up: first with
   the serial number (when the text gives one), then without it, then, when
   the radome is not NONE, the same model with radome NONE (with the serial
   number first): a host should tell its user that a fallback to radome NONE
   (ANT_MATCH_RADOME_NONE) took the calibration of the antenna without radome.
   *match is cleared first. 0 with every field filled; ANT_E_NO_ANTENNA when
   no antenna has any of these names (rinexName and serialNumber filled, the
   rest empty, match 0); ANT_E_ARGUMENT (traced) for a text that is none of
   the forms (the record stays cleared). */
GNSSANT_API int ANT_CALL ant_FindAntennaByRinexText(const char *text, AntRinexMatch *match);
/* Extensions: satellite antennas.
   The satellite entries of an ANTEX file, kept apart from its receiver
   antennas: an entry whose TYPE / SERIAL NO line names a satellite code in
   columns 21-23 (a system letter G R E C J S I and two digits, "G05") and an
   SVN in columns 41-50 ("G050"). Its type is columns 1-20 ("BLOCK IIR-M"),
   its COSPAR id columns 51-60 ("2009-043A"). A satellite is named by its code
   (three characters) or by its SVN (any other length), in any case.

   EPOCHS are modified Julian dates in days (MJD 55000.5 is 2009-06-18 12:00),
   in GPS time, the scale of the file's VALID FROM and VALID UNTIL. An entry is
   valid from its VALID FROM, included, to its VALID UNTIL, included to the
   stated second and fraction ("2009 6 8 23 59 59.9999999"); without VALID
   FROM from the start of time, without VALID UNTIL to its end. A code reused
   for a newer satellite thus answers each satellite in its own interval.
   Where two entries hold the epoch, the one with the later VALID FROM is
   taken (the first in file order among equal ones): at the midnight where
   one ends at 23:59:59.9999999 and the next starts (one date in double
   precision), the next. An entry whose validity lines do not read is left
   out.

   FRAME AND UNITS. Offsets are in metres in the satellite body frame, x, y,
   z: the file's north, east and up columns of a satellite entry (millimetres)
   divided by 1000. Variations are in metres by NADIR angle (degrees): the
   file's zenith grid of a satellite entry, ZEN1 to ZEN2 by DZEN, is a grid of
   nadir angles, with a row for every azimuth where its DAZI is not 0. A
   variation is linear in the nadir angle between the grid's nodes (bilinear
   with the azimuth where the entry has azimuth rows; the azimuth is taken
   modulo 360 and is not used without them). A nadir angle beyond the grid is
   CLAMPED as the receiver grids clamp elevations: below ZEN1 the ZEN1 value,
   above ZEN2 the ZEN2 value; no extrapolation, no failure.

   FREQUENCIES are the selectors of the frequency extensions above: a code
   ("G01", "E05"), "L1" or "L2" (the G01 or G02 block, else the entry's first
   block numbered 1 or 2), or an ionosphere-free combination ("IF:G01+G02").
   ANT_E_ABSENT when the entry has no block for a selected code.

   WHICH FILE. Each function takes `file`, the path of an ANTEX file opened as
   given; null takes the active set's SATELLITE FILE: key SatelliteFile of the
   section named by the active set's model (for example [IFE]), the custom
   database's before the main one's, resolved as antenna calibration files
   are (the suite's calibration folder, else the folder of the database that
   names it). ANT_E_ABSENT when no set is active or no database names one;
   ANT_E_CALIBRATION when the file cannot be opened. The satellite entries of
   a file are indexed by the first look-up in it and kept with the file's
   identity (device, inode, size, change and modification times) beside its
   antenna index: a later look-up checks that identity and reads nothing
   else, and where the change watch follows the file (as it follows the
   databases) it checks nothing until the watch reports a change, which a
   call sees within moments; a file that has changed is indexed again (an
   entry's blocks are read at the first look-up that lands on it). The
   active set's file is looked up again whenever a database may have
   changed. The indexes go with the antenna indexes (ant_Initialize,
   ant_Uninitialize).

   STATUSES. ANT_E_NO_ANTENNA: the file has no entry of the satellite at all.
   ANT_E_NOT_VALID (below, an extension's own status): the file has entries of
   the satellite but none is valid at the epoch. ANT_E_CALIBRATION: the entry
   valid then does not read (no readable ZEN1 / ZEN2 / DZEN, no readable
   block). Arguments are checked in this order: a null pointer
   (ANT_E_ARGUMENT, traced; `file` may be null, and `azimuths` of the array
   form), a negative count, an epoch that is not a finite number, a
   frequency selector that does not read (ANT_E_ARGUMENT, not traced), then
   the library state (ANT_E_STATE: these functions need the library
   initialised, ant_SetSatelliteFile ready). Outputs are cleared first (info
   zeroed, values 0.0) and stay so on failure. */

/* No entry of the satellite is valid at the epoch (only these functions give it). */
#define ANT_E_NOT_VALID   -12

typedef struct AntSatelliteInfo {    /* ant_GetSatelliteAntenna */
    double  validFrom;               /* MJD, GPS time; -HUGE_VAL without VALID FROM */
    double  validUntil;              /* MJD, included; HUGE_VAL without VALID UNTIL */
    double  nadirMin;                /* the grid: ZEN1, ZEN2, DZEN as nadir angles, degrees */
    double  nadirMax;
    double  nadirStep;
    double  azimuthStep;             /* DAZI; 0.0 without azimuth rows */
    int32_t frequencyCount;          /* the codes in frequencies */
    int32_t entry;                   /* the entry's number among the satellite's, from 0 */
    char    type[21];                /* "BLOCK IIR-M" */
    char    code[4];                 /* the satellite code, "G05" */
    char    svn[11];                 /* "G050" */
    char    cospar[11];              /* "2009-043A" */
    char    frequencies[104];        /* the calibrated codes in file order, blank-separated */
    char    validFromText[28];       /* VALID FROM as the file gives it, in ISO form
                                        ("2009-03-24T00:00:00.0000000"); empty without */
    char    validUntilText[28];      /* VALID UNTIL the same ("2009-06-08T23:59:59.9999999") */
    char    reserved[9];             /* zero */
} AntSatelliteInfo;

/* The entry of `satellite` valid at `epoch` into *info. 0; the statuses
   above. */
GNSSANT_API int ANT_CALL ant_GetSatelliteAntenna(const char *file, const char *satellite,
                                                 double epoch, AntSatelliteInfo *info);

/* Entry `index` (from 0, in file order) of every entry of `satellite` in the
   file, whatever its validity, into *info: 0; ANT_END past the last (info
   zeroed); ANT_E_NO_ANTENNA, ANT_E_CALIBRATION as above (an entry that does
   not read still gives its type, code, SVN, COSPAR id and validity, with
   frequencyCount 0 and the status ANT_E_CALIBRATION); ANT_E_ARGUMENT for a
   negative index. */
GNSSANT_API int ANT_CALL ant_GetSatelliteEntry(const char *file, const char *satellite,
                                               int32_t index, AntSatelliteInfo *info);

/* The offset of the selected frequency of the entry valid at `epoch`: x, y,
   z in metres in the body frame. */
GNSSANT_API int ANT_CALL ant_GetSatelliteOffset(double *xyz /* [3] */, const char *file,
                                                const char *satellite, double epoch,
                                                const char *frequency);

/* The variation of the selected frequency in metres at `nadir` and `azimuth`
   (degrees; see above). Once the entry is found, an angle that is not a
   finite number gives ANT_E_ARGUMENT. */
GNSSANT_API int ANT_CALL ant_GetSatelliteVariation(double *variation, const char *file,
                                                   const char *satellite, double epoch,
                                                   const char *frequency, double nadir,
                                                   double azimuth);

/* Array form: variations[k] for nadirs[k] and azimuths[k] (all azimuths 0.0
   when azimuths is null), k from 0 to count - 1, each as the single form
   gives it, in one call. */
GNSSANT_API int ANT_CALL ant_GetSatelliteVariations(double *variations, const double *nadirs,
                                                    const double *azimuths, int32_t count,
                                                    const char *file, const char *satellite,
                                                    double epoch, const char *frequency);

/* The active set's satellite file as the database names it (text 259). 0;
   ANT_E_ABSENT when no set is active or none is named (file empty). */
GNSSANT_API int ANT_CALL ant_GetSatelliteFile(char *file /* 260 */);

/* Names the active set's satellite file: writes key SatelliteFile of the
   section of the active set's model in the CURRENT DATABASE; an empty or
   blank text deletes it. 0; ANT_E_ABSENT when no set is active;
   ANT_E_ARGUMENT for a text with a line break or of more than 259
   characters; ANT_E_WRITE when the file cannot be written. */
GNSSANT_API int ANT_CALL ant_SetSatelliteFile(const char *file);

#ifdef __cplusplus
}
#endif

#endif /* GNSSANT_H */
