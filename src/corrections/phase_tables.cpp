#include "corrections/phase_tables.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "corrections/antex_calibration.h"
#include "corrections/antex_index.h"
#include "corrections/calibration_set.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_file.h"
#include "database/attributes.h"
#include "database/calibration_file.h"
#include "database/database_info.h"
#include "database/lifecycle.h"
#include "database/lookups.h"
#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "state/library.h"
#include "state/phase_cache.h"
#include "util/text.h"

namespace {

// The model whose sets hold absolute ANTEX calibrations.
constexpr const char *kAbsoluteModel = "IFE";

// The step at which a calibration load failed, in the error trace.
#define CORR_TRACE_STEP(antenna, step) corr_TraceLoadStep(__FILE__, __LINE__, antenna, step)

void corr_TraceLoadStep(const char *file, int line, const char *antenna, const char *step) {
    char text[160];
    ut_Format(text, sizeof text, "calibration of %s: %s", antenna, step);
    ut_TraceErrorText(file, line, text);
}

// Releases the set and the table's grids, and clears the table.
void DiscardCalibration(AntPhaseTable *table, CorrCalibration **blocks) {
    corr_ReleaseCalibration(*blocks);
    *blocks = nullptr;
    corr_DiscardPhaseTable(table);
}

// The release routine of a cache entry: the table's grids and the set.
void ReleaseCacheEntry(void *data) {
    auto *entry = static_cast<PhaseCacheEntry *>(data);
    corr_ReleaseCalibration(static_cast<CorrCalibration *>(entry->calibration));
    entry->calibration = nullptr;
    corr_ReleasePhaseTableGrids(&entry->table);
}

// Puts a loaded table and its set into the cache. 0 with `*cached` the
// entry; -8 with the table cleared when the cache cannot keep them.
int Cache(const char *antenna, PhaseCacheEntry &entry, CorrCalibration *blocks,
          AntPhaseTable *table, const PhaseCacheEntry **cached) {
    entry.calibration = blocks;
    if (state_CachePhaseTable(antenna, entry, ReleaseCacheEntry) != 0) {
        CORR_TRACE_STEP(antenna, "cache: the table cannot be kept");
        DiscardCalibration(&entry.table, &blocks);
        *table = entry.table;
        return ANT_E_CALIBRATION;
    }
    *cached = state_FindPhaseTable(antenna);
    if (*cached != nullptr) return 0;
    UT_TRACE();
    corr_ClearPhaseTable(table);
    return ANT_E_CALIBRATION;
}

// The load of an ANTEX calibration from the bytes its file's index keeps,
// reduced by the RINEX method: 0; 1 (table cleared, no set) when the file
// must be opened and read as usual; -8 (table cleared, no set) when the
// records ran out of memory.
int ReadKeptCalibration(const char *path, const char *antenna, AntPhaseTable *table,
                        CorrCalibration **blocks) {
    char model[21] = {};
    if (db_ActiveSetModel(model, sizeof model) != 0) return 1;
    const bool absolute = std::strcmp(model, kAbsoluteModel) == 0;
    try {
        if (corr_LoadKeptAntexCalibration(path, table, antenna, absolute, blocks) != 0) return 1;
    } catch (...) {
        UT_TRACE();
        DiscardCalibration(table, blocks);
        return ANT_E_CALIBRATION;
    }
    if (corr_ReduceByRinexMethod(table, antenna, *blocks) == 0) return 0;
    DiscardCalibration(table, blocks);
    return 1;
}

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};
using CalibrationFile = std::unique_ptr<FILE, FileCloser>;

// Reads the file opened from `path` into the record and the set of every
// frequency: as ANTEX first (through the file's antenna index), then from its
// start as a phase table file. 0 or -8; on -8 the record is cleared and holds
// no grid, and there is no set.
int ReadCalibration(FILE *file, const char *path, const char *antenna, bool absolute,
                    AntPhaseTable *table, CorrCalibration **blocks) {
    *blocks = nullptr;
    try {
        const int scan = corr_LoadAntexCalibration(file, path, table, antenna, absolute, blocks);
        if (scan == ANTEX_SCAN_LOADED) {
            if (corr_ReduceByRinexMethod(table, antenna, *blocks) != 0) {
                CORR_TRACE_STEP(antenna, "RINEX method: none that can be read");
                DiscardCalibration(table, blocks);
                return ANT_E_CALIBRATION;
            }
            return 0;
        }
        std::rewind(file);
        if (corr_ReadPhaseTableFile(file, table) != 0) {
            CORR_TRACE_STEP(
                antenna,
                scan == ANTEX_SCAN_NOT_FOUND
                    ? "lookup name: no ANTEX entry leads to the antenna"
                    : "neither an ANTEX entry (PCV type, entry or blocks) nor a phase table");
            corr_ClearPhaseTable(table);
            return ANT_E_CALIBRATION;
        }
        *blocks = corr_CalibrationOfTable(*table);
        if (*blocks == nullptr) {
            CORR_TRACE_STEP(antenna, "memory: no room for the frequencies of the table");
            corr_DiscardPhaseTable(table);
            return ANT_E_CALIBRATION;
        }
        return 0;
    } catch (...) {
        UT_TRACE();
        DiscardCalibration(table, blocks);
        return ANT_E_CALIBRATION;
    }
}

