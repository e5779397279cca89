#include "antex_file.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "antex/antex.h"
#include "file_system.h"
#include "output.h"
#include "words.h"

namespace {

bool starts_with(const std::string &text, const char *prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool satellite_type(const std::string &type) {
    static const char *const kBlocks[] = {"BLOCK ", "GLONASS", "GALILEO",
                                          "BEIDOU", "QZSS",    "IRNSS"};
    for (const char *block : kBlocks)
        if (starts_with(type, block)) return true;
    return false;
}

// A value in whole degrees as the loader keeps it: truncated towards zero
// into 16 bits (0 for a value that is not a number).
int truncated(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    if (whole > INT16_MAX) return INT16_MAX;
    if (whole < INT16_MIN) return INT16_MIN;
    return static_cast<int>(whole);
}

// Follows one antenna entry through its lines as the loader does: RMS blocks
// are passed over whole, the first block numbered 1 and the first numbered 2
// are taken (whatever their system) and every other block is passed over, and
// once both are taken the loader reads no further.
class EntryReader {
public:
    EntryReader(AntexEntry &entry, bool rows) : entry_(entry), checkRows_(rows) {}

    // A row of values, known by its look without reading it (see read_antex_text).
    void valueRow() {
        if (!inRms_ && !(entry_.hasL1 && entry_.hasL2)) ++rows_;
    }

    void line(const tAntexRecord &ident, int number) {
        const int type = ident.GetType();
        if (type == atxIdEndOfAntenna) entry_.ended = true;
        if (inRms_) {
            if (type == atxIdEndOfRms) inRms_ = false;
            return;
        }
        if (type == atxIdStartOfRms) {
            inRms_ = true;
            return;
        }
        if (entry_.hasL1 && entry_.hasL2) return;
        switch (type) {
        case atxIdAzInfo: {
            tAtxRecAzInfo record;
            entry_.hasAzimuthStep = record.SetLineFrom(ident);
            if (!entry_.hasAzimuthStep) problem(number, "DAZI cannot be read");
            azimuthStep_ = entry_.hasAzimuthStep ? truncated(record.GetDazi()) : 0;
            break;
        }
        case atxIdElInfo: {
            // The grid in whole degrees, as the loader takes it: a step below
            // one degree is none.
            tAtxRecElInfo record;
            const bool read = record.SetLineFrom(ident);
            const int highest = read ? truncated(90.0 - record.GetZen1()) : 0;
            const int lowest = read ? truncated(90.0 - record.GetZen2()) : 0;
            const int step = read ? truncated(record.GetDzen()) : 0;
            entry_.hasZenithGrid = step > 0 && highest > lowest;
            if (!entry_.hasZenithGrid)
                problem(number, "ZEN1 / ZEN2 / DZEN is not a zenith grid");
            else
                gridRows_ = (highest - lowest) / step + 1;
            break;
        }
        case atxIdFreqInfo:
            entry_.hasFrequencyCount = read<tAtxRecFreqInfo>(ident, number, "# OF FREQUENCIES");
            break;
        case atxIdStartOfFrequency: {
            tAtxRecSOF record;
            const int read = record.SetLineFrom(ident) ? static_cast<int>(record.GetFreqNo()) : 0;
            if (!read) problem(number, "START OF FREQUENCY cannot be read");
            // A block whose number is taken already, or neither 1 nor 2, is passed over.
            frequency_ = (read == 1 && !entry_.hasL1) || (read == 2 && !entry_.hasL2) ? read : 0;
            rows_ = 0;
            azimuthRows_ = 0;
            break;
        }
        case atxIdNoAziLine:
        case atxIdAzimuthLine:
            if (checkRows_ && frequency_ && entry_.problems.empty()) row(ident, number, type);
            ++rows_;
            break;
        case atxIdEndOfFrequency:
            if (rows_ == 0 && frequency_) problem(number, "frequency block without values");
            if (rows_ > 0 && frequency_ == 1) entry_.hasL1 = true;
            if (rows_ > 0 && frequency_ == 2) entry_.hasL2 = true;
            frequency_ = 0;
            break;
        default:
            break;
        }
    }

private:
    template <class Record>
    bool read(const tAntexRecord &ident, int number, const char *what) {
        Record record;
        if (record.SetLineFrom(ident)) return true;
        problem(number, std::string(what) + " cannot be read");
        return false;
    }

    void problem(int number, const std::string &what) {
        entry_.problems.push_back("line " + std::to_string(number) + ": " + what);
    }

    // A row of values of a block the loader takes, read as the loader reads
    // it: the NOAZI row when the antenna has no azimuth step, else the azimuth
    // rows, each with a value for every zenith of the grid. The first that
    // cannot be read is a problem that says where.
    void row(const tAntexRecord &ident, int number, int type) {
        const bool noAzimuth = type == atxIdNoAziLine;
        if (noAzimuth && azimuthStep_ > 0) return;  // the azimuth rows hold the values
        const std::string where = "line " + std::to_string(number);
        if (!noAzimuth && azimuthStep_ <= 0) {
            entry_.problems.push_back(where + ": an azimuth row, but DAZI is 0");
            return;
        }
        tAtxRecIndElvCorr noAzimuthRow;
        tAtxRecAzElvCorr azimuthRow;
        tAntexRecord &record = noAzimuth ? static_cast<tAntexRecord &>(noAzimuthRow)
                                         : static_cast<tAntexRecord &>(azimuthRow);
        if (!record.SetLineFrom(ident)) {
            entry_.problems.push_back(where + ", column 1: " +
                                      (noAzimuth ? std::string("the row cannot be read")
                                                 : "the azimuth in columns 1-8 cannot be read"));
            return;
        }
        if (!noAzimuth) {
            const double expected = static_cast<double>(azimuthStep_) * azimuthRows_++;
            if (azimuthRow.GetAzimuth() != expected) {
                entry_.problems.push_back(
                    where + ", column 1: azimuth " + format_number(azimuthRow.GetAzimuth(), 1) +
                    " where the row of azimuth " + format_number(expected, 1) + " belongs");
                return;
            }
        }
        const size_t count =
            noAzimuth ? noAzimuthRow.GetValues().Size() : azimuthRow.GetValues().Size();
        if (gridRows_ <= 0 || count == static_cast<size_t>(gridRows_)) return;
        // The values stop at the first field that is no number.
        const size_t column = 9 + 8 * count;
        const std::string line = ident.GetLine();
        const std::string field =
            line.size() >= column ? trimmed(line.substr(column - 1, 8)) : std::string();
        if (count < static_cast<size_t>(gridRows_) && !field.empty())
            entry_.problems.push_back(where + ", column " + std::to_string(column) + ": \"" +
                                      field + "\" is no number of the form F8.2");
        else
            entry_.problems.push_back(where + ": the row has " + std::to_string(count) +
                                      " values; the zenith grid has " + std::to_string(gridRows_));
    }

    AntexEntry &entry_;
    bool checkRows_;       // each row of values is read as the loader reads it
    int azimuthStep_ = 0;  // DAZI, degrees
    int gridRows_ = 0;     // the zeniths of ZEN1 / ZEN2 / DZEN
    int azimuthRows_ = 0;  // azimuth rows seen in the block being taken
    int frequency_ = 0;    // the number of the block being taken; 0 outside one
    int rows_ = 0;
    bool inRms_ = false;
};

}  // namespace

std::string AntexEntry::model() const { return trimmed(type.substr(0, 16)); }

std::string AntexEntry::radome() const {
    const std::string r = type.size() > 16 ? trimmed(type.substr(16)) : "";
    return r.empty() ? "NONE" : r;
}

bool read_antex_file(const std::string &path, AntexFile &file, std::string &error,
                     AntexReading reading) {
    file = AntexFile();
    std::string text;
    if (!read_regular_file(path, text, error)) return false;
    read_antex_text(text, file, reading);
    return true;
}

// Whether a line of an antenna is a row of values (NOAZI or an azimuth in
// columns 1-8, numbers after it) rather than a labelled line: no letter stands
// where a label would (columns 61-80).
bool looks_like_value_row(const char *line, size_t length) {
    if (length < 8) return false;
    if (std::memcmp(line, "   NOAZI", 8) != 0) {
        bool digit = false;
        for (size_t i = 0; i < 8; ++i) {
            const char c = line[i];
            if (c >= '0' && c <= '9')
                digit = true;
            else if (c != ' ' && c != '.' && c != '-' && c != '+')
                return false;
        }
        if (!digit) return false;
    }
    for (size_t i = 60; i < length && i < 80; ++i) {
        const char c = line[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
    }
    return true;
}

struct AntexTextReader::State {
    AntexFile &file;
    AntexReading reading;
    tAntexRecord ident;
    std::unique_ptr<EntryReader> reader;  // the entry being read
    int number = 0;
    std::string carried;  // the start of a line whose end has not come yet

    State(AntexFile &f, AntexReading r) : file(f), reading(r) {}

    void line(const char *text, size_t length) {
        ++number;
        if (length > 0 && text[length - 1] == '\r') --length;
        if (length == 0) return;
        // Reading the blocks alone, a row of values is only counted: most of a
        // file's lines are such rows.
        if (reader && reading == AntexReading::Blocks && looks_like_value_row(text, length)) {
            reader->valueRow();
            return;
        }
        ident.SetLine(text, static_cast<unsigned>(length));
        const int type = ident.GetType();
        if (number == 1) file.isAntex = type == atxIdVersion;
        if (type == atxIdRefAnt && file.pcvType == 0) {
            tAtxRecRefAnt record;
            record.SetLineFrom(ident);
            file.pcvType = record.GetPcvType();
        } else if (type == atxIdAntenna) {
            tAtxRecAntenna record;
            record.SetLineFrom(ident);
            AntexEntry entry;
            entry.type = record.GetAntennaType();
            entry.serial = trimmed(record.GetSerialNo());
            entry.satellite = satellite_type(entry.type) ||
                              !trimmed(std::string(ident.Column(41)).substr(0, 10)).empty();
            entry.line = number;
            file.entries.push_back(entry);
            reader.reset(new EntryReader(file.entries.back(), reading == AntexReading::Rows));
        } else if (reader) {
            reader->line(ident, number);
            if (type == atxIdEndOfAntenna) reader.reset();
        }
    }
};

AntexTextReader::AntexTextReader(AntexFile &file, AntexReading reading)
    : state_(new State(file, reading)) {
    file = AntexFile();
}

AntexTextReader::~AntexTextReader() = default;

void AntexTextReader::feed(const char *data, size_t size) {
    size_t start = 0;
    while (start < size) {
        const void *found = std::memchr(data + start, '\n', size - start);
        if (found == nullptr) {
            state_->carried.append(data + start, size - start);
            return;
        }
        const size_t end = static_cast<size_t>(static_cast<const char *>(found) - data);
        if (state_->carried.empty()) {
            state_->line(data + start, end - start);
        } else {
            state_->carried.append(data + start, end - start);
            state_->line(state_->carried.data(), state_->carried.size());
            state_->carried.clear();
        }
        start = end + 1;
    }
}

void AntexTextReader::finish() {
    if (state_->carried.empty()) return;
    state_->line(state_->carried.data(), state_->carried.size());
    state_->carried.clear();
}

void read_antex_text(const std::string &text, AntexFile &file, AntexReading reading) {
    AntexTextReader reader(file, reading);
    reader.feed(text.data(), text.size());
    reader.finish();
}

std::string antex_lookup_name(const AntexEntry &entry) {
    std::string text = entry.type.substr(0, 20);
    std::string radome = text.size() == 20 ? text.substr(16) : "";
    for (char &ch : radome) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (radome == "NONE") text.replace(16, 4, "    ");
    // Underscores that pad the model field into the radome columns are blanks.
    const int n = static_cast<int>(entry.type.substr(0, 20).size());
    int s = 0, u = 0;
    for (int k = n - 5; k >= 0; --k)
        if (text[k] != '_') {
            s = k;
            break;
        }
    for (int k = n - 1; k >= 1; --k)
        if (text[k] == '_') {
            u = k;
            break;
        }
    for (int k = s + 1; k <= u; ++k) text[k] = ' ';
    return trimmed(text) + entry.serial;
}
