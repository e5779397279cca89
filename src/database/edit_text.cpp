// Checks on the texts that the editing functions write.
#include "database/edit_text.h"

#include <cstring>

#include "util/text.h"

int edit_HasLineBreak(const char *text) {
    if (text == nullptr) return 0;
    return std::strpbrk(text, "\r\n") != nullptr ? 1 : 0;
}

int edit_IsSectionName(const char *name) {
    if (name == nullptr || ut_IsBlank(name)) return 0;
    if (edit_HasLineBreak(name)) return 0;
    return std::strchr(name, ']') == nullptr ? 1 : 0;
}

int edit_KeepsItsEnds(const char *text) {
    if (text == nullptr) return 1;
    size_t length = std::strlen(text);
    if (length == 0) return 1;
    if (ut_IsSpace(static_cast<unsigned char>(text[0])) ||
        ut_IsSpace(static_cast<unsigned char>(text[length - 1])))
        return 0;
    if (length >= 2 && (text[0] == '"' || text[0] == '\'') && text[length - 1] == text[0])
        return 0;
    return 1;
}

int edit_IsEntryName(const char *name) {
    if (name == nullptr || name[0] == '\0') return 0;
    if (edit_HasLineBreak(name) || std::strchr(name, ',') != nullptr) return 0;
    return edit_KeepsItsEnds(name);
}

void edit_CopyField(char *out, const char *field, size_t width) {
    size_t length = 0;
    while (length < width && field[length] != '\0') ++length;
    std::memcpy(out, field, length);
    out[length] = '\0';
}
