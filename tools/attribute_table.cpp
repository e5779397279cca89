/*
 * Asks the library for attributes 0, 1, 2 and so on until one is refused, and answers lookups by
 * number or key from that one table.
 */
#include "attribute_table.h"

#include <strings.h>

#include "field_text.h"
#include "gnssant.h"

namespace {

// More numbers than any library describes: the table stops well before.
constexpr uint32_t kMostAttributes = 1000;

std::vector<Attribute> described_attributes() {
    std::vector<Attribute> table;
    AntAttributeInfo info;
    for (uint32_t number = 0;
         number < kMostAttributes && ant_GetAttributeInfo(number, &info) == ANT_OK; ++number) {
        Attribute attribute;
        attribute.number = number;
        attribute.key = field_text(info.key);
        attribute.kind = info.kind;
        attribute.width = info.kind == ANT_KIND_TEXT ? info.width : 0;
        attribute.writeStatus = info.writeStatus;
        table.push_back(attribute);
    }
    return table;
}

}  // namespace

const std::vector<Attribute> &attribute_table() {
    // Built at the first call and not changed after it, so the pointers the lookups return stay
    // valid.
    static const std::vector<Attribute> table = described_attributes();
    return table;
}

const Attribute *attribute_numbered(uint32_t number) {
    // Entries are added from 0 without gaps, so a number is also its index; this check also covers
    // an empty table.
    const std::vector<Attribute> &table = attribute_table();
    return number < table.size() ? &table[number] : nullptr;
}

const Attribute *attribute_keyed(const std::string &key) {
    for (const Attribute &attribute : attribute_table())
        if (!attribute.key.empty() && strcasecmp(attribute.key.c_str(), key.c_str()) == 0)
            return &attribute;
    return nullptr;
}
