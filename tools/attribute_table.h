// The antenna attributes as the library describes them (ant_GetAttributeInfo):
// for each ANT_ATTR_ number its key, the kind and width of its value and how a
// write of it fares. The command keeps no table of its own, so it cannot
// disagree with the library it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Attribute {
    uint32_t number = 0;
    std::string key;      // its key in the antenna's section; "" for one derived
                          // from others or named by the active set
    int kind = 0;         // ANT_KIND_TEXT, ANT_KIND_INT16 or ANT_KIND_INT32
    int width = 0;        // characters of a text, without the terminator; 0 for a number
    int writeStatus = 0;  // ANT_OK: written; ANT_E_READ_ONLY or ANT_E_ARGUMENT: refused
};

// Every attribute, by number: 0 up to the first number the library does not
// describe. Asked of the library once.
const std::vector<Attribute> &attribute_table();

// The attribute of a number; null when the library does not describe it.
const Attribute *attribute_numbered(uint32_t number);

// The attribute a key of an antenna's section holds, without regard to case;
// null when no attribute has the key.
const Attribute *attribute_keyed(const std::string &key);
