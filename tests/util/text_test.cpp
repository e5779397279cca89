/*
 * Checks the C string helpers: trimming, quotes, key patterns, comparison, hexadecimal numbers,
 * and copying or formatting into a buffer of given size. The helpers that edit in place go through
 * Apply, which gives them a writable copy and checks the pointer they return. The other cases call
 * the helpers directly, with null, empty and overlong input among them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/text.h"

namespace {

// String literals must not be written to, so the operation works on a copy, which holds up to 63
// characters. Since the returned pointer must be the buffer itself, trimming at the front has to
// move the text down instead of returning a later address.
std::string Apply(char *(*operation)(char *), const char *text) {
    char buffer[64];
    ut_CopyText(buffer, sizeof buffer, text);
    char *result = operation(buffer);
    EXPECT_EQ(result, buffer) << "the operation returns the pointer it was given";
    return buffer;
}

TEST(TextSpace, WhiteSpaceIsBlankAndNineToThirteen) {
    // The range covers a byte passed as signed or as unsigned char: -96 and 160 both stand for
    // 0xA0 and must give the same answer.
    for (int c = -128; c < 256; ++c) {
        unsigned char u = static_cast<unsigned char>(c);
        bool space = u == ' ' || (u >= 9 && u <= 13);
        EXPECT_EQ(ut_IsSpace(c), space ? 1 : 0) << c;
    }
    EXPECT_EQ(ut_IsBlank(""), 1);
    EXPECT_EQ(ut_IsBlank("\t  "), 1);
    EXPECT_EQ(ut_IsBlank("  a "), 0);
    // A byte above 127 is a character, not white space.
    EXPECT_EQ(ut_IsBlank(" \xa0 "), 0);
}

TEST(TextTrim, TrimsInPlaceAndReturnsTheText) {
    struct Case {
        const char *text, *leading, *trailing, *both;
    } cases[] = {
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\t a b \r\n", "a b \r\n", "\t a b", "a b"},
        {"abc", "abc", "abc", "abc"},
        {"\x0b\x0cx", "x", "\x0b\x0cx", "x"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Apply(ut_TrimLeading, c.text), c.leading) << c.text;
        EXPECT_EQ(Apply(ut_TrimTrailing, c.text), c.trailing) << c.text;
        EXPECT_EQ(Apply(ut_Trim, c.text), c.both) << c.text;
    }
    EXPECT_EQ(ut_TrimLeading(nullptr), nullptr);
    EXPECT_EQ(ut_TrimTrailing(nullptr), nullptr);
}

// Quotes go only when the first and last characters are the same kind of quote and are two
// separate characters, so a lone quote stays. One call removes one pair: ""x"" becomes "x".
TEST(TextQuotes, OnePairOfMatchingQuotes) {
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"\"a\"", "a"},       {"\"", "\""},         {"\"\"", ""},           {"'abc'", "abc"},
        {"\"abc'", "\"abc'"}, {"'abc\"", "'abc\""}, {"\"\"x\"\"", "\"x\""}, {"abc", "abc"},
    };
    for (const Case &c : cases) EXPECT_EQ(Apply(ut_StripQuotes, c.text), c.expected) << c.text;
    // The group-entry readers nest the calls.
    char entry[] = "  \"ANT NAME\"  ";
    // Trimming has to come first, because the quotes are recognised only at the very ends of the
    // text.
    EXPECT_STREQ(ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(entry))), "ANT NAME");
}

// As with strcmp, 0 means a match. A star is a wildcard only at the start or end of a pattern; in
// "a*b" it is an ordinary character. A star alone needs at least one character to match.
TEST(TextMatchKey, PatternsWithoutRegardToCase) {
    struct Case {
        const char *key, *pattern;
        bool matches;
    } cases[] = {
        {"Set1", "Set*", true},
        {"SET2", "Set*", true},
        {"Settings", "Set*", true},
        {"XSet", "Set*", false},
        {"Se", "Set*", false},
        {"rinexname", "RINEXName", true},
        {"RINEXName2", "RINEXName", false},
        {"RINEX", "RINEXName", false},
        {"anything", "*", true},
        {"", "*", false},
        {"", "", true},
        {"key", "", false},
        {"MyTable", "*table", true},
        {"able", "*table", false},
        {"TableX", "*table", false},
        {"axb", "a*b", false},
        {"a*b", "a*b", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ut_MatchKey(c.key, c.pattern) == 0, c.matches) << c.key << " ~ " << c.pattern;
    }
    // Two nulls match each other, but null does not match even "*".
    EXPECT_EQ(ut_MatchKey(nullptr, nullptr), 0);
    EXPECT_NE(ut_MatchKey(nullptr, "*"), 0);
    EXPECT_NE(ut_MatchKey("key", nullptr), 0);
}

TEST(TextCompare, CaseInsensitiveBytes) {
    EXPECT_EQ(ut_HasPrefixNoCase("Default=3", "default"), 1);
    EXPECT_EQ(ut_HasPrefixNoCase("def", "default"), 0);
    EXPECT_EQ(ut_HasPrefixNoCase("anything", ""), 1);
    EXPECT_EQ(ut_CompareNoCase("ABC", "abc"), 0);
    EXPECT_LT(ut_CompareNoCase("abc", "abd"), 0);
    EXPECT_GT(ut_CompareNoCase("abcd", "ABC"), 0);
    // Only the first three characters count, so the differing x and y are not reached.
    EXPECT_EQ(ut_CompareNoCaseN("ABCx", "abcy", 3), 0);
    EXPECT_NE(ut_CompareNoCaseN("AB", "ABC", 3), 0);
    // Only A to Z fold; bytes above 127 compare as themselves.
    EXPECT_NE(ut_CompareNoCase("\xc4", "\xe4"), 0);
    EXPECT_EQ(ut_ToLower('Q'), 'q');
    // "[" directly follows "Z", so it would show a range check that goes one too far.
    EXPECT_EQ(ut_ToLower('['), '[');
}

TEST(TextHex, DigitsInUnsigned32BitArithmetic) {
    EXPECT_EQ(ut_HexToNumber("1f"), 31u);
    EXPECT_EQ(ut_HexToNumber("  \tFF"), 255u);
    EXPECT_EQ(ut_HexToNumber("123456789"), 0x23456789u);  // the first digit drops out
    // Text without a leading digit gives 0, so the result alone does not tell it from "0".
    EXPECT_EQ(ut_HexToNumber("g"), 0u);
    EXPECT_EQ(ut_HexToNumber("12g4"), 0x12u);
    EXPECT_EQ(ut_HexToNumber(""), 0u);
}

TEST(TextCopies, AlwaysTerminatedNeverOverrun) {
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    char guard[4] = {'G', 'G', 'G', 'G'};
    // The size counts the terminator, so 5 leaves room for four characters. The return value is
    // the length stored, not that of the source.
    EXPECT_EQ(ut_CopyText(buffer, 5, "abcdefgh"), 4u);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'X');
    EXPECT_EQ(ut_CopyText(buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ut_CopyText(buffer, 0, "abc"), 0u);

    ut_CopyText(buffer, sizeof buffer, "ab");
    // Five of the eight characters fit after "ab". The return value is the length of the whole
    // text, not of the part added.
    EXPECT_EQ(ut_AppendText(buffer, sizeof buffer, "cdefghij"), 7u);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(ut_AppendText(buffer, sizeof buffer, "z"), 7u);
    EXPECT_STREQ(buffer, "abcdefg");
    // A buffer without a terminator is terminated at its end, not read past it.
    std::memset(buffer, 'Y', sizeof buffer);
    EXPECT_EQ(ut_AppendText(buffer, sizeof buffer, "z"), 7u);
    EXPECT_EQ(buffer[7], '\0');
    EXPECT_EQ(std::string(guard, 4), "GGGG");
}

// The result is 0 or -1, not a length as from snprintf. A cut text is still terminated: a buffer
// of 8 keeps seven characters.
TEST(TextFormat, ReportsACut) {
    char buffer[8];
    EXPECT_EQ(ut_Format(buffer, sizeof buffer, "%d-%s", 12, "ab"), 0);
    EXPECT_STREQ(buffer, "12-ab");
    EXPECT_EQ(ut_Format(buffer, sizeof buffer, "%s", "0123456789"), -1);
    EXPECT_STREQ(buffer, "0123456");
    EXPECT_EQ(ut_Format(buffer, 0, "%s", "x"), -1);
}

}  // namespace
