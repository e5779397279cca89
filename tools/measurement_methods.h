// An antenna's measurement methods: reading them, the one a height refers to by
// default, and method numbers as the command line gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands.h"
#include "gnssant.h"

struct NumberedMethod {
    int number;
    AntMethod method;
};

// The antenna's measurement methods, 0 up to the first one not defined.
std::vector<NumberedMethod> antenna_methods(const std::string &antenna);

// Whether a method measures vertically: no radius and no slant offset.
bool is_vertical(const AntMethod &method);

// The method a height refers to when --method does not say: the antenna's RINEX
// method, else its first method, else none (-1); chosenBy says which.
int16_t default_method(const std::string &antenna, std::string &chosenBy);

// The number of --method (-1 for none). Returns an exit status: a usage error
// for anything else.
int parse_method_option(const Context &context, int16_t &number);

// A method number given as a word (0 or more). Returns an exit status: a
// usage error for anything else.
int parse_method_number(const std::string &text, int16_t &number);
