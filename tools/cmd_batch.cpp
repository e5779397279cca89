// Batch forms of height, offset and pcv: "gnssant height -", "gnssant offset -"
// and "gnssant pcv ANTENNA -" answer the requests of standard input.
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

#include "attribute_reads.h"
#include "batch.h"
#include "calibration_grid.h"
#include "commands.h"
#include "frequencies.h"
#include "measurement_methods.h"
#include "number_words.h"
#include "report.h"
#include "rinex_name.h"
#include "words.h"

namespace {

// The antennas that lines name, by section name or else by RINEX name, each
// looked up once.
class AntennaNames {
public:
    // Whether the text names an antenna; when not, error says so.
    bool find(const std::string &text, std::string &antenna, std::string &error) {
        // Looks the text up as written in the map, then as a section name, then as a RINEX name.
        // Only successes are remembered, so an unknown name is looked up again on each line that
        // repeats it.
        auto known = found_.find(text);
        if (known != found_.end()) {
            antenna = known->second;
            return true;
        }
        // Reading the display name serves as the test that the section exists; the text itself is
        // not used.
        std::string ignored;
        const int status = read_text(text, ANT_ATTR_DISPLAY_NAME, ignored);
        if (status == ANT_OK) {
            antenna = text;
        } else {
            RinexMatch match;
            if (find_by_rinex_text(text, match) != ANT_OK) {
                // The status shown is that of the section lookup, not that of the RINEX search
                // that followed it.
                error = "antenna " + quoted(text) + " not found " + status_note(status);
                return false;
            }
            antenna = match.antenna;
        }
        found_[text] = antenna;
        return true;
    }

private:
    // From the text of a line to the section name it stands for.
    std::map<std::string, std::string> found_;
};

// The state that run_batch hands to height_request for each line. The context is borrowed and must
// outlive the batch.
struct HeightBatch {
    const Context *context;
    AntennaNames names;
};

// "antenna height [method]": the method, when given, is the last word.
bool height_request(void *state, const std::vector<std::string> &words, int, BatchOutput &out,
                    std::string &error) {
    HeightBatch &batch = *static_cast<HeightBatch *>(state);
    double height = 0.0;
    long method = 0;
    // Assumes that the height is the last word. With no words this wraps round, but the size test
    // below returns before it is used.
    size_t nameWords = words.size() - 1;
    bool methodGiven = false;
    // A method needs two numbers at the end and a name before them: "ANT 1.5 2" is height 1.5 with
    // method 2, while "ANT 1.5" is too short for a method and falls to the next branch. A name
    // that itself ends in a number is ambiguous before a whole height: "ANT 4 2" reads as height
    // 4, method 2.
    if (words.size() >= 3 && parse_long(words.back(), method) &&
        parse_double(words[words.size() - 2], height)) {
        methodGiven = true;
        nameWords = words.size() - 2;
    } else if (words.size() < 2 || !parse_double(words.back(), height)) {
        error = "give \"antenna height [method]\", with the height in metres";
        return false;
    }
    // Keeps the narrowing to int16_t below from changing the number; -1 is let through to the
    // library.
    if (methodGiven && (method < -1 || method > INT16_MAX)) {
        error = "the method number " + words.back() + " is out of range";
        return false;
    }
    std::string antenna;
    if (!batch.names.find(joined(words, nameWords), antenna, error)) return false;

    // Stands only when the line gives a method. Otherwise --method replaces it, and without that
    // option the antenna's default method does.
    int16_t number = static_cast<int16_t>(method);
    std::string chosenBy;
    if (!methodGiven && batch.context->has("method")) {
        parse_method_option(*batch.context, number);  // checked before the first line
    } else if (!methodGiven) {
        number = default_method(antenna, chosenBy);
    }
    AntMethod record;
    std::memset(&record, 0, sizeof record);
    // Read for both directions, so a method the library refuses ends the line here; ant_Uncorrect
    // then takes the record, while the forward call takes the antenna and number.
    int status = ant_GetAntennaMethod(antenna.c_str(), number, &record);
    double result = 0.0;
    const bool inverse = batch.context->has("inverse");
    if (status == ANT_OK)
        status = inverse ? ant_Uncorrect(height, &result, &record)
                         : ant_CorrectAntHeightByName(height, &result, antenna.c_str(), number);
    if (status != ANT_OK) {
        error = "antenna " + quoted(antenna) + ", method " + std::to_string(number) + ": " +
                status_reason(status);
        return false;
    }
    // The columns keep their meaning in both directions: with --inverse the height of the line is
    // the reduced one, and the result goes under the measured height.
    out.row({Cell::text_of(antenna), Cell::integer(number),
             Cell::number(inverse ? result : height, 4),
             Cell::number(inverse ? height : result, 4)});
    return true;
}

// The state of offset_request; frequencies holds the command line's choice, used by lines that
// name none.
struct OffsetBatch {
    const Context *context;
    std::vector<Frequency> frequencies;
    AntennaNames names;
};

// "antenna [freq]".
bool offset_request(void *state, const std::vector<std::string> &words, int, BatchOutput &out,
                    std::string &error) {
    OffsetBatch &batch = *static_cast<OffsetBatch *>(state);
    Frequency frequency;
    // A copy, so that a frequency named on this line does not carry over to the next one.
    std::vector<Frequency> frequencies = batch.frequencies;
    size_t nameWords = words.size();
    // Needs two words: a word standing alone is taken as the antenna even if it reads like a
    // frequency.
    if (words.size() >= 2 && parse_frequency(words.back(), frequency)) {
        frequencies = {frequency};
        --nameWords;
    }
    std::string antenna;
    if (!batch.names.find(joined(words, nameWords), antenna, error)) return false;
    AntPhaseTable table;
    std::memset(&table, 0, sizeof table);
    // Only the status is used. Loading first tells a calibration that cannot be read from a single
    // frequency that is absent.
    const int loaded = ant_ReadPhaseTable(antenna.c_str(), &table);
    if (loaded != ANT_OK) {
        error = "the calibration of antenna " + quoted(antenna) + ": " + status_reason(loaded);
        return false;
    }
    for (const Frequency &f : frequencies) {
        double neu[3] = {0.0, 0.0, 0.0};
        const int status = ant_GetFrequencyOffsetByName(neu, antenna.c_str(), f.selector.c_str());
        // L2 of a calibration without L2 is missing, not 0.
        const bool missing = status == ANT_E_ABSENT && f.l2;
        if (status != ANT_OK && !missing) {
            error = frequency_problem(antenna, f, status);
            return false;
        }
        auto value = [&](int k) { return missing ? Cell::missing() : Cell::number(neu[k], 5); };
        out.row({Cell::text_of(antenna), Cell::text_of(f.name), value(0), value(1), value(2)});
    }
    return true;
}

// The directions of "gnssant pcv ANTENNA -" and "gnssant correction ANTENNA
// -": each line "elevation azimuth [freq]" is read and checked as it comes; the
// values are asked of the library with one array call a frequency for every
// 4096 lines, and printed in the order of the lines.
class DirectionBatch {
public:
    // Keeps references to the table and the output, so both must outlive the batch.
    DirectionBatch(const std::string &antenna, BatchQuantity quantity,
                   std::vector<Frequency> frequencies, const AntPhaseTable &table, BatchOutput &out)
        : antenna_(antenna),
          quantity_(quantity),
          defaults_(std::move(frequencies)),
          table_(table),
          out_(out) {}

