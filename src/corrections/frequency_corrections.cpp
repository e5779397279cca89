/*
 * Gives offsets, variations and line-of-sight corrections for one frequency or an ionosphere-free
 * pair. A request first turns the antenna into a name, loads its calibration through the shared
 * cache, and then picks the blocks with their weights. The results are formed from those blocks,
 * directly for a single signal and as a weighted sum for a pair. The outputs are cleared before
 * the load, so an early return leaves them at zero or empty. Blocks and grids belong to the cache
 * and are only pointed to here.
 */
#include "corrections/frequency_corrections.h"

#include <cmath>
#include <cstring>
#include <string>

#include "corrections/calibration_set.h"
#include "corrections/phase_interpolation.h"
#include "corrections/phase_tables.h"
#include "database/lookups.h"
#include "gnssant.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// Directions come in degrees and are multiplied by this before sine and cosine.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The blocks a selector names in a set, with the weights that combine them:
// 1 for a single signal; f1^2 / (f1^2 - f2^2) and -f2^2 / (f1^2 - f2^2) for
// the ionosphere-free combination.
struct Selected {
    int count = 0;
    const CorrFrequencyBlock *block[2] = {nullptr, nullptr};
    double weight[2] = {0.0, 0.0};
};

// Stops at the first signal without a block, leaving `out` partly filled, so it is usable only
// with ANT_OK. For G01 and G02 (1575.42 and 1227.60 MHz) the weights are about 2.546 and -1.546;
// they sum to 1, so a value common to both frequencies passes through unchanged.
int Select(const CorrCalibration &set, const CorrFrequencySelector &selector, Selected &out) {
    out.count = selector.signals;
    for (int k = 0; k < selector.signals; ++k) {
        out.block[k] = corr_CalibrationBlock(set, selector.signal[k]);
        if (out.block[k] == nullptr) return ANT_E_ABSENT;
    }
    if (out.count == 1) {
        out.weight[0] = 1.0;
        return ANT_OK;
    }
    const double f1 = corr_BlockCarrier(*out.block[0]);
    const double f2 = corr_BlockCarrier(*out.block[1]);
    // Equal carriers would divide by zero below. This also catches pairs of different codes on one
    // carrier, such as G01 and E01, which the selector parser lets through.
    if (f1 <= 0.0 || f2 <= 0.0 || f1 == f2) return ANT_E_ARGUMENT;
    const double d = f1 * f1 - f2 * f2;
    out.weight[0] = f1 * f1 / d;
    out.weight[1] = -(f2 * f2) / d;
    return ANT_OK;
}

// The cached set of every frequency of the antenna. ANT_OK or the load's status.
int LoadSet(const char *antenna, const CorrCalibration *&set) {
    // The load needs a table to work on, but its contents are not used here; the set is reached
    // through the cache entry.
    AntPhaseTable scratch{};
    const PhaseCacheEntry *entry = nullptr;
    const int status = corr_LoadCalibration(antenna, &scratch, &entry);
    if (status != ANT_OK) return status;
    set = static_cast<const CorrCalibration *>(entry->calibration);
    return set != nullptr ? ANT_OK : ANT_E_CALIBRATION;
}

// The cached set of every frequency of the antenna, found by name, type code
// or CharCode. ANT_OK, ANT_E_NO_ANTENNA or the load's status.
int LoadSet(const CorrAntenna &antenna, const CorrCalibration *&set) {
    if (antenna.kind == CorrAntenna::Name) return LoadSet(antenna.text, set);
    char name[LIB_NAME_SIZE];
    const int found = antenna.kind == CorrAntenna::Type ? db_NameByType(antenna.type, name)
                                                        : db_NameByCode(antenna.text, name);
    // Every lookup failure becomes this one status, and no load is tried with an unset name.
    if (found != 0) return ANT_E_NO_ANTENNA;
    return LoadSet(name, set);
}

// The antenna's set and the blocks the selector names in it.
int LoadSelected(const CorrAntenna &antenna, const CorrFrequencySelector &selector,
                 const CorrCalibration *&set, Selected &selected) {
    const int status = LoadSet(antenna, set);
    return status != ANT_OK ? status : Select(*set, selector, selected);
}

// The offset of one block in metres.
void BlockOffset(const CorrFrequencyBlock &block, double neu[3]) {
    // Blocks hold millimetres: an offset of 66.3 becomes 0.0663.
    for (int k = 0; k < 3; ++k) neu[k] = block.offset[k] / 1000.0;
}

bool Finite(const double *values, int32_t count) {
    for (int32_t k = 0; k < count; ++k)
        if (!std::isfinite(values[k])) return false;
    return true;
}

// Writes the block's value for each direction into `values`, or with
// `combined` adds `weight` times it; `scratch` has room for `count` values.
void AddBlockValues(CorrQuantity quantity, const CorrCalibration &set,
                    const CorrFrequencyBlock &block, bool combined, double weight, double *values,
                    double *scratch, const double *elevations, const double *azimuths,
                    int32_t count) {
    // Without `combined` the values are written in place and `scratch` is never touched, so it may
    // be null.
    double *out = combined ? scratch : values;
    corr_BlockVariations(set, block, elevations, azimuths, count, out);
    if (quantity == CorrQuantity::LineOfSight) {
        double neu[3];
        BlockOffset(block, neu);
        for (int32_t k = 0; k < count; ++k) {
            const double e = elevations[k] * kDegree;
            const double a = azimuths[k] * kDegree;
            const double horizontal = std::cos(e);
            // Subtracts the offset's projection on the direction. At elevation 90 the whole up
            // part comes off the variation; at elevation 0 and azimuth 90 the whole east part
            // does.
            out[k] -= neu[0] * horizontal * std::cos(a) + neu[1] * horizontal * std::sin(a) +
                      neu[2] * std::sin(e);
        }
    }
    // Adds to what is there, so the caller must have zeroed `values` before the first block.
    if (combined)
        for (int32_t k = 0; k < count; ++k) values[k] += weight * scratch[k];
}

}  // namespace

