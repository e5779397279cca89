/*
 * Each typed read looks its attribute up in the table first and refuses another kind, so the
 * library writes only into a buffer of the matching type and size. attribute_cell picks the read
 * by the kind in the table, and rinex_names walks the library's own first and next attributes.
 */
#include "attribute_reads.h"

#include <vector>

#include "gnssant.h"

namespace {

// The attribute when it is of the kind asked for; null otherwise.
const Attribute *of_kind(uint32_t number, int kind) {
    const Attribute *attribute = attribute_numbered(number);
    return attribute && attribute->kind == kind ? attribute : nullptr;
}

// A read of a number of the kind: value changes only on ANT_OK.
template <typename Number>
int read_value(const std::string &antenna, uint32_t attribute, int kind, Number &value) {
    if (!of_kind(attribute, kind)) return ANT_E_ARGUMENT;
    // The library writes into a local, so a failed call that touched it still leaves value as it
    // was.
    Number number = 0;
    const int status = ant_GetAntennaAttribute(antenna.c_str(), attribute, &number);
    if (status == ANT_OK) value = number;
    return status;
}

}  // namespace

int read_text(const std::string &antenna, uint32_t attribute, std::string &text) {
    text.clear();
    const Attribute *described = of_kind(attribute, ANT_KIND_TEXT);
    if (!described) return ANT_E_ARGUMENT;
    // One more than the width in the table, for the terminator: a width of 20 gives 21 characters.
    std::vector<char> buffer(static_cast<size_t>(described->width) + 1, '\0');
    const int status = ant_GetAntennaAttribute(antenna.c_str(), attribute, buffer.data());
    buffer.back() = '\0';
    if (status == ANT_OK) text = buffer.data();
    return status;
}

int read_number(const std::string &antenna, uint32_t attribute, int16_t &value) {
    return read_value(antenna, attribute, ANT_KIND_INT16, value);
}

int read_flag(const std::string &antenna, uint32_t attribute, int32_t &value) {
    return read_value(antenna, attribute, ANT_KIND_INT32, value);
}

Cell attribute_cell(const std::string &antenna, uint32_t attribute) {
    const Attribute *described = attribute_numbered(attribute);
    // A number the table does not describe ends as a missing cell, since of_kind refuses it
    // whichever read is chosen.
    const int kind = described ? described->kind : 0;
    if (kind == ANT_KIND_INT16) {
        int16_t value = 0;
        return read_number(antenna, attribute, value) == ANT_OK ? Cell::integer(value)
                                                                : Cell::missing();
    }
    if (kind == ANT_KIND_INT32) {
        int32_t value = 0;
        return read_flag(antenna, attribute, value) == ANT_OK ? Cell::flag(value != 0)
                                                              : Cell::missing();
    }
    std::string text;
    return read_text(antenna, attribute, text) == ANT_OK ? Cell::text_of(text) : Cell::missing();
}

std::vector<std::string> rinex_names(const std::string &antenna) {
    std::vector<std::string> names;
    std::string text;
    // Any status but ANT_OK ends the list, a failure as much as the last name; the cap of 1000
    // ends it if the library keeps answering.
    for (int status = read_text(antenna, ANT_ATTR_RINEX_FIRST, text);
         status == ANT_OK && names.size() < 1000;
         status = read_text(antenna, ANT_ATTR_RINEX_NEXT, text))
        names.push_back(text);
    return names;
}

void select_database_of(const std::string &antenna) {
    std::string ignored;
    read_text(antenna, ANT_ATTR_DISPLAY_NAME, ignored);
}
