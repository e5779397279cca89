// Checks on the texts that the editing functions write.
#include "database/edit_text.h"

#include <cstring>

#include "util/text.h"

bool db_HasLineBreak(const char *text) {
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

bool db_IsSectionName(const char *name) {
    if (name == nullptr || ut_IsBlank(name) || db_HasLineBreak(name)) return false;
    return std::strchr(name, ']') == nullptr;
}

bool db_KeepsItsEnds(const char *text) {
    if (text == nullptr) return true;
    size_t length = std::strlen(text);
    if (length == 0) return true;
    // The cast keeps bytes above 127 from reaching ut_IsSpace as negative numbers where char is
    // signed.
    if (ut_IsSpace(static_cast<unsigned char>(text[0])) ||
        ut_IsSpace(static_cast<unsigned char>(text[length - 1])))
        return false;
    // The length test keeps a single quote character from counting as its own pair: "a" in quotes
    // fails, a lone quote or two different quotes pass.
    return !(length >= 2 && (text[0] == '"' || text[0] == '\'') && text[length - 1] == text[0]);
}

bool db_IsEntryName(const char *name) {
    if (name == nullptr || name[0] == '\0') return false;
    if (db_HasLineBreak(name) || std::strchr(name, ',') != nullptr) return false;
    return db_KeepsItsEnds(name);
}

void db_CopyField(char *out, const char *field, size_t width) {
    // The width is tested first, so a field without terminator is never read past its last
    // character.
    size_t length = 0;
    while (length < width && field[length] != '\0') ++length;
    std::memcpy(out, field, length);
    out[length] = '\0';
}