int corr_CalibratedFrequencies(const char *antenna, char *codes, int size, int32_t *count) {
    *count = 0;
    if (size > 0) codes[0] = '\0';
    const CorrCalibration *set = nullptr;
    const int status = LoadSet(antenna, set);
    if (status != ANT_OK) return status;
    std::string list;
    int32_t listed = 0;
    for (int i = 0; i < set->count; ++i) {
        // A negative `listed` marks a block that is left out of both the text and the count.
        if (set->blocks[i].listed < 0) continue;
        if (!list.empty()) list += ' ';
        list += set->blocks[i].code;
        ++listed;
    }
    // All 26 codes need 26 * 3 characters, 25 blanks and a terminator, 104 bytes, which is exactly
    // CORR_FREQUENCY_LIST_SIZE.
    ut_CopyText(codes, static_cast<size_t>(size), list.c_str());
    *count = listed;
    return ANT_OK;
}

int corr_CarrierOfCode(const char *code, double *hertz) {
    *hertz = 0.0;
    // The search wants three characters, so "L1" and "IF:G01+G02" fail here without a test of
    // their own.
    const int index = corr_FindFrequencyCode(code);
    if (index < 0) return ANT_E_ARGUMENT;
    *hertz = corr_CarrierFrequency(index);
    return ANT_OK;
}

int corr_FrequencyTable(const char *antenna, const CorrFrequencySelector &selector,
                        AntFrequencyTable *table) {
    std::memset(table, 0, sizeof *table);
    table->grid = nullptr;
    if (selector.signals != 1) return ANT_E_ARGUMENT;
    AntPhaseTable scratch{};
    const PhaseCacheEntry *entry = nullptr;
    // Loads directly rather than through LoadSet because the grid's limits and steps are read from
    // the cache entry as well as the set.
    const int status = corr_LoadCalibration(antenna, &scratch, &entry);
    if (status != ANT_OK) return status;
    const auto *set = static_cast<const CorrCalibration *>(entry->calibration);
    const CorrFrequencyBlock *block =
        set != nullptr ? corr_CalibrationBlock(*set, selector.signal[0]) : nullptr;
    if (block == nullptr) return ANT_E_ABSENT;
    std::memcpy(table->code, block->code, sizeof table->code);
    // Copied as stored, without the division by 1000 that BlockOffset makes.
    std::memcpy(table->offset, block->offset, sizeof table->offset);
    // The grid is borrowed from the cached block, not copied: the caller must not free it, and it
    // lasts only as long as that block.
    table->grid = block->grid;
    table->elevationMin = entry->table.elevationMin;
    table->elevationMax = entry->table.elevationMax;
    table->elevationStep = entry->table.elevationStep;
    table->azimuthStep = entry->table.azimuthStep;
    return ANT_OK;
}

int corr_FrequencyOffset(double *neu, const CorrAntenna &antenna,
                         const CorrFrequencySelector &selector) {
    neu[0] = neu[1] = neu[2] = 0.0;
    const CorrCalibration *set = nullptr;
    Selected selected;
    const int status = LoadSelected(antenna, selector, set, selected);
    if (status != ANT_OK) return status;
    for (int k = 0; k < selected.count; ++k) {
        double offset[3];
        BlockOffset(*selected.block[k], offset);
        // A single offset is taken as it is; a pair is summed onto the zeros set at entry. Up
        // offsets of 0.100 and 0.120 m for G01 and G02 combine to about 0.069 m, outside the range
        // of the two.
        for (int c = 0; c < 3; ++c)
            neu[c] = selected.count == 1 ? offset[c] : neu[c] + selected.weight[k] * offset[c];
    }
    return ANT_OK;
}

int corr_FrequencyValues(CorrQuantity quantity, double *values, const double *elevations,
                         const double *azimuths, int32_t count, const CorrAntenna &antenna,
                         const CorrFrequencySelector &selector) {
    // Cleared before anything can fail; the sums of a combination also start from these zeros.
    for (int32_t k = 0; k < count; ++k) values[k] = 0.0;
    const CorrCalibration *set = nullptr;
    Selected selected;
    const int status = LoadSelected(antenna, selector, set, selected);
    if (status != ANT_OK) return status;
    // A direction that is not a number cannot be placed on the grid.
    if (!Finite(elevations, count) || !Finite(azimuths, count)) return ANT_E_ARGUMENT;
    if (selected.count == 1) {
        AddBlockValues(quantity, *set, *selected.block[0], false, 1.0, values, nullptr, elevations,
                       azimuths, count);
        return ANT_OK;
    }
    // A combination: each block's values in turn, in pieces of a scratch array.
    constexpr int32_t kPiece = 512;
    double scratch[kPiece];
    // The fixed scratch array avoids an allocation for any `count`: 1000 directions run as pieces
    // of 512 and 488. Both blocks are added for one piece before the next begins.
    for (int32_t start = 0; start < count; start += kPiece) {
        const int32_t n = count - start < kPiece ? count - start : kPiece;
        for (int k = 0; k < selected.count; ++k)
            AddBlockValues(quantity, *set, *selected.block[k], true, selected.weight[k],
                           values + start, scratch, elevations + start, azimuths + start, n);
    }
    return ANT_OK;
}
