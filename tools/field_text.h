// The text of a fixed-width char field of the library's records.
#pragma once

#include <cstddef>
#include <string>

// The field's text up to its terminator, or the whole field when it has none.
template <size_t N>
std::string field_text(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string(field, length);
}
