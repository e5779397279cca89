// The library state and the making and destroying of its tables.
#include "state/library.h"

#include <cstring>

#include "state/keyed_table.h"
#include "util/text.h"

LibraryState g_lib;

namespace {

const uint32_t kBuckets = 53;

// The pointer is taken by reference, so the slot in g_lib itself becomes null and later null
// checks on it see that the table is gone.
void DestroyTable(KeyedTable *&table) {
    ktab_Destroy(table);
    table = nullptr;
}

}  // namespace

void state_EnableCustomDatabase(int enable) { g_lib.customEnabled = enable; }

int state_CustomDatabaseSwitch() { return static_cast<int>(g_lib.customEnabled); }

// The index is used unchecked and must be 0 or 1, the two rows of databasePath. The path is
// copied, so a later change to that row does not reach currentDatabase.
void state_MakeCurrent(int index) {
    ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, g_lib.databasePath[index]);
}

// The slots are overwritten without freeing what they hold, so earlier tables must be destroyed
// first. All seven creations are tried before the test, so after a failure null and live slots can
// stand side by side.
bool state_CreateIndexes() {
    g_lib.codeIndex = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.rinexIndex = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.typeIndex = ktab_Create(kBuckets, KTAB_INTEGER);
    g_lib.dcidIndex = ktab_Create(kBuckets, KTAB_INTEGER);
    g_lib.phaseCache = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.antennaOrigin = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.groupOrigin = ktab_Create(kBuckets, KTAB_TEXT);
    return g_lib.codeIndex != nullptr && g_lib.rinexIndex != nullptr &&
           g_lib.typeIndex != nullptr && g_lib.dcidIndex != nullptr &&
           g_lib.phaseCache != nullptr && g_lib.antennaOrigin != nullptr &&
           g_lib.groupOrigin != nullptr;
}

void state_DropCalibrationIndexes() {
    if (g_lib.calibrationIndexes != nullptr && g_lib.releaseCalibrationIndexes != nullptr)
        g_lib.releaseCalibrationIndexes(g_lib.calibrationIndexes);
    g_lib.calibrationIndexes = nullptr;
    g_lib.releaseCalibrationIndexes = nullptr;
}

void state_DestroyIndexes() {
    DestroyTable(g_lib.typeIndex);
    DestroyTable(g_lib.codeIndex);
    DestroyTable(g_lib.rinexIndex);
    DestroyTable(g_lib.dcidIndex);
    DestroyTable(g_lib.phaseCache);
    // The indexes of calibration files go with the phase table cache.
    state_DropCalibrationIndexes();
    DestroyTable(g_lib.antennaOrigin);
    DestroyTable(g_lib.groupOrigin);
}

// The records in `sets` keep their bytes; what empties the list is the count of 0.
void state_Reset() {
    state_DestroyIndexes();
    std::memset(g_lib.activeSetName, 0, sizeof g_lib.activeSetName);
    g_lib.setCount = 0;
    g_lib.activeSetFound = 0;
    g_lib.databaseCount = 1;
    g_lib.state = LIB_NOT_INITIALISED;
}
