// Writing antenna attributes.
#include "database/attribute_write.h"

#include <cstdio>
#include <cstring>

#include "database/attribute_schema.h"
#include "database/attributes.h"
#include "database/calibration_file.h"
#include "database/edit_session.h"
#include "database/edit_text.h"
#include "database/index_edit.h"
#include "database/methods.h"
#include "database/rinex_names.h"
#include "database/write_key.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const int kLongestCut = 40;

bool IsWrittenText(const AttributeSchema &row) {
    return row.write == WRITE_TEXT || row.write == WRITE_CODE || row.write == WRITE_PHASE_FILE ||
           row.write == WRITE_RINEX_NAME;
}

// One key of the antenna's section in the current database; value null deletes it.
int WriteKey(const char *antenna, const char *key, const char *value) {
    return db_WriteKey(antenna, key, value, g_lib.currentDatabase);
}

int WriteNumber(const char *antenna, const char *key, int number) {
    char text[16];
    ut_Format(text, sizeof text, "%d", number);
    return WriteKey(antenna, key, text);
}

// The new CharCode. A code that another antenna has is refused before
// anything changes, so the antenna keeps its former code in the index.
int WriteCode(const char *antenna, const char *text) {
    char present[3] = {};
    int status = db_GetAntennaAttribute(antenna, ANT_ATTR_CHAR_CODE, present);
    if (status == ANT_E_NO_ANTENNA) return ANT_E_NO_ANTENNA;
    if (status != 0) present[0] = '\0';

    char code[3];
    ut_CopyText(code, sizeof code, text);
    bool newIsBlank = ut_IsBlank(code) != 0;
    if (!newIsBlank && ktab_Lookup(g_lib.codeIndex, code, nullptr) != nullptr &&
        !db_IndexNames(g_lib.codeIndex, code, antenna))
        return ANT_E_IN_USE;

    bool formerIndexed = !ut_IsBlank(present) && db_IndexNames(g_lib.codeIndex, present, antenna);
    if (formerIndexed) db_RemoveIndexEntry(g_lib.codeIndex, present, antenna);

    bool inserted = false;
    if (!newIsBlank && ktab_Lookup(g_lib.codeIndex, code, nullptr) == nullptr) {
        if (db_InsertIndexEntry(g_lib.codeIndex, code, antenna) != 0) {
            if (formerIndexed) db_InsertIndexEntry(g_lib.codeIndex, present, antenna);
            return ANT_E_STATE;
        }
        inserted = true;
    }

    if (WriteKey(antenna, "CharCode", code) != 0) {
        if (inserted) db_RemoveIndexEntry(g_lib.codeIndex, code, antenna);
        if (formerIndexed) db_InsertIndexEntry(g_lib.codeIndex, present, antenna);
        return ANT_E_WRITE;
    }
    return 0;
}

// The calibration file last found readable within the open editing operation:
// an import names one file for hundreds of antennas, and it is opened once.
struct ReadableFile {
    uint64_t operation;  // db_OperationSerial() when it was found readable
    char path[LIB_PATH_SIZE];
};
ReadableFile s_readable;

int WritePhaseFile(const char *antenna, const char *text) {
    int status = WriteKey(antenna, g_lib.activeSetName, text);
    if (status != 0) return status;
    const uint64_t operation = db_OperationSerial();
    char path[LIB_PATH_SIZE] = "";
    if (operation != 0 && db_ResolveCalibrationPath(text, path, sizeof path) == 0 &&
        s_readable.operation == operation && std::strcmp(s_readable.path, path) == 0)
        return ANT_OK;
    FILE *file = OpenCalibrationFile(text, "r");
    if (file == nullptr) return ANT_E_CALIBRATION;
    // A folder (an empty name names the database folder) opens as a stream
    // on some systems but cannot be read.
    std::fgetc(file);
    bool unreadable = std::ferror(file) != 0;
    fclose(file);
    if (unreadable) return ANT_E_CALIBRATION;
    if (operation != 0 && path[0] != '\0') {
        s_readable.operation = operation;
        ut_CopyText(s_readable.path, sizeof s_readable.path, path);
    }
    return ANT_OK;
}

int WriteRinexMethod(const char *antenna, int16_t number) {
    if (number < 0) return WriteKey(antenna, "RINEXMethod", nullptr);
    AntMethod method;
    if (db_GetAntennaMethod(antenna, number, &method) != 0) return ANT_E_METHOD;
    return WriteNumber(antenna, "RINEXMethod", number);
}

