// The library's process-wide state: lifecycle, database paths, the seven keyed
// tables, the highest type code and the phase-correction sets.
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
    char databasePath[2][LIB_PATH_SIZE] = {};   // 0 main, 1 custom
    int32_t databaseCount = 1;
    int32_t customEnabled = 1;
    char currentDatabase[LIB_PATH_SIZE] = {};

    KeyedTable *codeIndex = nullptr;       // CharCode -> antenna name (41 bytes)
    KeyedTable *rinexIndex = nullptr;      // RINEX name forms (+ serial) -> antenna name
    KeyedTable *typeIndex = nullptr;       // Type -> antenna name
    KeyedTable *dcidIndex = nullptr;       // DCID -> antenna name
    KeyedTable *phaseCache = nullptr;      // antenna name -> phase table
    KeyedTable *antennaOrigin = nullptr;   // antenna name -> database index (int32)
    KeyedTable *groupOrigin = nullptr;     // group name -> database index (int32)

    int16_t highestType = 0;               // never lowered
    char activeSetName[41] = {};           // "PhaseCorrTable" when no set is active
    int32_t activeSetFound = 0;
    int32_t setCount = 0;
    PhaseCorrSet sets[LIB_MAX_SETS] = {};

    // What the indexes describe: the identity of each database file as the
    // scan read it or the library's own last save left it.
    plat_FileIdentity scanned[2] = {};
};

extern LibraryState g_lib;

// Makes the database that holds the antenna current. The database index (0 or 1),
// or -1 when the library is not ready (the current database is then unchanged).
int SelectAntennaDatabase(const char *antenna);

// Compares the databases with the disk (once per exported call; `again`: once
// more) and, when one of them is not the file the indexes were built from,
// builds the indexes again (the phase table cache goes with them). 0, or -1
// when the indexes could not be built (the library is then not initialised).
int frame_Refresh(bool again);
// Builds the indexes again from the databases as the store holds them. The
// active set stays. 0, or -1 (traced; the library is then not initialised).
int frame_Rescan();
// Records the identities of the databases as the store now holds them: what
// the library saved itself is what its indexes describe.
void frame_NoteSaved();

// Process attach and detach: the shared object's constructor and destructor call
// these; tests that link the internals statically call them themselves.
void frame_ProcessAttach(void *module);
// The library is unloaded while the process lives on (dlclose, FreeLibrary):
// releases everything the library holds. The library may be used again after
// a new attach.
void frame_ProcessDetach();
// The process exits: flushes and closes the log file, which the operating
// system would not flush, and frees nothing. The process's memory goes with
// it, and what other modules and the C runtime own may be gone already, so no
// memory is touched that is not the library's plain state.
void frame_ProcessExit();

// A DLL entry that may not do the attach work itself (no library loading, no
// file access under the loader lock) records the module here; the first
// exported call then performs the attach, before its own work.
void frame_DeferAttach(void *module);
extern bool g_frameAttachPending;
void frame_RunPendingAttach();
