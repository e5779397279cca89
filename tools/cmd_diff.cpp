// diff: two calibrations compared, as when a model changes (one antenna under
// two sets), or a type mean against an individual calibration (two antennas):
// the offset differences and the differences of the variations over their
// common grid.
#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "calibration_difference.h"
#include "commands.h"
#include "frequencies.h"
#include "report.h"

namespace {

// The antenna named by the next word: an exit status.
int next_antenna(Context &context, std::string &antenna) {
    // Takes the word off the arguments, so a second call reads the next antenna. The caller must
    // make sure that a word is left.
    antenna = take_argument(context);
    std::string ignored;
    // The display name is read just to learn whether the antenna exists; its text is not used.
    const int status = read_text(antenna, ANT_ATTR_DISPLAY_NAME, ignored);
    if (status == ANT_E_NO_ANTENNA)
        return fail(status, "antenna " + quoted(antenna) + " not found");
    if (status != ANT_OK) return fail_with_reason(status, "cannot read antenna " + quoted(antenna));
    return 0;
}

std::string described(const CalibrationCopy &copy) {
    return copy.antenna + " (model " + copy.model + ", " + copy.file + ")";
}

Cell millimetres(double value) { return Cell::number(value, 2); }

}  // namespace

int cmd_diff(Context &context) {
    if (context.arguments.empty()) return usage_error("missing ANTENNA");
    if (context.arguments.size() > 2) return usage_error("diff compares two calibrations, A and B");
    std::string a, b;
    if (int status = next_antenna(context, a)) return status;
    // With one antenna given, B is the same antenna, which makes sense when two --model values put
    // it under two sets.
    b = a;
    if (!context.arguments.empty())
        if (int status = next_antenna(context, b)) return status;
    const std::vector<std::string> models = context.line->values("model");
    if (models.size() > 2) return usage_error("--model gives the set of A and of B: at most two");
    std::vector<Frequency> frequencies;
    if (int status = parse_frequencies(context, frequencies)) return status;
    // The loop refuses a combination before any calibration is copied, because offsets and grids
    // are compared frequency by frequency.
    for (const Frequency &frequency : frequencies)
        if (frequency.name.compare(0, 3, "IF:") == 0)
            return usage_error(
                "diff compares one frequency at a time: give --freq a code, not "
                "the combination " +
                quoted(frequency.name));

    // One --model was selected when the database was opened: it holds for both.
    CalibrationCopy first, second;
    // The first of two --model values goes with A and the second with B; otherwise both calls get
    // an empty name. Holding two copies lets both calibrations be used at once further down.
    if (int status = copy_calibration(a, models.size() == 2 ? models[0] : "", frequencies, first))
        return status;
    if (int status = copy_calibration(b, models.size() == 2 ? models[1] : "", frequencies, second))
        return status;

    Record compared;
    compared.add("A", Cell::text_of(described(first)));
    compared.add("B", Cell::text_of(described(second)));
    Listing offsets({"frequency", "north mm", "east mm", "up mm"});
    Listing variations(
        {"frequency", "points", "largest mm", "at elevation", "at azimuth", "rms mm"});
    // Both copies were made from the same frequency list, so index f means the same frequency in
    // first, second and frequencies.
    for (size_t f = 0; f < frequencies.size(); ++f) {
        const FrequencyCopy &x = first.frequencies[f], &y = second.frequencies[f];
        // A frequency that either side lacks has no difference: its cells are missing rather than
        // 0, which would read as agreement.
        const bool present = x.present && y.present;
        std::vector<Cell> row = {Cell::text_of(frequencies[f].name)};
        // The sign is A minus B: 85.30 against 83.10 mm up gives 2.20. The first operand is
        // widened so that the subtraction is done in double.
        for (int k = 0; k < 3; ++k)
            row.push_back(present ? millimetres(double(x.offset[k]) - y.offset[k])
                                  : Cell::missing());
        offsets.add(row);

        // If either side has no grid, an empty one is passed on instead of a difference.
        const PolarGrid difference = present && x.grid.rows > 0 && y.grid.rows > 0
                                         ? grid_difference(x.grid, y.grid)
                                         : PolarGrid();
        const DifferenceFigures figures = difference_figures(difference);
        // Without common points there is no largest value, place or rms, so those cells are
        // missing. The azimuth is also left out when the figures do not depend on it.
        const bool any = figures.points > 0;
        variations.add(
            {Cell::text_of(frequencies[f].name), Cell::integer(figures.points),
             any ? millimetres(figures.largest) : Cell::missing(),
             any ? Cell::number(figures.elevation, 1) : Cell::missing(),
             any && figures.byAzimuth ? Cell::number(figures.azimuth, 1) : Cell::missing(),
             any ? millimetres(figures.rms) : Cell::missing()});
    }
    Document document;
    document.add("compared", compared);
    document.add("offsets A - B", offsets);
    document.add("variations A - B", variations);
    // The exit status is that of the printing: calibrations that differ do not make the command
    // fail.
    return print_document(context, document);
}
