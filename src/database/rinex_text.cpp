// Finding an antenna from RINEX text.
#include "database/rinex_text.h"

#include <cstring>

#include "database/lookups.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const size_t kModelField = 16;
const size_t kRadomeField = 4;
const size_t kSerialLength = 20;
const size_t kNameLength = kModelField + kRadomeField;

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The cast keeps bytes from 0x80 up from comparing as negative and being refused; a tab passes
// because it separates words.
bool HasControl(const char *text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 && text[i] != '\t') return true;
    return false;
}

// The part [begin, end) of `text` without blanks at its ends.
void Trimmed(const char *text, size_t &begin, size_t &end) {
    while (begin < end && IsBlankChar(text[begin])) ++begin;
    while (end > begin && IsBlankChar(text[end - 1])) --end;
}

// An empty range passes too, which lets blank radome columns through to become NONE.
bool OneWord(const char *text, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
        if (IsBlankChar(text[i])) return false;
    return true;
}

// The words of [begin, end), at most `most`; false when there are more.
struct Word {
    size_t begin, end;
};
bool SplitWords(const char *text, size_t begin, size_t end, Word *words, int most, int &count) {
    count = 0;
    size_t i = begin;
    while (i < end) {
        while (i < end && IsBlankChar(text[i])) ++i;
        if (i == end) break;
        if (count == most) return false;
        words[count].begin = i;
        while (i < end && !IsBlankChar(text[i])) ++i;
        words[count].end = i;
        ++count;
    }
    return true;
}

// The 20 columns of a model and a radome (empty: NONE) into `name`.
void Columns(const char *text, Word model, Word radome, char name[21]) {
    // Relies on the caller's limits of 16 and 4 characters, which the copies below do not check.
    // Shorter parts keep the blanks set here as padding.
    std::memset(name, ' ', kNameLength);
    std::memcpy(name, text + model.begin, model.end - model.begin);
    if (radome.end > radome.begin)
        std::memcpy(name + kModelField, text + radome.begin, radome.end - radome.begin);
    else
        std::memcpy(name + kModelField, "NONE", kRadomeField);
    name[kNameLength] = '\0';
}

// "TRM57971.00 NONE" has exactly 16 characters and so is read as words. In "TRM57971.00 NONE
// 1441027211" the second word, at index 12, rules the columns out.
bool ColumnForm(const char *text, size_t length) {
    if (length <= kModelField || IsBlankChar(text[0])) return false;
    size_t modelEnd = 0;
    while (modelEnd < kModelField && !IsBlankChar(text[modelEnd])) ++modelEnd;
    for (size_t i = modelEnd; i < kModelField; ++i)
        if (!IsBlankChar(text[i])) return false;  // a second word inside the model field
    // With a full 16-character model a blank at index 16 means words: cut into columns,
    // "ABCDEFGHIJKLMNOP NONE" would give the radome " NON" and the serial number "E".
    return modelEnd < kModelField || !IsBlankChar(text[kModelField]);
}

bool IsNone(const char *name) { return ut_CompareNoCase(name + kModelField, "NONE") == 0; }

// The record's lookup and match change only on success; a failure empties antenna, so nothing from
// the attempt remains there.
bool LookupKey(const char *name, const char *serial, AntRinexMatch *match, int32_t kind) {
    char key[sizeof match->lookup];
    ut_CopyText(key, sizeof key, name);
    ut_AppendText(key, sizeof key, serial);
    if (db_NameByRinexName(key, match->antenna) != 0) {
        match->antenna[0] = '\0';
        return false;
    }
    ut_CopyText(match->lookup, sizeof match->lookup, key);
    match->match = kind;
    return true;
}

