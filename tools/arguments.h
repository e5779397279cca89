// The words of a subcommand, taken one by one.
#pragma once

#include <cstddef>
#include <string>

#include "commands.h"

// The next word of the subcommand, taken from the front; "" when none is left.
std::string take_argument(Context &context);

// 0 when the subcommand has no more than `expected` words left, else a usage
// error (2) that names the first word beyond them.
int no_more_arguments(const Context &context, size_t expected = 0);
