// RINEX antenna names as users type them: the 20-column form ("LEIAT504GG      NONE"),
// the blank-separated form ("LEIAT504GG NONE") or the model alone ("LEIAT504GG"),
// and the catalogue antenna that one of them names.
#pragma once

#include <string>

struct RinexName {
    std::string model;   // at most 16 characters
    std::string radome;  // at most 4 characters; empty when none was given
};

// Reads a RINEX antenna name in any of its forms. False, with the problem in
// words, for an empty name, a model of more than 16 or a radome of more than 4
// characters, or more than two words.
bool parse_rinex_name(const std::string &text, RinexName &name, std::string &problem);

// The 16 + 4 columns of the name: the model padded to 16 characters, then the
// radome padded to 4 ("NONE" when none was given).
std::string rinex_columns(const RinexName &name);

// The radome as the catalogue knows it: "NONE" for none.
std::string radome_or_none(const RinexName &name);

struct RinexMatch {
    std::string antenna;  // the catalogue antenna's section name
    std::string lookup;   // the name that found it, as handed to the library
    std::string how;  // "with its serial number", "by its RINEX name[, without the serial number]",
                      // "with radome NONE"
    bool fallback = false;  // found only as the same model with radome NONE
};

// Finds the catalogue antenna of a RINEX name and serial number: the name with
// the serial number first (when one is given), then the name alone, then, when
// the radome is not NONE, the same model with radome NONE. Returns the
// library's status of the last lookup (ANT_OK found, ANT_E_NO_ANTENNA none of
// them is known).
int find_by_rinex_name(const RinexName &name, const std::string &serial, RinexMatch &match);
