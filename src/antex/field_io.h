// Reading and printing the fixed-column fields of ANTEX lines. Numbers are
// read the way scanf conversions of a width read them (white space before a
// number skipped and not counted) and printed the way printf prints them, but
// always with a point as the decimal separator, whatever locale the host
// process has set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace atxio {

bool IsWhiteSpace(char c);

// Columns 1-60 of a labelled line being written, blank-filled.
struct tColumns {
    tColumns();
    char text[60];
};

// A scanf-like cursor over a terminated text. Each conversion returns false
// when it matches nothing; the cursor then stays where it was.
class tScanner {
public:
    explicit tScanner(const char *text) : p_(text) {}

    // "%Nu": optional sign and digits; a minus sign wraps as scanf's does.
    bool Unsigned(int width, std::uint32_t &value);
    // "%Nd".
    bool Signed(int width, std::int32_t &value);
    // "%Nf": a fixed or exponent form number, read in single precision.
    bool Float(int width, float &value);
    // "%Nlf": the same, read in double precision.
    bool Double(int width, double &value);
    // "%Nc": exactly N characters, no skipping; fails at the terminator.
    bool Chars(int width, char *out);
    // "%*Nc".
    bool Skip(int width);
    // A literal character of the format.
    bool Literal(char c);

    const char *Position() const { return p_; }

private:
    void SkipWhiteSpace();
    template <class T>
    bool Number(int width, T &value);
    const char *p_;
};

// Copies the `count` characters at `src` (stopping at a terminator) into
// `dest` of `destSize` bytes with white space trimmed on both sides.
void TakeTrimmed(const char *src, std::size_t count, char *dest, std::size_t destSize);

// Copies at most `maxLength` characters of `src` (null: empty) into `dest`,
// terminated; false when the text was cut.
bool CopyField(char *dest, std::size_t maxLength, const char *src);

// Printing into `width` columns at `dest`, right-aligned and blank-filled on
// the left; nothing is terminated. False (and the columns left as they were)
// when the printed form is wider than the columns.
bool PutText(char *dest, int width, const char *text);
bool PutUnsigned(char *dest, int width, std::uint64_t value);
bool PutFixed(char *dest, int width, int precision, double value);

}  // namespace atxio
