/*
 * Splits typed RINEX antenna names into model and radome, lays them out in fixed columns, and
 * finds the catalogue antenna that a text names. The lookup does not go through parse_rinex_name:
 * antenna_of_rinex_text hands the raw text to find_by_rinex_text, which leaves its reading to the
 * library. The RinexMatch that comes back supplies the words of the messages.
 */
#include "rinex_name.h"

#include <vector>

#include "field_text.h"
#include "gnssant.h"
#include "report.h"
#include "words.h"

namespace {

constexpr size_t kModelWidth = 16;
constexpr size_t kRadomeWidth = 4;

// Never cuts: a longer text comes back whole, so the 16 + 4 layout relies on the limits that
// parse_rinex_name enforces.
std::string padded(const std::string &text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

bool parse_rinex_name(const std::string &text, RinexName &name, std::string &problem) {
    name = RinexName();
    // The 20-column form and the blank-separated one give the same words; a
    // single word of 17 to 20 characters is a full model field and the radome.
    std::vector<std::string> list = split_words(text);
    // A word of 18 characters becomes a model of 16 and a radome of 2; one of 21 stays whole and
    // is refused below as too long a model.
    if (list.size() == 1 && list[0].size() > kModelWidth &&
        list[0].size() <= kModelWidth + kRadomeWidth)
        list = {list[0].substr(0, kModelWidth), list[0].substr(kModelWidth)};
    if (list.empty() || list[0].empty())
        problem = "the RINEX name is empty";
    else if (list.size() > 2)
        problem =
            "a RINEX name is a model and a radome, not " + std::to_string(list.size()) + " words";
    else if (list[0].size() > kModelWidth)
        problem = "the model of a RINEX name has at most 16 characters";
    else if (list.size() == 2 && list[1].size() > kRadomeWidth)
        problem = "a radome code has at most 4 characters";
    else {
        name.model = list[0];
        if (list.size() == 2) name.radome = list[1];
        return true;
    }
    return false;
}

std::string radome_or_none(const RinexName &name) {
    return name.radome.empty() ? "NONE" : name.radome;
}

std::string rinex_columns(const RinexName &name) {
    return padded(name.model, kModelWidth) + padded(radome_or_none(name), kRadomeWidth);
}

// Only blanks at the end go. "LEIAT504GG" alone keeps the 6 blanks before NONE and has 20
// characters; a model with the radome "AB" has 18.
std::string rinex_key(const RinexName &name) {
    std::string key = rinex_columns(name);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

int find_by_rinex_text(const std::string &text, RinexMatch &match) {
    match = RinexMatch();
    AntRinexMatch found;
    const int status = ant_FindAntennaByRinexText(text.c_str(), &found);
    // found is not initialised here, so its fields are read only under the two statuses that let
    // the name and serial number be used.
    if (status != ANT_OK && status != ANT_E_NO_ANTENNA) return status;
    match.rinexName = field_text(found.rinexName);
    match.serial = field_text(found.serialNumber);
    // For ANT_E_NO_ANTENNA the antenna, lookup and how fields stay empty.
    if (status != ANT_OK) return status;
    match.antenna = field_text(found.antenna);
    match.lookup = field_text(found.lookup);
    match.fallback = found.match == ANT_MATCH_RADOME_NONE;
    if (found.match == ANT_MATCH_SERIAL)
        match.how = "with its serial number";
    else if (found.match == ANT_MATCH_NAME)
        match.how = match.serial.empty() ? "by its RINEX name"
                                         : "by its RINEX name, without the serial number";
    else
        match.how = "with radome NONE";
    return ANT_OK;
}

std::string rinex_text_problem(const std::string &text) {
    const std::vector<std::string> words = split_words(text);
    if (words.empty()) return "the RINEX name is empty";
    return quoted(text) +
           " is no RINEX name: give the 20 columns of a RINEX antenna type (a model of at "
           "most 16 characters, padded, and a radome of at most 4), or MODEL [RADOME], "
           "either followed by a serial number of at most 20 characters";
}

int antenna_of_rinex_text(const std::string &text, std::string &antenna) {
    RinexMatch match;
    const int status = find_by_rinex_text(text, match);
    // Handled before the messages below, which quote a name that match does not hold in this case.
    // The caller's antenna is set only when 0 is returned.
    if (status == ANT_E_ARGUMENT) return usage_error(rinex_text_problem(text));
    const std::string serial =
        match.serial.empty() ? "" : " (with or without serial number " + quoted(match.serial) + ")";
    if (status != ANT_OK)
        return fail(status, "no antenna has the RINEX name " + quoted(match.rinexName) + serial);
    if (match.fallback)
        notice("no antenna has the RINEX name " + quoted(match.rinexName) + serial + "; using " +
               quoted(match.lookup) + " (antenna " + match.antenna +
               "), the same model with radome NONE");
    antenna = match.antenna;
    return 0;
}