    // "elevation azimuth [freq]".
    bool request(const std::vector<std::string> &words, int line, std::string &error) {
        Line request{0.0, 0.0, -1, line};
        Frequency frequency;
        if (words.size() < 2 || words.size() > 3 || !parse_double(words[0], request.elevation) ||
            !parse_double(words[1], request.azimuth) ||
            (words.size() == 3 && !parse_frequency(words[2], frequency))) {
            error = std::string(
                        "give \"elevation azimuth [freq]\": degrees, and for the "
                        "frequency ") +
                    kFrequencyWords;
            return false;
        }
        // Stored as an index into named_, so that lines naming the same frequency share one
        // library call.
        if (words.size() == 3) request.frequency = named(frequency);
        // A calibration of offsets only has no grid to lie outside of, and gets no notice.
        if (table_.elevationStep > 0) {
            const std::string outside = direction_notice(table_, request.elevation);
            if (!outside.empty()) batch_notice(line, outside);
        }
        lines_.push_back(request);
        // Keeps at most 4096 lines in memory. A failure in answer() does not fail the current
        // line, since it may concern earlier ones; it is counted in failures_ instead.
        if (lines_.size() == kPiece) answer();
        return true;
    }

    // Answers the lines read so far. The number of lines that could not be
    // answered.
    int answer() {
        // The frequencies asked for, the defaults first, with their values
        // for the lines that ask for them, in one array call each.
        const size_t kinds = defaults_.size() + named_.size();
        // For each kind, values only for the lines that ask for it, packed without gaps in line
        // order.
        std::vector<std::vector<double>> values(kinds);
        std::vector<int> statuses(kinds, ANT_OK);
        for (size_t kind = 0; kind < kinds; ++kind) {
            elevations_.clear();
            azimuths_.clear();
            for (const Line &request : lines_) {
                if (!asks(request, kind)) continue;
                elevations_.push_back(request.elevation);
                azimuths_.push_back(request.azimuth);
            }
            // A frequency that no waiting line asks for costs no call; its status stays ANT_OK and
            // its empty values are never read.
            if (elevations_.empty()) continue;
            values[kind].resize(elevations_.size());
            const std::string &selector = frequency(kind).selector;
            const int32_t count = static_cast<int32_t>(elevations_.size());
            statuses[kind] = quantity_ == BatchQuantity::Variation
                                 ? ant_GetFrequencyVariationsByName(
                                       values[kind].data(), elevations_.data(), azimuths_.data(),
                                       count, antenna_.c_str(), selector.c_str())
                                 : ant_GetLineOfSightCorrectionsByName(
                                       values[kind].data(), elevations_.data(), azimuths_.data(),
                                       count, antenna_.c_str(), selector.c_str());
        }
        int failures = 0;
        // The next unread value of each kind. With one default and lines default, named, default,
        // the third line reads values[0][1], not values[0][2], because the second line took
        // nothing from kind 0.
        std::vector<size_t> next(kinds, 0);
        for (const Line &request : lines_) {
            bool answered = true;
            for (size_t kind = 0; kind < kinds; ++kind) {
                if (!asks(request, kind)) continue;
                // Advances even when the status is a failure, in step with how the arrays were
                // filled.
                const double value = values[kind][next[kind]++];
                const Frequency &f = frequency(kind);
                const bool missing = statuses[kind] == ANT_E_ABSENT && f.l2;
                if (statuses[kind] != ANT_OK && !missing) {
                    // One notice a line, however many of its frequencies fail; those that succeed
                    // still print their rows.
                    if (answered)
                        batch_notice(request.line, frequency_problem(antenna_, f, statuses[kind]));
                    answered = false;
                    continue;
                }
                // A row of plain numbers, so a missing L2 value is passed as NaN.
                const BatchOutput::Number numbers[3] = {{request.elevation, 2},
                                                        {request.azimuth, 2},
                                                        {missing ? std::nan("") : value, 6}};
                out_.row(f.name, numbers, 3);
            }
            if (!answered) ++failures;
        }
        // Lets answer() be called again with nothing waiting. named_ is kept, so a frequency
        // retains its index from one piece to the next.
        lines_.clear();
        failures_ += failures;
        return failures;
    }

