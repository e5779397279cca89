// The library's process-wide state: lifecycle, database paths, the seven keyed
// tables, the highest type code, the phase-correction sets, and a slot for the
// indexes of calibration files that the corrections build. Plain records and
// pointers only: nothing here has a destructor of its own, so nothing of it is
// destroyed behind the library's back when the process or the library goes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct KeyedTable;

enum LibraryStateValue : int32_t {
    LIB_NOT_INITIALISED = 0,
    LIB_INITIALISING = 1,
    LIB_READY = 2,
};

enum { LIB_PATH_SIZE = 260, LIB_NAME_SIZE = 41, LIB_MAX_SETS = 25 };

struct PhaseCorrSet {
    char model[21];
    char name[41];
    char description[81];
};

struct LibraryState {
    int32_t state = LIB_NOT_INITIALISED;
    char databasePath[2][LIB_PATH_SIZE] = {};  // 0 main, 1 custom
    int32_t databaseCount = 1;
    int32_t customEnabled = 1;
    char currentDatabase[LIB_PATH_SIZE] = {};

    KeyedTable *codeIndex = nullptr;      // CharCode -> antenna name (41 bytes)
    KeyedTable *rinexIndex = nullptr;     // RINEX name forms (+ serial) -> antenna name
    KeyedTable *typeIndex = nullptr;      // Type -> antenna name
    KeyedTable *dcidIndex = nullptr;      // DCID -> antenna name
    KeyedTable *phaseCache = nullptr;     // antenna name -> phase table
    KeyedTable *antennaOrigin = nullptr;  // antenna name -> database index (int32)
    KeyedTable *groupOrigin = nullptr;    // group name -> database index (int32)

    int16_t highestType = 0;  // never lowered
    // The highest Type of any antenna section of the databases, in a group or
    // not, as the last scan found it: a new type code lies above it too.
    int16_t highestSectionType = 0;
    char activeSetName[41] = {};  // "PhaseCorrTable" when no set is active
    int32_t activeSetFound = 0;
    int32_t setCount = 0;
    PhaseCorrSet sets[LIB_MAX_SETS] = {};

    // What the indexes describe: the identity of each database file as the
    // scan read it or the library's own last save left it.
    plat_FileIdentity scanned[2] = {};

    // The indexes of calibration files (the ANTEX antenna indexes), built by
    // the corrections above this layer and kept here so that they go with the
    // phase table cache whenever it goes. `release` frees `data`; both are
    // null while there is none.
    void *calibrationIndexes = nullptr;
    void (*releaseCalibrationIndexes)(void *data) = nullptr;
};

extern LibraryState g_lib;

// True when the library is ready (initialised).
inline bool state_IsReady() { return g_lib.state == LIB_READY; }

// The custom-database switch for the next initialisation: set, and as last set
// (1 at load).
void state_EnableCustomDatabase(int enable);
int state_CustomDatabaseSwitch();

// Makes database `index` (0 main, 1 custom) the current database.
void state_MakeCurrent(int index);

// Creates the seven keyed tables. False when one cannot be made (those made
// stay, for state_DestroyIndexes).
bool state_CreateIndexes();

// Destroys the keyed tables, the phase table cache with them, and the indexes
// of calibration files.
void state_DestroyIndexes();

// Frees the indexes of calibration files; the next load builds them again.
void state_DropCalibrationIndexes();

// Leaves the library not initialised: no tables, no sets, one database. The
// database paths, the custom-database switch and the highest type code stay.
void state_Reset();
