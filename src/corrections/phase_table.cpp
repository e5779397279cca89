/*
 * Manages the memory of a phase table's grids and derives their dimensions from its range and step
 * fields.
 */
#include "corrections/phase_table.h"

#include <cstring>

#include "diagnostics/trace.h"
#include "platform/platform.h"

void corr_ClearPhaseTable(AntPhaseTable *table) {
    if (table == nullptr) {
        UT_TRACE();
        return;
    }
    std::memset(table, 0, sizeof(*table));
    table->l1Grid = nullptr;
    table->l2Grid = nullptr;
}

void corr_ReleasePhaseTableGrids(AntPhaseTable *table) {
    if (table == nullptr) {
        UT_TRACE();
        return;
    }
    // Nulling the pointers afterwards makes a second release of this record harmless, but other
    // copies of it keep the old addresses.
    if (table->l1Grid != nullptr) plat_Free(table->l1Grid);
    if (table->l2Grid != nullptr) plat_Free(table->l2Grid);
    table->l1Grid = nullptr;
    table->l2Grid = nullptr;
}

void corr_ReleasePhaseTableGridsCallback(void *table) {
    corr_ReleasePhaseTableGrids(static_cast<AntPhaseTable *>(table));
}

void corr_DiscardPhaseTable(AntPhaseTable *table) {
    if (table == nullptr) {
        UT_TRACE();
        return;
    }
    // The grids go first, because clearing the record would lose their only pointers here.
    corr_ReleasePhaseTableGrids(table);
    corr_ClearPhaseTable(table);
}

int corr_PhaseTableRows(const AntPhaseTable &table) {
    if (table.elevationStep <= 0) return 1;
    // From 0 to 90 by 5 gives 90 / 5 + 1 = 19 rows.
    int rows = (table.elevationMax - table.elevationMin) / table.elevationStep + 1;
    return rows > 0 ? rows : 1;
}

int corr_PhaseTableColumns(const AntPhaseTable &table) {
    if (table.azimuthStep <= 0) return 1;
    // A step of 5 gives 73 columns, 0 to 360 degrees.
    return 360 / table.azimuthStep + 1;
}

float *corr_AllocatePhaseGrid(size_t count) {
    // Asking for at least one element leaves null to mean failure.
    if (count == 0) count = 1;
    return static_cast<float *>(plat_Calloc(count, sizeof(float)));
}
