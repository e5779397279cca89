// The antenna attribute table.
#include "database/attribute_schema.h"

#include <cstring>

#include "util/text.h"

namespace {

// Holds the fixed table that says how each antenna attribute is stored, read and written, and
// answers questions about it. The attribute number is used directly as the array index, so a row
// inserted or moved out of place would shift the meaning of the rows after it. One accessor hands
// out the raw row to the reading and writing code; the other turns a row into the public
// description, passing its write rule through a small mapping to a status code. The table is
// constant, so calls share no changing state and need no order.
constexpr int kPathWidth = 259;  // a folder and a file name, as paths are cut

// One row per attribute number, in number order.
// clang-format off
const AttributeSchema kSchema[ANT_ATTR_COUNT] = {
    // key, kind, width, read, write, whether a missing key reads as the name
    {nullptr, ANT_KIND_TEXT, 40, READ_DERIVED, WRITE_REFUSED, false},              // 0 the name
    {"Name", ANT_KIND_TEXT, 40, READ_TEXT, WRITE_TEXT, true},                       // 1
    {"Manufacturer", ANT_KIND_TEXT, 40, READ_TEXT, WRITE_TEXT, false},              // 2
    {"Class", ANT_KIND_TEXT, 20, READ_TEXT, WRITE_TEXT, false},                     // 3
    {"PartNumber", ANT_KIND_TEXT, 20, READ_TEXT, WRITE_TEXT, false},                // 4
    {"CharCode", ANT_KIND_TEXT, 2, READ_TEXT, WRITE_CODE, false},                   // 5
    {"DCID", ANT_KIND_INT16, 0, READ_NUMBER, WRITE_REFUSED, false},                 // 6
    {"Type", ANT_KIND_INT16, 0, READ_NUMBER, WRITE_REFUSED, false},                 // 7
    {nullptr, ANT_KIND_TEXT, 40, READ_DERIVED, WRITE_PHASE_FILE, false},            // 8 active set's file
    {"RINEXMethod", ANT_KIND_INT16, 0, READ_NUMBER, WRITE_RINEX_METHOD, false},     // 9
    {"RINEXName", ANT_KIND_TEXT, 20, READ_TEXT, WRITE_RINEX_NAME, false},           // 10
    {"Freq", ANT_KIND_INT16, 0, READ_NUMBER, WRITE_FREQ, false},                    // 11
    {"DCName", ANT_KIND_TEXT, 40, READ_TEXT, WRITE_TEXT, true},                     // 12
    {nullptr, ANT_KIND_TEXT, 20, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 13 RINEX-name cursor
    {nullptr, ANT_KIND_TEXT, 20, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 14
    {nullptr, ANT_KIND_TEXT, 40, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 15 file set cursor
    {nullptr, ANT_KIND_TEXT, 40, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 16
    {nullptr, ANT_KIND_TEXT, 20, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 17 model set cursor
    {nullptr, ANT_KIND_TEXT, 20, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 18
    {nullptr, ANT_KIND_TEXT, kPathWidth, READ_DERIVED, WRITE_NOT_WRITABLE, false},  // 19 its path
    {"GraphicsFile", ANT_KIND_TEXT, 40, READ_DERIVED, WRITE_NOT_WRITABLE, false},   // 20
    {nullptr, ANT_KIND_TEXT, kPathWidth, READ_DERIVED, WRITE_NOT_WRITABLE, false},  // 21 its path
    {nullptr, ANT_KIND_INT16, 0, READ_DERIVED, WRITE_NOT_WRITABLE, false},          // 22 database index
    {"SerialNumber", ANT_KIND_TEXT, 20, READ_TEXT, WRITE_TEXT, false},              // 23
    {"L5Capable", ANT_KIND_INT32, 0, READ_FLAG, WRITE_FLAG, false},                 // 24
    {"WCapable", ANT_KIND_INT32, 0, READ_FLAG, WRITE_FLAG, false},                  // 25
    {"LowVoltage", ANT_KIND_INT32, 0, READ_FLAG, WRITE_FLAG, false},                // 26
    {"IGSAntenna", ANT_KIND_TEXT, 20, READ_TEXT, WRITE_TEXT, false},                // 27
    {"IGSDome", ANT_KIND_TEXT, 4, READ_TEXT, WRITE_TEXT, false},                    // 28
    {"AddDate", ANT_KIND_TEXT, 10, READ_TEXT, WRITE_TEXT, false},                   // 29
};
// clang-format on

int WriteStatus(AttributeWrite write) {
    // These two results match what db_SetAntennaAttribute returns for the same rules, so a caller
    // can learn of a refusal without trying to write.
    switch (write) {
    case WRITE_REFUSED:
        return ANT_E_READ_ONLY;
    case WRITE_NOT_WRITABLE:
        return ANT_E_ARGUMENT;
    // A newly added rule that refuses writes needs its own case, or it would be reported here as
    // writable.
    default:
        return ANT_OK;
    }
}

}  // namespace

// The index is not checked, so callers compare the number with ANT_ATTR_COUNT first. The reference
// stays valid, as the table has static storage.
const AttributeSchema &db_AttributeSchema(uint32_t attribute) { return kSchema[attribute]; }

int db_DescribeAttribute(uint32_t attribute, AntAttributeInfo *info) {
    if (attribute >= ANT_ATTR_COUNT) return ANT_E_ARGUMENT;
    const AttributeSchema &row = kSchema[attribute];
    // Clears the bytes after the key text and any padding too, so no former content of the
    // caller's struct remains.
    std::memset(info, 0, sizeof *info);
    // A null key becomes the empty text: attribute 8 reports "" because the active set names its
    // key.
    ut_CopyText(info->key, sizeof info->key, row.key != nullptr ? row.key : "");
    info->kind = row.kind;
    info->width = row.kind == ANT_KIND_TEXT ? row.width : 0;
    // ANT_OK speaks for the attribute, not for a value: Freq reports ANT_OK, yet writing 3 to it
    // gives ANT_E_ARGUMENT.
    info->writeStatus = WriteStatus(row.write);
    info->defaultsToName = row.defaultIsName ? 1 : 0;
    return ANT_OK;
}