// Looks `name` followed by `serial` up; true with the antenna and the key in
// `match`. A radome of fewer than 4 characters leaves blanks at the end of the
// 20 columns, which a database file does not keep: the name without them is
// looked up first.
bool Lookup(const char *name, const char *serial, AntRinexMatch *match, int32_t kind) {
    // With radome "ABC" and serial number "123" the first key is "TRM57971.00     ABC123"; the
    // second keeps the blank, "TRM57971.00     ABC 123".
    char trimmed[kNameLength + 1];
    ut_CopyText(trimmed, sizeof trimmed, name);
    ut_TrimTrailing(trimmed);
    if (LookupKey(trimmed, serial, match, kind)) return true;
    return std::strcmp(trimmed, name) != 0 && LookupKey(name, serial, match, kind);
}

}  // namespace

bool db_ParseRinexText(const char *text, char rinexName[21], char serial[21]) {
    rinexName[0] = '\0';
    serial[0] = '\0';
    // Trailing white space goes before the control check, so a line passed with its line end is
    // accepted while a break inside it is refused.
    size_t length = std::strlen(text);
    while (length > 0 && ut_IsSpace(static_cast<unsigned char>(text[length - 1]))) --length;
    if (HasControl(text, length)) return false;
    Word model{0, 0}, radome{0, 0}, number{0, 0};
    if (ColumnForm(text, length)) {
        model = {0, kModelField};
        Trimmed(text, model.begin, model.end);
        radome = {kModelField, length < kNameLength ? length : kNameLength};
        Trimmed(text, radome.begin, radome.end);
        if (!OneWord(text, radome.begin, radome.end)) return false;
        // Starts at index 20, or is empty when the text ends sooner. Only its ends are trimmed, so
        // in this form a serial number may hold blanks inside.
        number = {length < kNameLength ? length : kNameLength, length};
        Trimmed(text, number.begin, number.end);
    } else {
        Word words[3];
        int count = 0;
        // An empty or blank text has no word and is refused, as is a text with a fourth word.
        if (!SplitWords(text, 0, length, words, 3, count) || count == 0) return false;
        model = words[0];
        if (count > 1) radome = words[1];
        if (count > 2) number = words[2];
    }
    // Also protects the copies that follow: rinexName and serial hold 20 characters and a
    // terminator. Both are still empty when false is returned here.
    if (model.end - model.begin > kModelField || radome.end - radome.begin > kRadomeField ||
        number.end - number.begin > kSerialLength)
        return false;
    Columns(text, model, radome, rinexName);
    std::memcpy(serial, text + number.begin, number.end - number.begin);
    serial[number.end - number.begin] = '\0';
    return true;
}

int db_ReadRinexText(const char *text, AntRinexMatch *match) {
    std::memset(match, 0, sizeof *match);
    if (db_ParseRinexText(text, match->rinexName, match->serialNumber)) return ANT_OK;
    std::memset(match, 0, sizeof *match);
    return ANT_E_ARGUMENT;
}

// With radome SCIT and serial number 123 the order is SCIT with 123, SCIT alone, NONE with 123,
// NONE alone; the first hit wins. The record must already hold a 20-column name, as
// db_ReadRinexText leaves it.
int db_FindByRinexName(AntRinexMatch *match) {
    const char *name = match->rinexName;
    const char *serial = match->serialNumber;
    if (serial[0] != '\0' && Lookup(name, serial, match, ANT_MATCH_SERIAL)) return ANT_OK;
    if (Lookup(name, "", match, ANT_MATCH_NAME)) return ANT_OK;
    if (!IsNone(name)) {
        char bare[kNameLength + 1];
        ut_CopyText(bare, sizeof bare, name);
        std::memcpy(bare + kModelField, "NONE", kRadomeField);
        if (serial[0] != '\0' && Lookup(bare, serial, match, ANT_MATCH_RADOME_NONE)) return ANT_OK;
        if (Lookup(bare, "", match, ANT_MATCH_RADOME_NONE)) return ANT_OK;
    }
    // The last failed lookup has already emptied antenna.
    match->lookup[0] = '\0';
    match->match = 0;
    return ANT_E_NO_ANTENNA;
}
