// Text helpers on terminated single-byte texts. None of them allocates.
#include "util/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int ut_IsSpace(int c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u == ' ' || (u >= 9 && u <= 13)) ? 1 : 0;
}

int ut_IsBlank(const char *text) {
    if (text == nullptr) return 1;
    while (ut_IsSpace(*text)) ++text;
    return *text == '\0' ? 1 : 0;
}

char *ut_TrimLeading(char *text) {
    if (text == nullptr) return nullptr;
    const char *start = text;
    while (ut_IsSpace(*start)) ++start;
    // The two ranges overlap, hence memmove; the extra byte carries the terminator along.
    if (start != text) std::memmove(text, start, std::strlen(start) + 1);
    return text;
}

char *ut_TrimTrailing(char *text) {
    if (text == nullptr) return nullptr;
    size_t length = std::strlen(text);
    while (length > 0 && ut_IsSpace(text[length - 1])) --length;
    text[length] = '\0';
    return text;
}

// The end is trimmed first, so the move to the front has fewer bytes to shift. Null passes through
// both steps.
char *ut_Trim(char *text) { return ut_TrimLeading(ut_TrimTrailing(text)); }

char *ut_StripQuotes(char *text) {
    if (text == nullptr) return nullptr;
    size_t length = std::strlen(text);
    // The minimum of two keeps a lone quote from serving as both ends: it stays, while a pair with
    // nothing between becomes the empty text.
    if (length >= 2 && (text[0] == '"' || text[0] == '\'') && text[length - 1] == text[0]) {
        std::memmove(text, text + 1, length - 2);
        text[length - 2] = '\0';
    }
    return text;
}

int ut_CompareNoCase(const char *a, const char *b) {
    // Two nulls are equal, and null sorts before any text, even an empty one.
    if (a == nullptr || b == nullptr) return (a == b) ? 0 : (a == nullptr ? -1 : 1);
    for (;; ++a, ++b) {
        if (*a == *b) {  // the same byte needs no case folding
            if (*a == '\0') return 0;
            continue;
        }
        int ca = ut_ToLower(*a), cb = ut_ToLower(*b);
        // The sign gives the order of the lower-cased bytes: "A_" against "AB" compares 95 with 98
        // and returns -3.
        if (ca != cb) return ca - cb;
    }
}

// A text that ends early differs there from the other by its zero byte, so the loop returns before
// reading past either end. With n = 0, two non-null texts are equal.
int ut_CompareNoCaseN(const char *a, const char *b, size_t n) {
    if (a == nullptr || b == nullptr) return (a == b) ? 0 : (a == nullptr ? -1 : 1);
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) {
            if (a[i] == '\0') return 0;
            continue;
        }
        int ca = ut_ToLower(a[i]), cb = ut_ToLower(b[i]);
        if (ca != cb) return ca - cb;
    }
    return 0;
}

int ut_MatchKey(const char *key, const char *pattern) {
    if (key == nullptr) return pattern == nullptr ? 0 : 1;
    // An empty key matches an empty pattern and nothing else, so even "*" does not match it.
    if (key[0] == '\0') return (pattern != nullptr && pattern[0] == '\0') ? 0 : 1;
    if (pattern == nullptr || pattern[0] == '\0') return 1;

    size_t patternLength = std::strlen(pattern);
    if (patternLength == 1 && pattern[0] == '*') return 0;
    // The last star is tested before the first, so "*AB*" is a prefix pattern whose leading star
    // is an ordinary character.
    if (pattern[patternLength - 1] == '*') {
        // A prefix: the key begins with the text before the star.
        return ut_CompareNoCaseN(key, pattern, patternLength - 1) == 0 ? 0 : 1;
    }
    if (pattern[0] == '*') {
        // A suffix: the key ends with the text after the star.
        size_t suffixLength = patternLength - 1;
        size_t keyLength = std::strlen(key);
        // Without this check the start of the comparison would lie before the key. For "ANT1" and
        // "*T1" it is at offset 4 - 2 = 2.
        if (keyLength < suffixLength) return 1;
        return ut_CompareNoCase(key + keyLength - suffixLength, pattern + 1) == 0 ? 0 : 1;
    }
    return ut_CompareNoCase(key, pattern) == 0 ? 0 : 1;
}

int ut_HasPrefixNoCase(const char *text, const char *prefix) {
    if (prefix == nullptr) return 1;
    if (text == nullptr) return prefix[0] == '\0' ? 1 : 0;
    while (*text != '\0' && *prefix != '\0' && ut_ToLower(*text) == ut_ToLower(*prefix)) {
        ++text;
        ++prefix;
    }
    // The match counts when the whole prefix was used up, whichever condition ended the loop.
    return *prefix == '\0' ? 1 : 0;
}

uint32_t ut_HexToNumber(const char *text) {
    if (text == nullptr) return 0;
    while (ut_IsSpace(*text)) ++text;
    uint32_t value = 0;
    for (;; ++text) {
        unsigned char c = static_cast<unsigned char>(*text);
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        // "1F" gives 1 * 16 + 15 = 31. Parsing ends at the first other character, so "0x1F" gives
        // 0, and "123456789" keeps its last eight digits.
        value = value * 16u + digit;  // higher digits drop out
    }
    return value;
}

size_t ut_CopyText(char *dest, size_t size, const char *src) {
    if (dest == nullptr || size == 0) return 0;
    if (src == nullptr) src = "";
    size_t length = std::strlen(src);
    if (length > size - 1) length = size - 1;
    // memmove allows the source to overlap the destination, as when part of a text is copied
    // within its own buffer.
    std::memmove(dest, src, length);
    dest[length] = '\0';
    return length;
}

size_t ut_AppendText(char *dest, size_t size, const char *src) {
    if (dest == nullptr || size == 0) return 0;
    size_t used = 0;
    while (used < size && dest[used] != '\0') ++used;
    if (used == size) {  // not terminated within the buffer
        dest[size - 1] = '\0';
        return size - 1;
    }
    // At least one byte is left here, enough for the terminator. With size 8, appending "xyz" to
    // "abcde" leaves three bytes, stores "xy" and returns 7.
    return used + ut_CopyText(dest + used, size - used, src);
}

int ut_Format(char *dest, size_t size, const char *format, ...) {
    if (dest == nullptr || size == 0 || format == nullptr) return -1;
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(dest, size, format, args);
    va_end(args);
    if (written < 0) {
        dest[0] = '\0';
        return -1;
    }
    // vsnprintf returns the length the full text needs without its terminator, so a value equal to
    // size is already a cut. The shortened text stays in dest.
    return static_cast<size_t>(written) >= size ? -1 : 0;
}
