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

// The RINEX name as the catalogue stores and indexes it: the 20 columns
// without blanks at their end (a database file does not keep them, so a radome
// of fewer than 4 characters would read back shorter than it was written).
std::string rinex_key(const RinexName &name);

// The radome as the catalogue knows it: "NONE" for none.
std::string radome_or_none(const RinexName &name);

struct RinexMatch {
    std::string antenna;    // the catalogue antenna's section name
    std::string rinexName;  // the text's RINEX name in 20 columns
    std::string serial;     // the text's serial number; empty when it gives none
    std::string lookup;     // the name that found it, as the library's index holds it
    std::string how;        // "with its serial number", "by its RINEX name[, without the
                            // serial number]", "with radome NONE"
    bool fallback = false;  // found only as the same model with radome NONE
};

// Finds the catalogue antenna of a RINEX text by the library's one rule
// (ant_FindAntennaByRinexText): the 20 columns, blank-separated words or the
// model alone, each with a serial number or not; the name with the serial
// number first, then without it, then the same model with radome NONE.
// Returns the library's status: ANT_OK, ANT_E_NO_ANTENNA (match holds the
// RINEX name and serial number read from the text), ANT_E_ARGUMENT when the
// text is no RINEX name (see rinex_text_problem).
int find_by_rinex_text(const std::string &text, RinexMatch &match);

// Why the library refused a text as no RINEX name, in words.
std::string rinex_text_problem(const std::string &text);

// The antenna of a RINEX text given on the command line (--rinex, a batch
// line): an exit status, with a usage error for a text that is no RINEX name
// and a failure when no antenna has it; a fallback to radome NONE is said on
// standard error.
int antenna_of_rinex_text(const std::string &text, std::string &antenna);
