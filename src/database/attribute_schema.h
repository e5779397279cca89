// The antenna attributes: for each number of gnssant.h's ANT_ATTR_ constants
// the key that holds it, the kind and width of its value, how it is read and
// how it is written. The readers (attributes.cpp), the writer
// (attribute_write.cpp) and ant_GetAttributeInfo are all built from this one
// table.
#pragma once

#include <cstdint>

#include "gnssant.h"

// How a value is read.
enum AttributeRead {
    READ_TEXT,     // the key's text, cut to the width; missing: the default
    READ_NUMBER,   // an int16_t; missing, blank or "none": ANT_E_ABSENT
    READ_FLAG,     // an int32_t, 1 for any number but 0; missing: ANT_E_ABSENT
    READ_DERIVED,  // computed by the reader (the name, files, cursors, paths)
};

// How a value is written.
enum AttributeWrite {
    WRITE_REFUSED,       // ANT_E_READ_ONLY: it identifies the antenna
    WRITE_NOT_WRITABLE,  // ANT_E_ARGUMENT: derived from others
    WRITE_TEXT,          // the text cut to the width
    WRITE_CODE,          // CharCode, with the code index
    WRITE_PHASE_FILE,    // the active set's calibration file, uncut
    WRITE_RINEX_METHOD,  // int16_t method number
    WRITE_RINEX_NAME,    // a further RINEXName, with the RINEX-name index
    WRITE_FREQ,          // int16_t, 1 or 2
    WRITE_FLAG,          // int32_t, 1 or anything else
};

struct AttributeSchema {
    const char *key;  // null: derived, or named by the active set
    int32_t kind;     // ANT_KIND_TEXT, ANT_KIND_INT16, ANT_KIND_INT32
    int width;        // characters of a text value as read (0 for numbers)
    AttributeRead read;
    AttributeWrite write;
    bool defaultIsName;  // a missing text key reads as the antenna name
};

// The row of an attribute number below ANT_ATTR_COUNT.
const AttributeSchema &db_AttributeSchema(uint32_t attribute);

// What ant_GetAttributeInfo reports of an attribute: ANT_OK, or ANT_E_ARGUMENT
// for a number of ANT_ATTR_COUNT or more (info unchanged).
int db_DescribeAttribute(uint32_t attribute, AntAttributeInfo *info);
