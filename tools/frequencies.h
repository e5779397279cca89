// The frequencies of the correction commands: 1 (L1) and 2 (L2).
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "gnssant.h"

// The frequencies of --freq (1 or 2), or both when it is not given. Returns an
// exit status: a usage error for another word.
int parse_frequencies(const Context &context, std::vector<int> &frequencies);

// A frequency word: 1 or L1, 2 or L2.
bool parse_frequency(const std::string &text, int &frequency);

// "L1" or "L2".
const char *frequency_name(int frequency);

// The frequencies to print of those asked for: L2 is left out of both when the
// calibration has none (asked for alone, with --freq, it reads as zero).
std::vector<int> frequencies_to_print(const Context &context, const std::vector<int> &asked,
                                      const AntPhaseTable &table);