// The type or code index gives the antenna name. 0 or -5.
}  // namespace

int corr_CheckPhaseTable(const char *antenna) {
    AntPhaseTable table{};
    const int status = corr_LoadPhaseTable(antenna, &table);
    if (status == ANT_OK && table.elevationStep == 0) return ANT_E_CALIBRATION;
    return status;
}

int corr_CheckPhaseTableByType(int16_t type) {
    char name[LIB_NAME_SIZE];
    if (db_NameByType(type, name) != 0) return ANT_E_NO_ANTENNA;
    return corr_CheckPhaseTable(name);
}

int corr_VerifyPhaseModel(const char *antenna) {
    AntPhaseTable table{};
    return corr_LoadPhaseTable(antenna, &table);
}

int corr_VerifyPhaseModelByType(int16_t type) {
    char name[LIB_NAME_SIZE];
    if (db_NameByType(type, name) != 0) return ANT_E_NO_ANTENNA;
    return corr_VerifyPhaseModel(name);
}

int corr_VerifyPhaseModelByCode(const char *code) {
    char name[LIB_NAME_SIZE];
    if (db_NameByCode(code, name) != 0) return ANT_E_NO_ANTENNA;
    return corr_VerifyPhaseModel(name);
}

int corr_VerifyPhaseModelByRinexName(const char *rinexName) {
    char name[LIB_NAME_SIZE];
    if (db_NameByRinexName(rinexName, name) != 0) return ANT_E_NO_ANTENNA;
    return corr_VerifyPhaseModel(name);
}

int corr_LoadPhaseTable(const char *antenna, AntPhaseTable *table) {
    const PhaseCacheEntry *entry = nullptr;
    const int status = corr_LoadCalibration(antenna, table, &entry);
    if (status == ANT_OK) *table = entry->table;
    return status;
}

int corr_LoadCalibration(const char *antenna, AntPhaseTable *table,
                         const PhaseCacheEntry **cached) {
    *cached = state_FindPhaseTable(antenna);
    if (*cached != nullptr) return 0;

    SelectAntennaDatabase(antenna);
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;

    char fileName[LIB_NAME_SIZE] = {};
    int status = db_GetAntennaAttribute(antenna, ANT_ATTR_PHASE_FILE, fileName);
    if (status == ANT_E_NO_ANTENNA) return ANT_E_NO_ANTENNA;
    if (status != 0 || ut_IsBlank(fileName)) {
        CORR_TRACE_STEP(antenna, "calibration key: no file named in the active set");
        corr_ClearPhaseTable(table);
        return ANT_E_ABSENT;
    }

    char path[LIB_PATH_SIZE];
    const bool resolved = db_ResolveCalibrationPath(fileName, path, sizeof path) == 0;
    PhaseCacheEntry entry{};
    CorrCalibration *blocks = nullptr;
    // An ANTEX file read before, unchanged since, is read again from the
    // bytes its index keeps.
    if (resolved) {
        status = ReadKeptCalibration(path, antenna, &entry.table, &blocks);
        if (status == 0) return Cache(antenna, entry, blocks, table, cached);
        if (status == ANT_E_CALIBRATION) {
            *table = entry.table;
            return status;
        }
    }

    CalibrationFile file(resolved ? plat_OpenText(path, "r") : nullptr);
    if (!file) {
        CORR_TRACE_STEP(antenna, "file: cannot be found or opened");
        return ANT_E_CALIBRATION;
    }
    // The readers read in blocks of their own, and the ANTEX index seeks.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    char model[21] = {};
    if (db_ActiveSetModel(model, sizeof model) != 0) {
        CORR_TRACE_STEP(antenna, "set: no active model");
        corr_ClearPhaseTable(table);
        return ANT_E_CALIBRATION;
    }
    bool absolute = std::strcmp(model, kAbsoluteModel) == 0;

    status = ReadCalibration(file.get(), path, antenna, absolute, &entry.table, &blocks);
    if (status != 0) {
        *table = entry.table;
        return status;
    }
    return Cache(antenna, entry, blocks, table, cached);
}

int corr_SelectPhaseModel(const char *model) {
    const PhaseCorrSet *chosen = nullptr;
    for (int32_t i = 0; i < g_lib.setCount && i < LIB_MAX_SETS; ++i) {
        if (std::strcmp(g_lib.sets[i].model, model) == 0) {
            chosen = &g_lib.sets[i];
            break;
        }
    }
    if (chosen == nullptr) return ANT_E_ABSENT;
    ut_CopyText(g_lib.activeSetName, sizeof g_lib.activeSetName, chosen->name);
    return state_ResetPhaseTableCache() == 0 ? ANT_OK : ANT_E_STATE;
}