    int failures() const { return failures_; }

private:
    static constexpr size_t kPiece = 4096;

    struct Line {
        double elevation, azimuth;
        int frequency;  // a frequency of named_, or -1 for the defaults
        int line;
    };

    // Frequencies are matched by selector, not by the name typed, and are only ever appended, so
    // indices already stored in lines stay valid.
    int named(const Frequency &frequency) {
        for (size_t k = 0; k < named_.size(); ++k)
            if (named_[k].selector == frequency.selector) return static_cast<int>(k);
        named_.push_back(frequency);
        return static_cast<int>(named_.size() - 1);
    }

    // Kinds 0 to defaults - 1 are the defaults, then the named ones.
    const Frequency &frequency(size_t kind) const {
        return kind < defaults_.size() ? defaults_[kind] : named_[kind - defaults_.size()];
    }

    // With two defaults, a line without a frequency asks for kinds 0 and 1, and a line with index
    // 0 asks for kind 2 alone.
    bool asks(const Line &request, size_t kind) const {
        return request.frequency < 0
                   ? kind < defaults_.size()
                   : kind == defaults_.size() + static_cast<size_t>(request.frequency);
    }

    std::string antenna_;
    BatchQuantity quantity_;
    std::vector<Frequency> defaults_;
    std::vector<Frequency> named_;
    const AntPhaseTable &table_;
    BatchOutput &out_;
    std::vector<Line> lines_;
    // Members rather than locals, so that their memory is reused between calls.
    std::vector<double> elevations_, azimuths_;
    int failures_ = 0;
};

// The adapter run_batch needs. Its output argument is unused because the batch writes to the
// output it was built with.
bool direction_request(void *state, const std::vector<std::string> &words, int line, BatchOutput &,
                       std::string &error) {
    return static_cast<DirectionBatch *>(state)->request(words, line, error);
}

// The lines name the antennas: no selector on the command line.
int no_selector(const Context &context) {
    if (context.has("type") || context.has("code") || context.has("rinex"))
        return usage_error("with - each line names its antenna: give no --type, --code or --rinex");
    return 0;
}

}  // namespace

