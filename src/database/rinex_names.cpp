// The forms under which RINEX names are indexed.
#include "database/rinex_names.h"

#include <cstring>

#include "database/attributes.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const size_t kModelField = 16;  // a RINEX antenna type: 16-character model field
const size_t kRadomeField = 4;  // then the radome code

bool AllSpaceFrom(const char *text, size_t from) { return ut_IsBlank(text + from) != 0; }

}  // namespace

// The value "TRM57971.00     NONE" also yields the bare "TRM57971.00", and the value "TRM57971.00"
// also yields the 20-column NONE name, so either spelling in a file answers both lookups.
int db_RinexNameForms(const char *value, const char *serial, char forms[2][RINEX_FORM_SIZE]) {
    char name[RINEX_NAME_LENGTH + 1];
    ut_CopyText(name, sizeof name, value);
    char suffix[RINEX_SERIAL_LENGTH + 1] = "";
    if (serial != nullptr) ut_CopyText(suffix, sizeof suffix, serial);
    size_t length = std::strlen(name);

    const size_t suffixLength = std::strlen(suffix);
    std::memcpy(forms[0], name, length);
    // One more than the length, to carry the terminator; 20 + 20 + 1 characters fill
    // RINEX_FORM_SIZE exactly.
    std::memcpy(forms[0] + length, suffix, suffixLength + 1);

    char second[RINEX_NAME_LENGTH + 1];
    if (length == RINEX_NAME_LENGTH &&
        ut_CompareNoCase(name + RINEX_NAME_LENGTH - kRadomeField, "NONE") == 0) {
        // The model without its radome: the first 15 characters, trailing blanks off.
        ut_CopyText(second, kModelField, name);
        ut_TrimTrailing(second);
    } else if (length < kModelField || AllSpaceFrom(name, kModelField - 1)) {
        // The model padded (or cut) to its 16-character field, with the radome NONE.
        std::memset(second, ' ', kModelField);
        std::memcpy(second, name, length < kModelField ? length : kModelField);
        std::memcpy(second + kModelField, "NONE", kRadomeField);
        second[kModelField + kRadomeField] = '\0';
    } else {
        // A radome other than NONE, as in "TRM57971.00     SCIT", leaves the value itself as the
        // sole form.
        return 1;
    }
    const size_t secondLength = std::strlen(second);
    std::memcpy(forms[1], second, secondLength);
    std::memcpy(forms[1] + secondLength, suffix, suffixLength + 1);
    return 2;
}

void db_AntexLookupName(const char *antennaType, const char *serialNo, char *out, size_t size) {
    if (out == nullptr || size == 0) return;
    out[0] = '\0';
    char text[RINEX_NAME_LENGTH + 1];
    ut_CopyText(text, sizeof text, antennaType != nullptr ? antennaType : "");
    int n = static_cast<int>(std::strlen(text));
    // Blanking the radome reduces the name to the bare model. For a model shorter than 16
    // characters, db_RinexNameForms gives that form both for a value with radome NONE and for one
    // without a radome.
    if (n == RINEX_NAME_LENGTH && ut_CompareNoCase(text + kModelField, "NONE") == 0)
        std::memset(text + kModelField, ' ', kRadomeField);
    // Underscores that pad the model field into the radome columns.
    int s = 0;
    // In a 20-character name the search starts at index 15, the last model column. For "ABC"
    // followed by 13 underscores and NONE, s is 2 and u is 15, so indexes 3 to 15 are blanked and
    // "ABC" remains.
    for (int k = n - 5; k >= 0; --k) {
        if (text[k] != '_') {
            s = k;
            break;
        }
    }
    int u = 0;
    for (int k = n - 1; k >= 1; --k) {
        if (text[k] == '_') {
            u = k;
            break;
        }
    }
    // Does nothing unless an underscore lies after s: in "ASH700936A_M    NONE" s is 15 and u is
    // 10, so the model's own underscore stays.
    for (int k = s + 1; k <= u; ++k) text[k] = ' ';
    ut_Trim(text);
    char serial[RINEX_FORM_SIZE];
    ut_CopyText(serial, sizeof serial, serialNo != nullptr ? serialNo : "");
    ut_Trim(serial);
    ut_CopyText(out, size, text);
    ut_AppendText(out, size, serial);
}

RinexNameLines::RinexNameLines(const char *file, const char *antenna) {
    ut_CopyText(pattern_, sizeof pattern_, "RINEXName");
    context_.file = file;
    context_.section = antenna;
    // Points into this object, so a copy would refer to the other object's pattern_; copying has
    // to stay disabled.
    context_.key = pattern_;
    context_.keySize = 0;
}

int RinexNameLines::First(char *value, int valueSize) {
    return prof_FindFirstKey(&context_, value, valueSize);
}

// Continues from the state kept in context_, so First has to come before it.
int RinexNameLines::Next(char *value, int valueSize) {
    return prof_FindNextKey(&context_, value, valueSize);
}

void db_ForEachRinexForm(const char *antenna, void (*visit)(const char *form, void *context),
                         void *context) {
    const char *file = g_lib.currentDatabase;
    char serial[RINEX_SERIAL_LENGTH + 1];
    db_GetString(antenna, "SerialNumber", "", serial, sizeof serial, file);

    RinexNameLines lines(file, antenna);
    char value[RINEX_NAME_LENGTH + 1];
    char forms[2][RINEX_FORM_SIZE];
    // A refusal (-1) ends the loop just as the end of the lines (1) does, and neither is reported.
    for (int status = lines.First(value, sizeof value); status == 0;
         status = lines.Next(value, sizeof value)) {
        int count = db_RinexNameForms(value, serial, forms);
        for (int i = 0; i < count; ++i) {
            // The key enumeration is still open here and the Profile store runs one at a time, so
            // `visit` must not start another.
            if (!ut_IsBlank(forms[i])) visit(forms[i], context);
        }
    }
}

std::vector<std::string> db_CollectRinexForms(const char *antenna) {
    std::vector<std::string> result;
    db_ForEachRinexForm(
        antenna,
        [](const char *form, void *context) {
            // Copies the form, since the next line overwrites the buffer it lies in.
            static_cast<std::vector<std::string> *>(context)->emplace_back(form);
        },
        &result);
    return result;
}
