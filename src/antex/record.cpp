#include "antex/record.h"

#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <typeinfo>

#include "antex/number_format.h"

namespace {

// Every line has at least the columns of the data and the label.
constexpr std::size_t kMinColumns = kAtxDataWidth + kAtxLabelWidth;

const char kEmptyLine[] = "";

}  // namespace

tAntexRecord::tAntexRecord() : tAntexRecord(atxIdNone) {}

// No buffer is held until the first line: an absent line reads as empty.
tAntexRecord::tAntexRecord(int type)
    : type_(type), line_(), lineLength_(0), capacity_(0), error_(atxNoError) {}

tAntexRecord::~tAntexRecord() = default;

bool tAntexRecord::IsRecordType(int id) const { return id == type_; }

void tAntexRecord::Transfer(int) {}

const char *tAntexRecord::GetLine() const { return line_ ? line_.get() : kEmptyLine; }

const char *tAntexRecord::Column(int column) const {
    if (!line_ || column < 1 || static_cast<std::size_t>(column - 1) > lineLength_)
        return kEmptyLine;
    return line_.get() + (column - 1);
}

int tAntexRecord::Identify(const char *line) {
    const std::string_view label(line + kAtxDataWidth, kAtxLabelWidth);
    int id = tAntexRecordMap::Instance().LabelToId(label);
    if (id != atxIdNone) return id;
    if (std::memcmp(line, "   NOAZI", 8) == 0) return atxIdNoAziLine;
    // An azimuth row has its azimuth in columns 1-8. The number check alone
    // lets blank columns pass when text follows, which would make any line
    // with an unknown label and nothing in columns 1-8 an azimuth row.
    bool azimuthGiven = false;
    for (int i = 0; i < 8; ++i) azimuthGiven = azimuthGiven || line[i] != ' ';
    float azimuth = 0.0f;
    bool leadingBlanks = false;
    if (azimuthGiven &&
        (ReadPlainFixed(line, 8, 1, azimuth, leadingBlanks) || MatchesNumberFormat(line, "%8.1f")))
        return atxIdAzimuthLine;
    return atxIdNone;
}

bool tAntexRecord::SetLine(const char *text, unsigned length) {
    return SetLineIdentified(text, length, kIdentify);
}

bool tAntexRecord::SetLineIdentified(const char *text, unsigned length, int knownId) {
    if (text != nullptr && length != 0) {
        std::size_t size = length;
        while (size > 0 && text[size - 1] == '\n') --size;  // a carriage return stays
        const std::size_t columns = size > kMinColumns ? size : kMinColumns;

        // A buffer that is large enough is used again. The text may be this
        // record's own line: it is moved, or copied before the old buffer goes.
        if (line_ && capacity_ >= columns + 1) {
            std::memmove(line_.get(), text, size);
        } else {
            std::unique_ptr<char[]> copy(new (std::nothrow) char[columns + 1]);
            if (!copy) {
                line_.reset();
                lineLength_ = 0;
                capacity_ = 0;
                throw atxOutOfMemory;
            }
            std::memcpy(copy.get(), text, size);
            line_ = std::move(copy);
            capacity_ = columns + 1;
        }
        std::memset(line_.get() + size, ' ', columns - size);
        line_[columns] = '\0';
        lineLength_ = columns;

        const int id = knownId != kIdentify ? knownId : Identify(line_.get());
        if (typeid(*this) == typeid(tAntexRecord))
            type_ = id;
        else if (!IsRecordType(id))
            throw atxWrongRecordType;
    }
    Transfer(kRead);
    return error_ == atxNoError;
}

bool tAntexRecord::SetLineFrom(const tAntexRecord &other) {
    std::size_t length = other.GetLineLength();
    if (length > std::numeric_limits<unsigned>::max())
        length = std::numeric_limits<unsigned>::max();
    // A plain record has identified its line already, and the copy of a
    // line identifies as the line itself.
    const bool identified = other.line_ && typeid(other) == typeid(tAntexRecord);
    return SetLineIdentified(other.GetLine(), static_cast<unsigned>(length),
                             identified ? other.type_ : kIdentify);
}

bool tAntexRecord::Format() {
    Transfer(kWrite);
    return error_ == atxNoError;
}

char *tAntexRecord::NewLine(std::size_t length) {
    line_.reset();
    lineLength_ = 0;
    capacity_ = 0;
    line_.reset(new (std::nothrow) char[length + 1]);
    if (!line_) throw atxOutOfMemory;
    std::memset(line_.get(), ' ', length);
    line_[length] = '\0';
    lineLength_ = length;
    capacity_ = length + 1;
    return line_.get();
}

void tAntexRecord::WriteLabelled(const char *columns) {
    const std::string label = tAntexRecordMap::Instance().IdToLabel(type_);
    char *line = NewLine(kMinColumns);
    std::memcpy(line, columns, kAtxDataWidth);
    std::memcpy(line + kAtxDataWidth, label.data(),
                label.size() < kAtxLabelWidth ? label.size() : kAtxLabelWidth);
}
