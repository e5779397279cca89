/*
 * Walks the text of a phase table once, in two stages that share one line index: settings up to
 * the line AZ = 0, then blocks of values. Each stage returns at its first fault, worded with its
 * position where it has one; an empty string means none was found. The settings fill a Header,
 * from which the second stage works out how many values a block holds and which azimuth comes
 * last.
 */
#include "phase_table_check.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

#include "report.h"
#include "words.h"

namespace {

struct Line {
    int number;
    std::string text;
};

// Splits at line feeds, drops one carriage return before each, and numbers from 1. Text that ends
// in a line feed yields a last empty line, and empty text yields one empty line, so the result has
// at least one entry.
std::vector<Line> lines_of(const std::string &text) {
    std::vector<Line> lines;
    int number = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({++number, line});
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// The column comes in as an index from 0 and is shown counted from 1.
std::string at(const Line &line, size_t column) {
    return "line " + std::to_string(line.number) + ", column " + std::to_string(column + 1) + ": ";
}

std::string at(const Line &line) { return "line " + std::to_string(line.number) + ": "; }

// The word must be used up to its end: "5x" leaves 5 in value but returns false.
bool whole_number(const std::string &word, long &value) {
    char *end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0';
}

// Takes whatever strtod reads to the end, so an offset may be "1e3", while the values of the data
// blocks allow no exponent.
bool number(const std::string &word) {
    char *end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0';
}

// The first three flags record that a key was seen, so the caller can tell an absent setting from
// one that is 0.
struct Header {
    bool offsets = false, elevation = false, azimuth = false;
    long lowest = 0, highest = 0, step = 0, azimuthStep = 0;
    bool l2 = false;
};

// The fault of one setting line, or "".
std::string setting_fault(const Line &line, const std::string &key, const std::string &value,
                          Header &header) {
    const std::vector<std::string> words = split_words(value);
    if (strcasecmp(key.c_str(), "L1NominalOffset") == 0 ||
        strcasecmp(key.c_str(), "L2NominalOffset") == 0) {
        header.offsets = true;
        // Stays true once an L2 line was seen, in whichever order the offset lines come; it
        // doubles the values of a block.
        header.l2 = header.l2 || strcasecmp(key.c_str(), "L2NominalOffset") == 0;
        if (words.size() < 3) return at(line) + key + " needs north, east and up (millimetres)";
        // Words after the third are passed over.
        for (size_t k = 0; k < 3; ++k)
            if (!number(words[k]))
                return at(line, line.text.find(words[k])) + quoted(words[k]) + " is no number";
        return "";
    }
    if (strcasecmp(key.c_str(), "ElevationRange") == 0) {
        header.elevation = true;
        if (words.size() < 3 || !whole_number(words[0], header.lowest) ||
            !whole_number(words[1], header.highest) || !whole_number(words[2], header.step))
            return at(line) + "ElevationRange needs the lowest and highest elevation and the step";
        // The step is tested before the remainders, which would otherwise divide by zero. A range
        // of 0 to 90 passes with step 5 and fails with step 7, as 90 % 7 is 6.
        if (header.step <= 0 || header.lowest > header.highest || header.lowest < -180 ||
            header.highest > 180 || header.lowest % header.step != 0 ||
            header.highest % header.step != 0)
            return at(line) + "ElevationRange " + joined(words, 3) +
                   " is no range of multiples of a positive step within -180 to 180";
        return "";
    }
    if (strcasecmp(key.c_str(), "AzimuthStep") == 0) {
        header.azimuth = true;
        if (words.size() != 1 || !whole_number(words[0], header.azimuthStep) ||
            header.azimuthStep < 0)
            return at(line) + "AzimuthStep needs a step of 0 or more degrees";
        return "";
    }
    if (strcasecmp(key.c_str(), "AZ") == 0) {
        long azimuth = -1;
        if (words.size() != 1 || !whole_number(words[0], azimuth) || azimuth != 0)
            return at(line) + "the data begin with AZ = 0";
        return "";
    }
    return at(line, line.text.find(key)) + "unknown key " + quoted(key);
}

}  // namespace

std::string phase_table_fault(const std::string &text) {
    const std::vector<Line> lines = lines_of(text);
    Header header;
    size_t index = 0;
    bool dataFollow = false;
    // The increment still runs after the AZ line has set dataFollow, so index then stands on the
    // first line of the data.
    for (; index < lines.size() && !dataFollow; ++index) {
        const Line &line = lines[index];
        const std::string plain = trimmed(line.text);
        if (plain.empty() || plain[0] == ';') continue;
        // Byte 26 at the start of a line is the old DOS end-of-file mark: the check ends there
        // with no fault.
        if (static_cast<unsigned char>(line.text[0]) == 26) return "";
        const size_t equals = line.text.find('=');
        if (equals == std::string::npos) return at(line) + "a setting is KEY = VALUE";
        std::string value = line.text.substr(equals + 1);
        // Without a ';' find gives npos, and substr then keeps the whole value.
        value = value.substr(0, value.find(';'));
        const std::string key = trimmed(line.text.substr(0, equals));
        const std::string fault = setting_fault(line, key, value, header);
        if (!fault.empty()) return fault;
        dataFollow = strcasecmp(key.c_str(), "AZ") == 0;
    }
    if (!header.offsets) return "the file gives no L1NominalOffset";
    // Offsets alone make a complete file: with neither of the other two settings there is no table
    // to measure.
    if (!header.elevation && !header.azimuth) return "";
    if (!header.elevation || !header.azimuth)
        return "the file gives " +
               std::string(header.elevation ? "no AzimuthStep" : "no ElevationRange");
    if (!dataFollow) return "the file ends before its data (AZ = 0)";

    // Both ends are multiples of the step, so the division is exact: 0 to 90 by 5 gives 19 rows,
    // and a block of 38 values when L2 is present.
    const long rows = (header.highest - header.lowest) / header.step + 1;
    const long perBlock = rows * (header.l2 ? 2 : 1);
    // The block of azimuth 0 is already open here, because the settings loop consumed its AZ line.
    long azimuth = 0, inBlock = 0;
    const std::string blockText = "a block holds " + std::to_string(perBlock) + " values (" +
                                  std::to_string(rows) + " elevations" +
                                  (header.l2 ? ", L1 then L2)" : ")");
    for (; index < lines.size(); ++index) {
        const Line &line = lines[index];
        const std::string &t = line.text;
        for (size_t c = 0; c < t.size();) {
            const unsigned char ch = static_cast<unsigned char>(t[c]);
            if (ch == ';') break;
            if (ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f') {
                ++c;
                continue;
            }
            if (ch == 'A' || ch == 'a') {
                // Blanks are dropped so that "AZ = 5" and "AZ=5" compare alike. The copy begins at
                // the start of the line, not at c, so a value standing before AZ on the same line
                // makes the comparison fail.
                std::string compact;
                for (char k : t)
                    if (k != ' ' && k != '\t') compact += k;
                long next = -1;
                if (strncasecmp(compact.c_str(), "AZ=", 3) != 0 ||
                    (header.azimuthStep > 0 && !whole_number(compact.substr(3), next)))
                    return at(line, c) + "a block begins with AZ=AZIMUTH";
                if (header.azimuthStep == 0) return "";
                // The finished block is counted before azimuth moves on, so the message names the
                // block that is short and not the one that begins.
                if (inBlock != perBlock)
                    return at(line, c) + "the block of azimuth " + std::to_string(azimuth) +
                           " holds " + std::to_string(inBlock) + " values; " + blockText;
                if (next > azimuth + header.azimuthStep || next >= 360)
                    return at(line, c) + "azimuth " + std::to_string(next) +
                           " does not follow azimuth " + std::to_string(azimuth) + " by the step " +
                           std::to_string(header.azimuthStep);
                azimuth = next;
                inBlock = 0;
                break;
            }
            size_t end = c;
            while (end < t.size() && t[end] != ' ' && t[end] != '\t' && t[end] != ';') ++end;
            const std::string word = t.substr(c, end - c);
            bool digits = true;
            for (size_t k = 0; k < word.size(); ++k)
                digits = digits && ((word[k] >= '0' && word[k] <= '9') || word[k] == '.' ||
                                    (word[k] == '-' && k == 0));
            if (!digits || word.size() > 10)
                return at(line, c) + quoted(word) +
                       " is no value: at most 10 characters of digits, \".\" and a leading \"-\"";
            // Counting before comparing puts the fault at the first surplus value itself.
            if (++inBlock > perBlock)
                return at(line, c) + "one value too many in the block of azimuth " +
                       std::to_string(azimuth) + "; " + blockText;
            c = end;
        }
    }
    // With step 5 the last block must be that of azimuth 355. A step of 0 means a single block,
    // which has no last azimuth to reach.
    if (header.azimuthStep > 0 && azimuth != 360 - header.azimuthStep)
        return "the file ends after the block of azimuth " + std::to_string(azimuth) +
               "; the last block is that of azimuth " + std::to_string(360 - header.azimuthStep);
    // No AZ line follows the last block, so its count is tested here.
    if (inBlock != perBlock)
        return "the file ends with " + std::to_string(inBlock) +
               " values in the block of azimuth " + std::to_string(azimuth) + "; " + blockText;
    return "";
}
