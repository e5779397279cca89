// Whether a stream is a terminal: the one call of the command that the
// platforms spell differently.
#pragma once

#include <cstdio>

bool is_terminal(std::FILE *stream);
