// Text helpers: in-place operations on terminated single-byte texts that never
// allocate. White space is the blank and the characters 9 to 13.
#pragma once

#include <cstddef>
#include <cstdint>

int ut_IsSpace(int c);                                  // through unsigned char, C locale
int ut_IsBlank(const char *text);                       // 1 when only white space (or empty)
char *ut_TrimLeading(char *text);                       // null for null
char *ut_TrimTrailing(char *text);                      // null for null
char *ut_Trim(char *text);                              // both ends
char *ut_StripQuotes(char *text);                       // one pair of matching " or '
int ut_MatchKey(const char *key, const char *pattern);  // 0 = match
int ut_HasPrefixNoCase(const char *text, const char *prefix);
uint32_t ut_HexToNumber(const char *text);

// Case-insensitive comparison of bytes in the C locale.
int ut_CompareNoCase(const char *a, const char *b);
int ut_CompareNoCaseN(const char *a, const char *b, size_t n);
// Lower-casing of a byte in the C locale (through unsigned char); inline, as
// the hashes of names and keys take it for every byte.
inline int ut_ToLower(int c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

// Bounded copies: always terminate, never write more than `size` bytes.
// Return the length of the result (the text is cut to size-1 characters).
size_t ut_CopyText(char *dest, size_t size, const char *src);
size_t ut_AppendText(char *dest, size_t size, const char *src);
// snprintf that reports a cut: 0 when it fitted, -1 when the result was cut.
int ut_Format(char *dest, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
