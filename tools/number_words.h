// Numbers given as words (options, arguments, input lines): the whole word is
// the number, or it is none.
#pragma once

#include <cstdint>
#include <string>

bool parse_double(const std::string &text, double &value);
bool parse_long(const std::string &text, long &value);

// A whole number from -32768 to 32767.
bool parse_int16(const std::string &text, int16_t &value);
