// Antenna and group attributes by number.
#include "database/attributes.h"

#include <cstring>
#include <optional>
#include <string>

#include "database/attribute_schema.h"
#include "database/lifecycle.h"
#include "database/rinex_names.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/path.h"
#include "util/text.h"

namespace {

const int kNumberBufferSize = 12;  // numeric keys are read with 11 characters
const int kFileNameSize = 41;      // calibration and graphics file names

// The RINEX-name cursor of attributes 13 and 14: its own copies of the file
// and the section, so that a change of the current database makes the Profile
// store refuse to continue instead of walking another file.
struct RinexCursor {
    std::string file;
    std::string section;
    std::optional<RinexNameLines> lines;  // empty until the first read
};
// Made by the first start and released by db_ReleaseAttributeCursors: a plain
// pointer, so that no static destructor runs before or after the library's
// own teardown.
RinexCursor *g_rinexCursor = nullptr;

int32_t g_fileSetCursor = 0;   // attributes 15 and 16
int32_t g_modelSetCursor = 0;  // attributes 17 and 18

const char *Current() { return g_lib.currentDatabase; }

int ReadText(const char *antenna, const char *key, const char *defaultText, char *out, int width) {
    return db_GetString(antenna, key, defaultText, out, width + 1, Current());
}

int StartRinexCursor(const char *antenna, char *out) {
    if (g_rinexCursor == nullptr) g_rinexCursor = new RinexCursor;
    RinexCursor &cursor = *g_rinexCursor;
    cursor.lines.reset();
    cursor.file = Current();
    cursor.section = antenna;
    cursor.lines.emplace(cursor.file.c_str(), cursor.section.c_str());
    return cursor.lines->First(out, RINEX_NAME_LENGTH + 1) == 0 ? ANT_OK : ANT_E_ABSENT;
}

int ContinueRinexCursor(char *out) {
    if (g_rinexCursor == nullptr || !g_rinexCursor->lines) return ANT_E_ABSENT;
    return g_rinexCursor->lines->Next(out, RINEX_NAME_LENGTH + 1) == 0 ? ANT_OK : ANT_E_ABSENT;
}

// Attributes 15 to 18: the next set, from the cursor on, for which the antenna
// names a file. Delivers the file name (wantModel false, into `out` of 41
// bytes, which keeps the last blank value when none is found) or the set's model.
int NextSetWithFile(const char *antenna, int32_t &cursor, bool wantModel, char *out) {
    char file[kFileNameSize];
    char *target = wantModel ? file : out;
    while (cursor >= 0 && cursor < g_lib.setCount && cursor < LIB_MAX_SETS) {
        const PhaseCorrSet &set = g_lib.sets[cursor];
        ReadText(antenna, set.name, "", target, 40);
        ++cursor;
        if (!ut_IsBlank(target)) {
            if (wantModel) ut_CopyText(out, 21, set.model);
            return 0;
        }
    }
    return ANT_E_ABSENT;
}

// Attributes 19 and 21: the file named by `key` as a path in the folder of the
// current database. A blank name, or a path that does not fit, gives -3 and
// the empty text.
int FileInDatabaseFolder(const char *antenna, const char *key, char *out) {
    char name[kFileNameSize];
    ReadText(antenna, key, "", name, 40);
    out[0] = '\0';
    if (ut_IsBlank(name)) return ANT_E_ABSENT;
    char folder[LIB_PATH_SIZE];
    const char *path = Current();
    size_t folderLength = static_cast<size_t>(ut_FileNamePart(path) - path);
    if (folderLength >= sizeof folder) return ANT_E_ABSENT;
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    if (ut_Format(out, LIB_PATH_SIZE, "%s%s", folder, name) != 0) {
        out[0] = '\0';
        return ANT_E_ABSENT;
    }
    return 0;
}

int ReadOrigin(const char *antenna, int16_t *out) {
    int32_t index = 0;
    if (g_lib.antennaOrigin != nullptr &&
        ktab_Lookup(g_lib.antennaOrigin, antenna, &index) != nullptr) {
        *out = static_cast<int16_t>(index);
        return 0;
    }
    *out = 0;
    return ANT_E_ABSENT;
}

}  // namespace

void db_ReleaseAttributeCursors() {
    delete g_rinexCursor;
    g_rinexCursor = nullptr;
}

void db_NumberedKey(char *out, size_t size, const char *prefix, int32_t number) {
    char digits[16];
    int count = 0;
    uint32_t rest = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10u);
        rest /= 10u;
    } while (rest != 0);
    char text[64];
    size_t length = ut_CopyText(text, sizeof text - 16, prefix);
    if (number < 0) text[length++] = '-';
    while (count > 0) text[length++] = digits[--count];
    text[length] = '\0';
    ut_CopyText(out, size, text);
}

int32_t db_AtoI(const char *text) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (ut_IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = (*p == '-');
        ++p;
    }
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

int db_GetString(const char *section, const char *key, const char *defaultText, char *out, int size,
                 const char *file) {
    if (size <= 0) return 0;
    ut_CopyText(out, static_cast<size_t>(size), defaultText);
    int length = prof_GetString(section, key, defaultText, out, size, file);
    return length > 0 ? length : static_cast<int>(std::strlen(out));
}