int batch_height(Context &context) {
    if (int status = no_selector(context)) return status;
    // Checks --method once before any input is read; height_request relies on this when it ignores
    // the status of the same parse.
    if (context.has("method")) {
        int16_t number = 0;
        if (int status = parse_method_option(context, number)) return status;
    }
    HeightBatch batch{&context, {}};
    BatchOutput out(context.format, {"antenna", "method", "measured height", "reduced height"});
    return run_batch(out, height_request, &batch);
}

int batch_offset(Context &context) {
    if (int status = no_selector(context)) return status;
    OffsetBatch batch{&context, {}, {}};
    if (int status = parse_frequencies(context, batch.frequencies)) return status;
    BatchOutput out(context.format, {"antenna", "frequency", "north", "east", "up"});
    return run_batch(out, offset_request, &batch);
}

int batch_directions(Context &context, const std::string &antenna, BatchQuantity quantity) {
    std::vector<Frequency> frequencies;
    if (int status = parse_frequencies(context, frequencies)) return status;
    // Declared before the batch, which refers to it until the last answer() below.
    AntPhaseTable table;
    if (int status = load_calibration(antenna, table)) return status;
    BatchOutput out(context.format,
                    {"frequency", "elevation", "azimuth",
                     quantity == BatchQuantity::Variation ? "variation" : "correction"});
    DirectionBatch batch(antenna, quantity, frequencies, table, out);
    const int read = run_batch(out, direction_request, &batch);
    // Answers the last lines, fewer than 4096, that did not fill a piece. It must come before
    // failures() is read.
    batch.answer();
    // Two sources of failure: lines refused as they were read, and lines accepted then but not
    // answered by the library.
    return read != 0 || batch.failures() != 0 ? 1 : 0;
}