// Removes every RINEXName line of the antenna and what the index holds for them.
int RemoveRinexNames(const char *antenna) {
    db_RemoveRinexEntries(antenna);
    RinexNameLines lines(g_lib.currentDatabase, antenna);
    int count = 0;
    for (int status = lines.First(nullptr, 0); status == 0; status = lines.Next(nullptr, 0))
        ++count;
    for (int i = 0; i < count; ++i) {
        int status = WriteKey(antenna, "RINEXName", nullptr);
        if (status != 0) return status;
    }
    return 0;
}

int WriteRinexName(const char *antenna, const char *text) {
    char name[21];
    ut_CopyText(name, sizeof name, text);
    if (ut_IsBlank(name)) return RemoveRinexNames(antenna);

    // An antenna with a serial number is indexed under the name followed by its
    // serial number, as initialisation indexes it: an individually calibrated
    // antenna does not collide with the antenna of the same type.
    char serial[RINEX_SERIAL_LENGTH + 1] = {};
    db_GetString(antenna, "SerialNumber", "", serial, sizeof serial, g_lib.currentDatabase);
    char key[RINEX_FORM_SIZE];
    ut_CopyText(key, sizeof key, name);
    ut_AppendText(key, sizeof key, serial);

    if (ktab_Lookup(g_lib.rinexIndex, key, nullptr) != nullptr)
        return db_IndexNames(g_lib.rinexIndex, key, antenna) ? ANT_OK : ANT_E_IN_USE;
    if (db_InsertIndexEntry(g_lib.rinexIndex, key, antenna) != 0) return ANT_E_STATE;
    if (prof_AppendString(antenna, "RINEXName", name, g_lib.currentDatabase) != 1) {
        UT_TRACE();
        db_RemoveIndexEntry(g_lib.rinexIndex, key, antenna);
        return ANT_E_WRITE;
    }
    return 0;
}

}  // namespace

int db_CheckAttributeValue(uint32_t attribute, const void *value) {
    if (attribute >= ANT_ATTR_COUNT || !IsWrittenText(db_AttributeSchema(attribute))) return 0;
    const AttributeSchema &row = db_AttributeSchema(attribute);
    const char *text = static_cast<const char *>(value);
    // The calibration file's name is written whole.
    if (row.write == WRITE_PHASE_FILE) return db_HasLineBreak(text) ? ANT_E_ARGUMENT : ANT_OK;
    char cut[kLongestCut + 1];
    ut_CopyText(cut, static_cast<size_t>(row.width) + 1, text);
    return db_HasLineBreak(cut) ? ANT_E_ARGUMENT : ANT_OK;
}

int db_SetAntennaAttribute(const char *antenna, uint32_t attribute, const void *value) {
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    if (attribute >= ANT_ATTR_COUNT) return ANT_E_ARGUMENT;
    const AttributeSchema &row = db_AttributeSchema(attribute);
    const char *text = static_cast<const char *>(value);
    switch (row.write) {
    case WRITE_REFUSED:
        return ANT_E_READ_ONLY;
    case WRITE_NOT_WRITABLE:
        return ANT_E_ARGUMENT;
    case WRITE_TEXT: {
        char cut[kLongestCut + 1];
        ut_CopyText(cut, static_cast<size_t>(row.width) + 1, text);
        return WriteKey(antenna, row.key, cut);
    }
    case WRITE_CODE:
        return WriteCode(antenna, text);
    case WRITE_PHASE_FILE:
        return WritePhaseFile(antenna, text);
    case WRITE_RINEX_METHOD:
        return WriteRinexMethod(antenna, *static_cast<const int16_t *>(value));
    case WRITE_RINEX_NAME:
        return WriteRinexName(antenna, text);
    case WRITE_FREQ: {
        int16_t frequency = *static_cast<const int16_t *>(value);
        if (frequency != 1 && frequency != 2) return ANT_E_ARGUMENT;
        return WriteNumber(antenna, row.key, frequency);
    }
    case WRITE_FLAG:
        return WriteKey(antenna, row.key, *static_cast<const int32_t *>(value) == 1 ? "1" : "0");
    }
    return ANT_E_ARGUMENT;
}