bool db_SectionInCurrent(const char *name) { return prof_SectionExists(name, Current()) != 0; }

const char *db_AttributeKey(uint32_t attribute) {
    if (attribute >= ANT_ATTR_COUNT) return nullptr;
    return db_AttributeSchema(attribute).key;
}

int db_ReadNumericKey(const char *section, const char *key, int16_t *number) {
    char text[kNumberBufferSize];
    db_GetString(section, key, "none", text, sizeof text, Current());
    return db_ParseNumber(text, number);
}

int db_ParseNumber(const char *text, int16_t *number) {
    if (ut_IsBlank(text) || std::strcmp(text, "none") == 0) return ANT_E_ABSENT;
    *number = static_cast<int16_t>(static_cast<uint32_t>(db_AtoI(text)) & 0xFFFFu);
    return 0;
}

int db_GetAntennaAttribute(const char *antenna, uint32_t attribute, void *value) {
    SelectAntennaDatabase(antenna);
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    return db_ReadKnownAntenna(antenna, attribute, value);
}

int db_ReadKnownAntenna(const char *antenna, uint32_t attribute, void *value) {
    if (attribute >= ANT_ATTR_COUNT) return ANT_E_ARGUMENT;

    char *text = static_cast<char *>(value);
    const AttributeSchema &row = db_AttributeSchema(attribute);
    switch (row.read) {
    case READ_TEXT:
        ReadText(antenna, row.key, row.defaultIsName ? antenna : "", text, row.width);
        return 0;
    case READ_NUMBER:
        return db_ReadNumericKey(antenna, row.key, static_cast<int16_t *>(value));
    case READ_FLAG: {
        int16_t number = 0;
        if (db_ReadNumericKey(antenna, row.key, &number) != 0) return ANT_E_ABSENT;
        *static_cast<int32_t *>(value) = number != 0 ? 1 : 0;
        return 0;
    }
    case READ_DERIVED:
        break;
    }

    switch (attribute) {
    case ANT_ATTR_NAME:
        // Names are sections of at most 40 characters: the copy is cut there.
        ut_CopyText(text, LIB_NAME_SIZE, antenna);
        return 0;
    case ANT_ATTR_PHASE_FILE:
        ReadText(antenna, g_lib.activeSetName, "", text, 40);
        return ut_IsBlank(text) ? ANT_E_ABSENT : ANT_OK;
    case ANT_ATTR_GRAPHICS_FILE:
        ReadText(antenna, "GraphicsFile", "", text, 40);
        return ut_IsBlank(text) ? ANT_E_ABSENT : ANT_OK;
    case ANT_ATTR_RINEX_FIRST:
        return StartRinexCursor(antenna, text);
    case ANT_ATTR_RINEX_NEXT:
        return ContinueRinexCursor(text);
    case ANT_ATTR_SET_FILE_FIRST:
        g_fileSetCursor = 0;
        return NextSetWithFile(antenna, g_fileSetCursor, false, text);
    case ANT_ATTR_SET_FILE_NEXT:
        return NextSetWithFile(antenna, g_fileSetCursor, false, text);
    case ANT_ATTR_SET_MODEL_FIRST:
        g_modelSetCursor = 0;
        return NextSetWithFile(antenna, g_modelSetCursor, true, text);
    case ANT_ATTR_SET_MODEL_NEXT:
        return NextSetWithFile(antenna, g_modelSetCursor, true, text);
    case ANT_ATTR_PHASE_PATH:
        return FileInDatabaseFolder(antenna, g_lib.activeSetName, text);
    case ANT_ATTR_GRAPHICS_PATH:
        return FileInDatabaseFolder(antenna, "GraphicsFile", text);
    case ANT_ATTR_ORIGIN:
        return ReadOrigin(antenna, static_cast<int16_t *>(value));
    default:
        return ANT_E_ARGUMENT;
    }
}

int db_GetGroupAttribute(const char *group, uint32_t attribute, void *value) {
    if (g_lib.state == LIB_READY) {
        int32_t index = 0;
        if (g_lib.groupOrigin == nullptr ||
            ktab_Lookup(g_lib.groupOrigin, group, &index) == nullptr || index < 0 || index > 1) {
            index = 0;
        }
        ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, g_lib.databasePath[index]);
    }
    if (!db_SectionInCurrent(group)) return ANT_E_NO_GROUP;
    switch (attribute) {
    case ANT_GROUP_ATTR_NAME:
        db_GetString(group, "Name", group, static_cast<char *>(value), LIB_NAME_SIZE, Current());
        return 0;
    case ANT_GROUP_ATTR_READ_ONLY: {
        int32_t flag = prof_GetInt(group, "ReadOnly", 0, Current());
        *static_cast<int16_t *>(value) =
            static_cast<int16_t>(static_cast<uint32_t>(flag) & 0xFFFFu);
        return 0;
    }
    default:
        return ANT_E_ARGUMENT;
    }
}
