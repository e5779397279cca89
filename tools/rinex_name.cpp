#include "rinex_name.h"

#include <vector>

#include "field_text.h"
#include "gnssant.h"
#include "words.h"

namespace {

constexpr size_t kModelWidth = 16;
constexpr size_t kRadomeWidth = 4;

std::string padded(const std::string &text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

int lookup(const std::string &rinex, std::string &antenna) {
    char found[41] = {0};
    const int status = ant_GetAntennaByRinexName(rinex.c_str(), found);
    antenna = status == ANT_OK ? field_text(found) : "";
    return status;
}

}  // namespace

bool parse_rinex_name(const std::string &text, RinexName &name, std::string &problem) {
    name = RinexName();
    // The 20-column form and the blank-separated one give the same words; a
    // single word of 17 to 20 characters is a full model field and the radome.
    std::vector<std::string> list = split_words(text);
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

int find_by_rinex_name(const RinexName &name, const std::string &serial, RinexMatch &match) {
    match = RinexMatch();
    const std::string columns = rinex_columns(name);
    int status = ANT_E_NO_ANTENNA;
    if (!serial.empty()) {
        match.lookup = columns + serial;
        match.how = "with its serial number";
        if ((status = lookup(match.lookup, match.antenna)) == ANT_OK) return ANT_OK;
    }
    match.lookup = columns;
    match.how =
        serial.empty() ? "by its RINEX name" : "by its RINEX name, without the serial number";
    if ((status = lookup(match.lookup, match.antenna)) == ANT_OK) return ANT_OK;
    const std::string radome = radome_or_none(name);
    if (radome == "NONE" || radome == "none") return status;
    RinexName bare = name;
    bare.radome = "NONE";
    match.lookup = rinex_columns(bare);
    match.how = "with radome NONE";
    match.fallback = true;
    return lookup(match.lookup, match.antenna);
}
