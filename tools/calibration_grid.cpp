/*
 * Loads an antenna's calibration from the active set and turns each failure of the load into an
 * exit status with a message. load_variation_grid calls load_calibration and then insists on a
 * usable grid; grid_rows and grid_columns work on the table so checked. direction_notice repeats
 * the library's folding and clamping in its own arithmetic, only to tell the user which elevation
 * was used.
 */
#include "calibration_grid.h"

#include <cmath>
#include <cstring>

#include "attribute_reads.h"
#include "commands.h"
#include "phase_sets.h"
#include "report.h"

int load_calibration(const std::string &antenna, AntPhaseTable &table) {
    std::memset(&table, 0, sizeof table);
    const int status = ant_ReadPhaseTable(antenna.c_str(), &table);
    if (status == ANT_OK) return 0;
    if (status == ANT_E_ABSENT)
        return fail(status, "antenna " + quoted(antenna) +
                                " has no calibration file in the active set (key " +
                                active_set_name() + ")");
    if (status == ANT_E_CALIBRATION) {
        std::string file;
        read_text(antenna, ANT_ATTR_PHASE_FILE, file);
        // The failing step may end in the same status: it is said once.
        std::string why = calibration_failure(antenna);
        // The leading space belongs to the note, so erasing the note leaves no blank at the end.
        const std::string note = " " + status_note(status);
        if (why.size() >= note.size() &&
            why.compare(why.size() - note.size(), note.size(), note) == 0)
            why.erase(why.size() - note.size());
        return fail(status, "the calibration of antenna " + quoted(antenna) +
                                " cannot be loaded from " + quoted(file) +
                                (why.empty() ? "" : ": " + why));
    }
    return fail_with_reason(status, "cannot load the calibration of antenna " + quoted(antenna));
}

int load_variation_grid(const std::string &antenna, AntPhaseTable &table) {
    if (int status = load_calibration(antenna, table)) return status;
    // An azimuth step of 0 passes, as a grid without azimuth dependence; an elevation step of 0
    // would make grid_rows divide by zero.
    if (table.elevationStep <= 0 || table.elevationMax < table.elevationMin ||
        table.azimuthStep < 0)
        return fail(ANT_E_CALIBRATION,
                    "antenna " + quoted(antenna) +
                        " has no variation grid: its calibration gives offsets only");
    return 0;
}

// Both ends count: 0 to 90 degrees in steps of 5 gives 90 / 5 + 1 = 19.
int grid_rows(const AntPhaseTable &table) {
    return (table.elevationMax - table.elevationMin) / table.elevationStep + 1;
}

// A step of 5 gives 72 + 1 = 73 columns, the last being 360 degrees.
int grid_columns(const AntPhaseTable &table) {
    return table.azimuthStep > 0 ? 360 / table.azimuthStep + 1 : 1;
}

std::string direction_notice(const AntPhaseTable &table, double elevation) {
    // Brings the elevation to -180..180, then mirrors it at the zenith: 100 becomes 80, 350
    // becomes -10, 200 becomes -160 and then -20.
    double folded = std::fmod(elevation, 360.0);
    if (std::fabs(folded) > 180.0) folded -= folded > 0 ? 360.0 : -360.0;
    if (std::fabs(folded) > 90.0) folded = (folded > 0 ? 180.0 : -180.0) - folded;
    // Tests the elevation as given: 360 folds to 0, inside many grids, and still deserves a
    // notice.
    const bool foldedAway = elevation < -90.0 || elevation > 90.0;
    const double low = table.elevationMin, high = table.elevationMax;
    if (!foldedAway && folded >= low && folded <= high) return "";
    const double used = folded < low ? low : (folded > high ? high : folded);
    std::string text = "elevation " + format_number(elevation, 2);
    if (foldedAway) text += " (" + format_number(folded, 2) + " after folding over the zenith)";
    if (folded < low || folded > high)
        text += " lies outside the calibrated grid (" + std::to_string(table.elevationMin) +
                " to " + std::to_string(table.elevationMax) + " degrees)";
    else
        text += " lies outside -90 to 90 degrees";
    return text + "; the value given is the one at elevation " + format_number(used, 2);
}
