/*
 * Builds, queries and frees the set of frequency blocks of one antenna calibration. A set starts
 * with no grids, gets its blocks filled in, and is then read through block look-up and
 * interpolation. Two of its blocks may borrow their grids from a phase table, and the indexes l1
 * and l2 record which, so both look-up and release depend on them. Grids in metres are derived on
 * demand and stay with the set until it is released.
 */
#include "corrections/calibration_set.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// The blocks follow the set in its heap block.
constexpr size_t kBlocksAt = (sizeof(CorrCalibration) + alignof(CorrFrequencyBlock) - 1) /
                             alignof(CorrFrequencyBlock) * alignof(CorrFrequencyBlock);

// Copies the code and the offsets but only borrows the grid pointer, so later changes to the
// block's offsets leave the table's own untouched.
void SetBlock(CorrFrequencyBlock &block, int listed, const float *offset, float *grid) {
    std::memcpy(block.code, corr_FrequencyCode(listed), CORR_CODE_SIZE);
    block.listed = listed;
    std::memcpy(block.offset, offset, sizeof block.offset);
    block.grid = grid;
}

}  // namespace

CorrCalibration *corr_NewCalibration(int count) {
    if (count < 0) return nullptr;
    const size_t size = kBlocksAt + static_cast<size_t>(count) * sizeof(CorrFrequencyBlock);
    // Zeroed memory makes every grid and metres pointer null, which the release relies on for
    // blocks that were never filled.
    auto *memory = static_cast<char *>(plat_Calloc(1, size));
    if (memory == nullptr) return nullptr;
    auto *set = reinterpret_cast<CorrCalibration *>(memory);
    // Zero would name block 0 as a table block, and the release would then skip its grid.
    set->l1 = set->l2 = -1;
    set->count = count;
    set->blocks = reinterpret_cast<CorrFrequencyBlock *>(memory + kBlocksAt);
    for (int i = 0; i < count; ++i) set->blocks[i].listed = -1;
    return set;
}

void corr_ReleaseCalibration(CorrCalibration *set) {
    if (set == nullptr) return;
    for (int i = 0; i < set->count; ++i) {
        CorrFrequencyBlock &block = set->blocks[i];
        if (block.metres != nullptr) plat_Free(block.metres);
        block.metres = nullptr;
        // The metres grid above is freed even for these two blocks, because only their millimetre
        // grids belong to the table.
        if (i == set->l1 || i == set->l2 || block.grid == nullptr) continue;
        plat_Free(block.grid);
        block.grid = nullptr;
    }
    plat_Free(set);
}

// The table must outlive the use of the set's grids, since none is copied.
CorrCalibration *corr_CalibrationOfTable(const AntPhaseTable &table) {
    const bool hasL2 = table.hasL2 != 0;
    CorrCalibration *set = corr_NewCalibration(hasL2 ? 2 : 1);
    if (set == nullptr) return nullptr;
    corr_SetGridShape(table, &set->shape);
    SetBlock(set->blocks[0], corr_FrequencyCodeOf('G', 1), table.l1NominalOffset, table.l1Grid);
    set->l1 = 0;
    if (hasL2) {
        SetBlock(set->blocks[1], corr_FrequencyCodeOf('G', 2), table.l2NominalOffset, table.l2Grid);
        set->l2 = 1;
    }
    return set;
}

const CorrFrequencyBlock *corr_CalibrationBlock(const CorrCalibration &set,
                                                const CorrSignal &signal) {
    if (signal.kind == CorrSignal::L1) return set.l1 >= 0 ? &set.blocks[set.l1] : nullptr;
    if (signal.kind == CorrSignal::L2) return set.l2 >= 0 ? &set.blocks[set.l2] : nullptr;
    for (int i = 0; i < set.count; ++i)
        if (set.blocks[i].listed == signal.code) return &set.blocks[i];
    return nullptr;
}

const double *corr_BlockMetres(const CorrCalibration &set, const CorrFrequencyBlock &block) {
    // A null return means either no grid or no memory; a failed allocation stores nothing, so the
    // next call tries again.
    if (block.metres != nullptr || block.grid == nullptr) return block.metres;
    const size_t cells =
        static_cast<size_t>(set.shape.rows) * static_cast<size_t>(set.shape.columns);
    auto *metres = static_cast<double *>(plat_Alloc(cells * sizeof(double)));
    if (metres == nullptr) return nullptr;
    // A cell of 2.5 millimetres becomes 0.0025 metres.
    for (size_t k = 0; k < cells; ++k) metres[k] = static_cast<double>(block.grid[k]) / 1000.0;
    // The set is the cache's: its grids in metres are made where it keeps them.
    const_cast<CorrFrequencyBlock &>(block).metres = metres;
    return metres;
}

void corr_BlockVariations(const CorrCalibration &set, const CorrFrequencyBlock &block,
                          const double *elevations, const double *azimuths, int32_t count,
                          double *values) {
    const double *metres = corr_BlockMetres(set, block);
    if (metres != nullptr) {
        corr_InterpolateDirections(set.shape, metres, elevations, azimuths, count, values);
        return;
    }
    // Without the metres grid, each direction is interpolated from the millimetre grid instead.
    for (int32_t k = 0; k < count; ++k)
        values[k] = corr_InterpolateOnGrid(set.shape, block.grid, elevations[k], azimuths[k]);
}

double corr_BlockCarrier(const CorrFrequencyBlock &block) {
    return corr_CarrierFrequency(block.listed);
}

// Reductions add up over repeated calls: an up offset of 100 reduced by 30 twice ends at 40.
void corr_ReduceCalibration(CorrCalibration *set, float reduction) {
    if (set == nullptr) return;
    for (int i = 0; i < set->count; ++i) set->blocks[i].offset[2] -= reduction;
}
