// Batch forms of height, offset and pcv: "gnssant height -", "gnssant offset -"
// and "gnssant pcv ANTENNA -" answer the requests of standard input.
#include <climits>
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
        auto known = found_.find(text);
        if (known != found_.end()) {
            antenna = known->second;
            return true;
        }
        std::string ignored;
        const int status = read_text(text, ANT_ATTR_DISPLAY_NAME, ignored);
        if (status == ANT_OK) {
            antenna = text;
        } else {
            RinexMatch match;
            if (find_by_rinex_text(text, match) != ANT_OK) {
                error = "antenna " + quoted(text) + " not found " + status_note(status);
                return false;
            }
            antenna = match.antenna;
        }
        found_[text] = antenna;
        return true;
    }

private:
    std::map<std::string, std::string> found_;
};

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
    size_t nameWords = words.size() - 1;
    bool methodGiven = false;
    if (words.size() >= 3 && parse_long(words.back(), method) &&
        parse_double(words[words.size() - 2], height)) {
        methodGiven = true;
        nameWords = words.size() - 2;
    } else if (words.size() < 2 || !parse_double(words.back(), height)) {
        error = "give \"antenna height [method]\", with the height in metres";
        return false;
    }
    if (methodGiven && (method < -1 || method > INT16_MAX)) {
        error = "the method number " + words.back() + " is out of range";
        return false;
    }
    std::string antenna;
    if (!batch.names.find(joined(words, nameWords), antenna, error)) return false;

    int16_t number = static_cast<int16_t>(method);
    std::string chosenBy;
    if (!methodGiven && batch.context->has("method")) {
        parse_method_option(*batch.context, number);  // checked before the first line
    } else if (!methodGiven) {
        number = default_method(antenna, chosenBy);
    }
    AntMethod record;
    std::memset(&record, 0, sizeof record);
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
    out.row({Cell::text_of(antenna), Cell::integer(number),
             Cell::number(inverse ? result : height, 4),
             Cell::number(inverse ? height : result, 4)});
    return true;
}

struct OffsetBatch {
    const Context *context;
    std::vector<int> frequencies;
    AntennaNames names;
};

// "antenna [freq]".
bool offset_request(void *state, const std::vector<std::string> &words, int, BatchOutput &out,
                    std::string &error) {
    OffsetBatch &batch = *static_cast<OffsetBatch *>(state);
    int frequency = 0;
    std::vector<int> frequencies = batch.frequencies;
    size_t nameWords = words.size();
    if (words.size() >= 2 && parse_frequency(words.back(), frequency)) {
        frequencies = {frequency};
        --nameWords;
    }
    std::string antenna;
    if (!batch.names.find(joined(words, nameWords), antenna, error)) return false;
    AntPhaseTable table;
    std::memset(&table, 0, sizeof table);
    int status = ant_ReadPhaseTable(antenna.c_str(), &table);
    for (size_t i = 0; status == ANT_OK && i < frequencies.size(); ++i) {
        const int f = frequencies[i];
        if (f == 2 && !table.hasL2 && frequencies.size() > 1) continue;
        double neu[3] = {0.0, 0.0, 0.0};
        status = ant_GetPhaseNominalNEUOffsetByName(neu, antenna.c_str(), static_cast<int8_t>(f));
        if (status == ANT_OK)
            out.row({Cell::text_of(antenna), Cell::text_of(frequency_name(f)),
                     Cell::number(neu[0], 5), Cell::number(neu[1], 5), Cell::number(neu[2], 5)});
    }
    if (status != ANT_OK) {
        error = "the calibration of antenna " + quoted(antenna) + ": " + status_reason(status);
        return false;
    }
    return true;
}

struct PcvBatch {
    std::string antenna;
    AntPhaseTable table;
    std::vector<int> frequencies;
};

// "elevation azimuth [freq]".
bool pcv_request(void *state, const std::vector<std::string> &words, int line, BatchOutput &out,
                 std::string &error) {
    PcvBatch &batch = *static_cast<PcvBatch *>(state);
    double elevation = 0.0, azimuth = 0.0;
    int frequency = 0;
    if (words.size() < 2 || words.size() > 3 || !parse_double(words[0], elevation) ||
        !parse_double(words[1], azimuth) ||
        (words.size() == 3 && !parse_frequency(words[2], frequency))) {
        error = "give \"elevation azimuth [freq]\": degrees, and 1 or 2 for the frequency";
        return false;
    }
    if (batch.table.elevationStep > 0) {
        const std::string outside = direction_notice(batch.table, elevation);
        if (!outside.empty()) batch_notice(line, outside);
    }
    const std::vector<int> one = {frequency};
    for (int f : frequency ? one : batch.frequencies) {
        double correction = 0.0;
        const int status = ant_GetPhaseCorrectionByName(
            &correction, elevation, azimuth, batch.antenna.c_str(), static_cast<int8_t>(f));
        if (status != ANT_OK) {
            error = "the variation: " + status_reason(status);
            return false;
        }
        out.row({Cell::text_of(frequency_name(f)), Cell::number(elevation, 2),
                 Cell::number(azimuth, 2), Cell::number(correction, 6)});
    }
    return true;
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

int batch_pcv(Context &context, const std::string &antenna) {
    PcvBatch batch;
    batch.antenna = antenna;
    std::vector<int> asked;
    if (int status = parse_frequencies(context, asked)) return status;
    if (int status = load_calibration(antenna, batch.table)) return status;
    batch.frequencies = frequencies_to_print(context, asked, batch.table);
    BatchOutput out(context.format, {"frequency", "elevation", "azimuth", "variation"});
    return run_batch(out, pcv_request, &batch);
}
