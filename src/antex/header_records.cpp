/*
 * Converts the header lines of an antenna file between fixed columns and typed fields. Transfer
 * serves both directions: kRead scans the columns of the line the base class holds, and kWrite
 * lays the fields out in a tColumns buffer and passes it to WriteLabelled. Problems go to
 * SetError, atxBadField on reading and atxBadValue on writing; a value that cannot be written gets
 * a substitute and the line still goes out.
 */
#include "antex/header_records.h"

#include <cstring>

#include "antex/field_io.h"
#include "antex/number_format.h"

using atxio::tScanner;

using atxio::tColumns;
// ---- COMMENT ----

tAtxRecComment::tAtxRecComment() : tAntexRecord(kTypeId), text_() {}

bool tAtxRecComment::SetText(const char *text) { return atxio::CopyField(text_, kTextWidth, text); }

void tAtxRecComment::Transfer(int direction) {
    if (direction == kRead) {
        // The text is kept as it stands, blanks included.
        atxio::CopyField(text_, kTextWidth, Column(1));
    } else if (direction == kWrite) {
        tColumns columns;
        // Copied without the terminator, so the columns behind a short text keep the blanks of the
        // buffer.
        std::memcpy(columns.text, text_, std::strlen(text_));
        WriteLabelled(columns.text);
    }
}

// ---- ANTEX VERSION / SYST ----

namespace {

constexpr char kSystemLetters[] = "GREM";  // systems 1 to 4

}  // namespace

tAtxRecSOH::tAtxRecSOH() : tAntexRecord(kTypeId), versionMajor_(0), versionMinor_(0), system_(1) {}

void tAtxRecSOH::Transfer(int direction) {
    if (direction == kRead) {
        versionMajor_ = 0;
        versionMinor_ = 0;
        system_ = 0;
        // Limits the number to columns 1-8 and one decimal. It also passes a whole number without
        // a point, which the scan for '.' below then refuses.
        if (!MatchesNumberFormat(Column(1), "%8.1f")) {
            SetError(atxBadField);
            return;
        }
        tScanner scan(Column(1));
        std::uint32_t major = 0, minor = 0;
        char letter = ' ';
        // With the minor digit in column 8, skipping 12 leads to column 21, the letter's place at
        // index 20 on writing.
        if (!scan.Unsigned(8, major) || !scan.Literal('.') || !scan.Unsigned(1, minor) ||
            !scan.Skip(12) || !scan.Chars(1, &letter)) {
            SetError(atxBadField);
            return;
        }
        versionMajor_ = major;
        versionMinor_ = minor;
        // A blank counts as the first letter, system 1; 'E' at index 2 gives 3. strchr also finds
        // the terminator, so '\0' needs its own refusal or it would become system 5.
        const char *found = letter == ' ' ? kSystemLetters : std::strchr(kSystemLetters, letter);
        if (found == nullptr || letter == '\0') {
            SetError(atxBadField);  // the version stays
            return;
        }
        system_ = static_cast<std::int32_t>(found - kSystemLetters) + 1;
    } else if (direction == kWrite) {
        tColumns columns;
        if (!atxio::PutUnsigned(columns.text, 6, versionMajor_)) {
            atxio::PutUnsigned(columns.text, 6, 0);
            SetError(atxBadValue);
        }
        columns.text[6] = '.';
        // A minor version of 10 does not fit the single column and goes out as 0 with the error
        // set.
        if (!atxio::PutUnsigned(columns.text + 7, 1, versionMinor_)) {
            atxio::PutUnsigned(columns.text + 7, 1, 0);
            SetError(atxBadValue);
        }
        if (system_ >= 1 && system_ <= 4)
            columns.text[20] = kSystemLetters[system_ - 1];
        else
            SetError(atxBadValue);  // written as a blank
        WriteLabelled(columns.text);
    }
}

// ---- PCV TYPE / REFANT ----

tAtxRecRefAnt::tAtxRecRefAnt()
    : tAntexRecord(kTypeId), pcvType_(kPcvRelative), refAntType_("AOAD/M_T"), refAntSerial_() {}

bool tAtxRecRefAnt::SetRefAntType(const char *text) {
    return atxio::CopyField(refAntType_, kTextWidth, text);
}

bool tAtxRecRefAnt::SetRefAntSerial(const char *text) {
    return atxio::CopyField(refAntSerial_, kTextWidth, text);
}

void tAtxRecRefAnt::Transfer(int direction) {
    if (direction == kRead) {
        // Cleared first, so a failed scan leaves type 0 and empty texts, not those of an earlier
        // line.
        pcvType_ = 0;
        refAntType_[0] = '\0';
        refAntSerial_[0] = '\0';
        tScanner scan(Column(1));
        char letter = ' ';
        char type[kTextWidth];
        char serial[kTextWidth];
        if (!scan.Chars(1, &letter) || !scan.Skip(19) || !scan.Chars(kTextWidth, type) ||
            !scan.Chars(kTextWidth, serial)) {
            SetError(atxBadField);
            return;
        }
        // The scanned arrays have no room for a terminator, so their sizes go along.
        atxio::TakeTrimmed(type, sizeof type, refAntType_, sizeof refAntType_);
        atxio::TakeTrimmed(serial, sizeof serial, refAntSerial_, sizeof refAntSerial_);
        if (letter == 'A') {
            pcvType_ = kPcvAbsolute;
        } else {
            pcvType_ = kPcvRelative;
            if (letter != 'R') SetError(atxBadField);  // the texts stay
        }
    } else if (direction == kWrite) {
        tColumns columns;
        columns.text[0] = pcvType_ == kPcvAbsolute ? 'A' : 'R';
        // Type 0, as a failed scan leaves it, is written as 'R' and reported.
        if (pcvType_ != kPcvAbsolute && pcvType_ != kPcvRelative) SetError(atxBadValue);
        atxio::PutText(columns.text + 20, kTextWidth, refAntType_);
        atxio::PutText(columns.text + 40, kTextWidth, refAntSerial_);
        WriteLabelled(columns.text);
    }
}

// ---- END OF HEADER ----

tAtxRecEOH::tAtxRecEOH() : tAntexRecord(kTypeId) {}

void tAtxRecEOH::Transfer(int direction) {
    // The temporary buffer lives until the call returns.
    if (direction == kWrite) WriteLabelled(tColumns().text);
}
