// The frequencies of the correction commands: 1 or L1 and 2 or L2 (the L1 and
// L2 of the library's interface), any frequency code of the calibration
// ("E05"), and the ionosphere-free combination of two ("IF:G01+G02").
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "gnssant.h"

struct Frequency {
    std::string selector;  // what the library's frequency functions take: "L1", "E05", "IF:G01+G02"
    std::string name;      // as the command prints it: the same
    bool l2 = false;       // L2 of the interface, which a calibration may lack
};

// The frequency of --freq, or L1 and L2 when it is not given. Returns an exit
// status: a usage error for a word that names no frequency.
int parse_frequencies(const Context &context, std::vector<Frequency> &frequencies);

// A frequency word: 1, L1, 2, L2, a code of a system letter and two digits
// (any case), or IF: and two of those joined by +.
bool parse_frequency(const std::string &text, Frequency &frequency);

// What --freq takes, for messages.
extern const char *const kFrequencyWords;

// The codes of the antenna's calibrated frequencies, in file order ("G01 E01
// ..."); empty when the calibration cannot be loaded.
std::string calibrated_frequencies(const std::string &antenna);

// The message for a frequency the library refused with `status` for the
// antenna: a frequency its calibration has no block for names the codes it
// has. Prints it and returns exit status 1.
int frequency_failure(const std::string &antenna, const Frequency &frequency, int status);
std::string frequency_problem(const std::string &antenna, const Frequency &frequency, int status);

// "L1" or "L2", for the L1/L2 interface.
const char *frequency_name(int frequency);
