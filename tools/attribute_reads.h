// Reads of an antenna's attributes, each into a value of its kind: the sizes
// come from the library's attribute table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attribute_table.h"
#include "output.h"

// Each returns the library's status and changes the value only on ANT_OK; a
// text read leaves text empty unless it succeeds. An attribute of another kind
// than the read gives ANT_E_ARGUMENT, without asking the library.
int read_text(const std::string &antenna, uint32_t attribute, std::string &text);
int read_number(const std::string &antenna, uint32_t attribute, int16_t &value);
int read_flag(const std::string &antenna, uint32_t attribute, int32_t &value);

// The attribute's value as a cell of its kind: a text, a whole number or a
// flag; missing when it cannot be read.
Cell attribute_cell(const std::string &antenna, uint32_t attribute);

// Every RINEX name of the antenna, in file order.
std::vector<std::string> rinex_names(const std::string &antenna);

// Reads the antenna so that its database is the current one: the writing
// functions write to the current database.
void select_database_of(const std::string &antenna);
