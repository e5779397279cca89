#include "corrections/satellite_entries.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "antex/antex.h"
#include "corrections/antex_calibration.h"
#include "gnssant.h"
#include "util/text.h"

namespace {

constexpr const char kValidFromLabel[] = "VALID FROM          ";
constexpr const char kValidUntilLabel[] = "VALID UNTIL         ";
constexpr const char kEntryEndLabel[] = "END OF ANTENNA      ";

// Nadir rows an entry may have.
constexpr int kMaxRows = 128;
// The values a row line of 1023 characters can hold.
constexpr size_t kMaxRowValues = ANTEX_LINE_SIZE / 8;

constexpr char kSystemLetters[] = "GRECJSI";

bool HasLabel(const char *line, int length, const char *label) {
    return corr_AntexLineHasLabel(line, length, label);
}

char Column(const char *line, int length, int column) {
    return column < length ? line[column] : ' ';
}

// Columns [from, from + width) of the line, blanks trimmed at both ends.
void Field(const char *line, int length, int from, int width, char *out, size_t size) {
    int first = from, last = from + width;
    while (first < last && std::isspace(static_cast<unsigned char>(Column(line, length, first))))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(Column(line, length, last - 1))))
        --last;
    size_t n = 0;
    for (int k = first; k < last && n + 1 < size; ++k) out[n++] = Column(line, length, k);
    out[n] = '\0';
}

// Whether a TYPE / SERIAL NO line is a satellite's: a code in columns 21-23,
// the rest of columns 21-40 blank, an SVN in columns 41-50.
bool IsSatelliteLine(const char *line, int length) {
    const char letter = Column(line, length, 20);
    if (letter == '\0' || std::strchr(kSystemLetters, letter) == nullptr) return false;
    if (!std::isdigit(static_cast<unsigned char>(Column(line, length, 21))) ||
        !std::isdigit(static_cast<unsigned char>(Column(line, length, 22))))
        return false;
    for (int k = 23; k < 40; ++k)
        if (Column(line, length, k) != ' ') return false;
    for (int k = 40; k < 50; ++k)
        if (Column(line, length, k) != ' ') return true;
    return false;
}

void Describe(CorrSatelliteEntry &entry, const char *line, int length) {
    Field(line, length, 0, 20, entry.type, sizeof entry.type);
    Field(line, length, 20, 3, entry.code, sizeof entry.code);
    Field(line, length, 40, 10, entry.svn, sizeof entry.svn);
    Field(line, length, 50, 10, entry.cospar, sizeof entry.cospar);
}

// An integer field of columns [from, from + width): blanks, digits, blanks;
// a blank field is `blank`. False for any other.
bool IntegerField(const char *line, int length, int from, int width, int32_t &value,
                  bool blankAllowed) {
    int k = from;
    const int last = from + width;
    while (k < last && Column(line, length, k) == ' ') ++k;
    if (k == last) {
        value = 0;
        return blankAllowed;
    }
    int32_t number = 0;
    int digits = 0;
    for (; k < last && Column(line, length, k) >= '0' && Column(line, length, k) <= '9'; ++k) {
        if (++digits > 6) return false;
        number = number * 10 + (Column(line, length, k) - '0');
    }
    while (k < last && Column(line, length, k) == ' ') ++k;
    if (k != last || digits == 0) return false;
    value = number;
    return true;
}

// The seconds of a validity line, columns 31-43 (F13.7): blanks, digits, a
// point and digits, blanks; blank is 0.
bool SecondsField(const char *line, int length, double &value) {
    int k = 30;
    const int last = 43;
    while (k < last && Column(line, length, k) == ' ') ++k;
    long long mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; k < last && Column(line, length, k) != ' '; ++k) {
        const char c = Column(line, length, k);
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && digits < 15) {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            if (point) ++decimals;
        } else {
            return false;
        }
    }
    while (k < last && Column(line, length, k) == ' ') ++k;
    if (k != last || (digits == 0 && point)) return false;
    value = static_cast<double>(mantissa) / std::pow(10.0, decimals);
    return true;
}

// The epoch of a validity line (5I6, F13.7: year, month, day, hour, minute,
// second) and its modified Julian date; false when the line does not read.
bool ReadValidity(const char *line, int length, CorrEpochFields &epoch, double &mjd) {
    CorrEpochFields e;
    if (!IntegerField(line, length, 0, 6, e.year, false) ||
        !IntegerField(line, length, 6, 6, e.month, false) ||
        !IntegerField(line, length, 12, 6, e.day, false) ||
        !IntegerField(line, length, 18, 6, e.hour, true) ||
        !IntegerField(line, length, 24, 6, e.minute, true) || !SecondsField(line, length, e.second))
        return false;
    if (e.month < 1 || e.month > 12 || e.day < 1 || e.day > 31 || e.year > 9999 || e.hour > 99 ||
        e.minute > 99 || !(e.second < 100.0))
        return false;
    for (int k = 43; k < 60; ++k)
        if (Column(line, length, k) != ' ') return false;
    e.given = true;
    epoch = e;
    mjd = corr_ModifiedJulianDate(e.year, e.month, e.day, e.hour, e.minute, e.second);
    return true;
}

// The first 8 characters of a name, upper case, blanks around it dropped,
// packed; `length` receives its whole length without the blanks.
uint64_t PackName(const char *text, size_t &length) {
    const char *p = text;
    while (*p == ' ' || *p == '\t') ++p;
    size_t n = std::strlen(p);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
    length = n;
    uint64_t packed = 0;
    for (size_t k = 0; k < 8; ++k) {
        const unsigned char c =
            k < n ? static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(p[k]))) : 0;
        packed = packed << 8 | c;
    }
    return packed;
}

// Whether an entry's code (or SVN) is the name, in any case.
bool SameName(const char *field, const char *name) {
    while (*name == ' ' || *name == '\t') ++name;
    size_t n = std::strlen(name);
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t')) --n;
    if (std::strlen(field) != n) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper(static_cast<unsigned char>(field[k])) !=
            std::toupper(static_cast<unsigned char>(name[k])))
            return false;
    return true;
}

// Collects satellite entries line by line, as both the index and the scan
// from the start read them: an entry is taken at its END OF ANTENNA when its
// TYPE / SERIAL NO line named a satellite and its validity lines read.
class EntryCollector {
public:
    // The line at `lineAt`; true when it completed an entry, now in `entry`.
    explicit EntryCollector(bool keepText) : keepText_(keepText) {}

    // The line at `lineAt`, the next one at `nextAt`.
    bool Line(const char *line, int length, unsigned long long lineAt, unsigned long long nextAt) {
        // Only the labels of these lines matter, and they start with S, T, V, E.
        const char first = length > 60 ? line[60] : ' ';
        const bool labelled = first == 'S' || first == 'T' || first == 'V' || first == 'E';
        if (!labelled && (!open_ || !satellite_)) return false;
        if (labelled && HasLabel(line, length, kAntexEntryLabel)) {
            Begin(lineAt);
            return false;
        }
        if (labelled && HasLabel(line, length, kAntexAntennaLabel)) {
            if (!open_ || seenType_) Begin(lineAt);  // an entry without its start
            seenType_ = true;
            entry.start = lineAt;  // its lines are read from here
            satellite_ = IsSatelliteLine(line, length);
            readable_ = true;
            if (satellite_) {
                Describe(entry, line, length);
                Keep(line, length);
            }
            return false;
        }
        if (!open_ || !satellite_) return false;
        Keep(line, length);
        if (!labelled) return false;
        if (HasLabel(line, length, kValidFromLabel)) {
            readable_ = ReadValidity(line, length, entry.from, entry.validFrom) && readable_;
        } else if (HasLabel(line, length, kValidUntilLabel)) {
            readable_ = ReadValidity(line, length, entry.until, entry.validUntil) && readable_;
        } else if (HasLabel(line, length, kEntryEndLabel)) {
            open_ = false;
            entry.end = nextAt;
            return readable_;
        }
        return false;
    }

    CorrSatelliteEntry entry;

private:
    void Begin(unsigned long long at) {
        entry = CorrSatelliteEntry{};
        entry.validFrom = -HUGE_VAL;
        entry.validUntil = HUGE_VAL;
        entry.offset = at;
        open_ = true;
        seenType_ = false;
        satellite_ = false;
    }
    void Keep(const char *line, int length) {
        if (!keepText_) return;
        entry.text.append(line, static_cast<size_t>(length));
        entry.text += '\n';
    }

    bool keepText_;
    bool open_ = false;
    bool seenType_ = false;
    bool satellite_ = false;
    bool readable_ = false;
};

bool Holds(const CorrSatelliteEntry &entry, double epoch) {
    return entry.validFrom <= epoch && epoch <= entry.validUntil;
}

// Of two entries valid at one epoch, whether `candidate`, later in the file,
// is taken: it starts later (a satellite that took over the code, or the
// moment one entry ends and the next starts, which are one date in double
// precision when the end is 23:59:59.9999999).
bool Newer(const CorrSatelliteEntry &candidate, const CorrSatelliteEntry &taken) {
    return candidate.validFrom > taken.validFrom;
}

// The keys of the satellite's entries: those of its code (a name of three
// characters) or of its SVN, and the name's packed form.
struct NameRange {
    const CorrSatelliteKey *first = nullptr, *last = nullptr;
    bool byCode = false;
    bool whole = false;  // the name asked has no more than 8 characters
};

NameRange KeysOf(const CorrSatelliteIndex &index, const char *satellite) {
    size_t length = 0;
    const uint64_t packed = PackName(satellite, length);
    NameRange range;
    range.byCode = length == 3;
    range.whole = length <= 8;
    const std::vector<CorrSatelliteKey> &keys = range.byCode ? index.byCode : index.bySvn;
    const CorrSatelliteKey low{packed, 0, false};
    const CorrSatelliteKey *begin = keys.data(), *end = keys.data() + keys.size();
    range.first = std::lower_bound(begin, end, low);
    range.last = range.first;
    while (range.last != end && range.last->name == packed) ++range.last;
    return range;
}

// Calls `visit(entry number)` for each entry of the satellite, in file order.
template <class Visit>
void ForEachEntry(const CorrSatelliteIndex &index, const char *satellite, Visit &&visit) {
    const NameRange range = KeysOf(index, satellite);
    for (const CorrSatelliteKey *key = range.first; key != range.last; ++key) {
        // Two names of 8 characters at most are the same when their packed
        // forms are; longer ones are compared in full.
        const bool same = range.whole && key->whole
                              ? true
                              : SameName(range.byCode ? index.entries[key->entry].code
                                                      : index.entries[key->entry].svn,
                                         satellite);
        if (same && !visit(key->entry)) return;
    }
}

// Reads one entry's lines into its blocks.
class EntryReader {
public:
    explicit EntryReader(CorrSatelliteEntry &entry) : entry_(entry) {}

    // Reads the entry's lines, the `size` bytes at `text`.
    bool Read(const char *text, size_t size) {
        CalibrationStream stream(text, size, 0);
        char buffer[ANTEX_LINE_SIZE];
        int length = 0;
        const char *line;
        while (!stop_ && (line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
            if (length == 0) continue;
            Padded(line, static_cast<size_t>(length));
            const int type = tAntexRecord::IdentifyLine(row_);
            if (inRms_) {
                if (type == atxIdEndOfRms || HasLabel(row_, 80, "END OF FREQ RMS     "))
                    inRms_ = false;
                continue;
            }
            if (HasLabel(row_, 80, "START OF FREQ RMS   ")) {
                inRms_ = true;
                continue;
            }
            Handle(type, line, length);
        }
        return gridRead_ && !entry_.blocks.empty();
    }

private:
    void Padded(const char *line, size_t size) {
        const size_t columns = size > 80 ? size : 80;
        std::memcpy(row_, line, size);
        std::memset(row_ + size, ' ', columns - size);
        row_[columns] = '\0';
        padded_ = columns;
    }

    void Handle(int type, const char *line, int length) {
        ident_.SetLine(line, static_cast<unsigned>(length));
        switch (ident_.GetType() != atxIdNone ? ident_.GetType() : type) {
        case atxIdAzInfo: {
            tAtxRecAzInfo record;
            // One DAZI, before the grid: the blocks read are of its shape.
            if (azimuthRead_ || !record.SetLineFrom(ident_) || !(record.GetDazi() >= 0.0) ||
                record.GetDazi() > 360.0) {
                stop_ = true;
                return;
            }
            entry_.azimuthStep = record.GetDazi();
            if (entry_.azimuthStep > 0.0) {
                const double columns = 360.0 / entry_.azimuthStep;
                if (columns != std::floor(columns) || columns > kMaxRowValues) {
                    stop_ = true;
                    return;
                }
                entry_.columns = static_cast<int>(columns) + 1;
            }
            azimuthRead_ = true;
            break;
        }
        case atxIdElInfo: {
            tAtxRecElInfo record;
            if (!azimuthRead_ || gridRead_ || !record.SetLineFrom(ident_)) {
                stop_ = true;
                return;
            }
            const double step = record.GetDzen();
            const double span = record.GetZen2() - record.GetZen1();
            const double rows = step > 0.0 ? span / step : -1.0;
            if (!(rows >= 1.0) || rows > kMaxRows - 1 ||
                std::fabs(rows - std::round(rows)) > 1e-6) {
                stop_ = true;
                return;
            }
            entry_.nadirMin = record.GetZen1();
            entry_.nadirMax = record.GetZen2();
            entry_.nadirStep = step;
            entry_.rows = static_cast<int>(std::round(rows)) + 1;
            gridRead_ = true;
            break;
        }
        case atxIdStartOfFrequency: {
            tAtxRecSOF record;
            inBlock_ = false;
            if (!gridRead_ || !record.SetLineFrom(ident_)) return;
            const int32_t system = record.GetSystem();
            const uint32_t number = record.GetFreqNo();
            if (system < 1 || system > 7 || number > 99) return;
            block_ = CorrSatelliteBlock{};
            block_.code[0] = kSystemLetters[system - 1];
            block_.code[1] = static_cast<char>('0' + number / 10);
            block_.code[2] = static_cast<char>('0' + number % 10);
            block_.code[3] = '\0';
            block_.listed = corr_FrequencyCodeOf(block_.code[0], number);
            for (const CorrSatelliteBlock &known : entry_.blocks)
                if (std::strcmp(known.code, block_.code) == 0) return;  // the first one counts
            inBlock_ = true;
            offsetsRead_ = false;
            columnsRead_ = 0;
            break;
        }
        case atxIdNominalNEU:
        case atxIdNorthEastUpLine: {
            if (!inBlock_) return;
            tAtxRecNominalNEU record;
            if (!record.SetLineFrom(ident_)) {
                inBlock_ = false;
                return;
            }
            block_.offset[0] = record.GetNorth();
            block_.offset[1] = record.GetEast();
            block_.offset[2] = record.GetUp();
            offsetsRead_ = true;
            break;
        }
        case atxIdIndElvCorr:
        case atxIdNoAziLine:
            if (inBlock_ && !(offsetsRead_ && block_.noazi.empty() && Values(block_.noazi)))
                inBlock_ = false;
            break;
        case atxIdAzElvCorr:
        case atxIdAzimuthLine:
            if (inBlock_ && !AzimuthRow()) inBlock_ = false;
            break;
        case atxIdEndOfFrequency:
            if (inBlock_ && !block_.noazi.empty() &&
                (entry_.azimuthStep == 0.0 || columnsRead_ == entry_.columns))
                entry_.blocks.push_back(block_);
            inBlock_ = false;
            break;
        default:
            break;
        }
    }

    // The row's values into `out`, in double precision: the 8-column fields
    // from column 9 up to the first blank one. False unless each is a number
    // and there is one for each nadir row.
    bool Values(std::vector<double> &out) {
        std::vector<double> values;
        for (size_t at = 8; at + 8 <= padded_; at += 8) {
            double value = 0.0;
            const int read = ReadField(row_ + at, value);
            if (read < 0) return false;
            if (read == 0) break;
            values.push_back(value);
        }
        if (values.size() != static_cast<size_t>(entry_.rows)) return false;
        out.swap(values);
        return true;
    }

    // One field of 8 columns: blanks, a sign, digits, a point and digits,
    // blanks. 1 with its value (the double nearest to the decimal), 0 for a
    // blank field, -1 for any other.
    static int ReadField(const char *field, double &value) {
        int k = 0;
        while (k < 8 && field[k] == ' ') ++k;
        if (k == 8) return 0;
        bool negative = false;
        if (field[k] == '-' || field[k] == '+') negative = field[k++] == '-';
        long long mantissa = 0;
        int digits = 0, decimals = 0;
        bool point = false;
        for (; k < 8 && field[k] != ' '; ++k) {
            const char c = field[k];
            if (c == '.' && !point) {
                point = true;
            } else if (c >= '0' && c <= '9') {
                mantissa = mantissa * 10 + (c - '0');
                ++digits;
                if (point) ++decimals;
            } else {
                return -1;
            }
        }
        while (k < 8 && field[k] == ' ') ++k;
        if (k != 8 || digits == 0) return -1;
        static const double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 1e4, 1e5, 1e6, 1e7, 1e8};
        value = static_cast<double>(mantissa) / kPowers[decimals];
        if (negative) value = -value;
        return 1;
    }

    bool AzimuthRow() {
        if (entry_.azimuthStep == 0.0 || !offsetsRead_ || block_.noazi.empty()) return false;
        float azimuth = 0.0f;
        std::vector<double> column;
        if (!atxrow::ReadAzimuth(row_, padded_, azimuth) || columnsRead_ >= entry_.columns ||
            static_cast<double>(azimuth) != entry_.azimuthStep * columnsRead_ || !Values(column))
            return false;
        if (block_.grid.empty())
            block_.grid.assign(
                static_cast<size_t>(entry_.rows) * static_cast<size_t>(entry_.columns), 0.0);
        for (int i = 0; i < entry_.rows; ++i)
            block_.grid[static_cast<size_t>(i * entry_.columns + columnsRead_)] =
                column[static_cast<size_t>(i)];
        ++columnsRead_;
        return true;
    }

    CorrSatelliteEntry &entry_;
    tAntexRecord ident_;
    CorrSatelliteBlock block_{};
    bool stop_ = false;
    bool inRms_ = false;
    bool azimuthRead_ = false;
    bool gridRead_ = false;
    bool inBlock_ = false;
    bool offsetsRead_ = false;
    int columnsRead_ = 0;
    char row_[ANTEX_LINE_SIZE + 80];
    size_t padded_ = 0;
};

// Linear weights of `value` between the nodes of a grid of `count` nodes
// from `origin` by `step`: the lower node and the weight of the next.
void Bracket(double value, double origin, double step, int count, int &node, double &weight) {
    double x = (value - origin) / step;
    if (!(x > 0.0)) x = 0.0;
    if (x > count - 1) x = count - 1;
    node = static_cast<int>(x);
    if (node > count - 2) node = count - 2;
    if (node < 0) node = 0;
    weight = count > 1 ? x - node : 0.0;
}

}  // namespace

double corr_ModifiedJulianDate(int year, int month, int day, int hour, int minute, double second) {
    // Days from the civil calendar (proleptic Gregorian), 1970-01-01 as 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;
    return static_cast<double>(days) + 40587.0 + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void corr_EpochText(const CorrEpochFields &epoch, char *text) {
    text[0] = '\0';
    if (!epoch.given) return;
    ut_Format(text, CORR_EPOCH_TEXT_SIZE, "%04d-%02d-%02dT%02d:%02d:%010.7f", epoch.year,
              epoch.month, epoch.day, epoch.hour, epoch.minute, epoch.second);
}

std::unique_ptr<CorrSatelliteIndex> corr_IndexSatellites(CalibrationStream &stream,
                                                         const char *bytes, size_t size) {
    auto index = std::make_unique<CorrSatelliteIndex>();
    index->bytes = bytes;
    index->size = bytes != nullptr ? size : 0;
    EntryCollector collector(bytes == nullptr);
    char buffer[ANTEX_LINE_SIZE];
    int length = 0;
    const char *line;
    unsigned long long at = stream.Position();
    while ((line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
        const unsigned long long lineAt = at;
        at = stream.Position();
        if (!collector.Line(line, length, lineAt, at)) continue;
        const unsigned number = static_cast<unsigned>(index->entries.size());
        index->entries.push_back(std::move(collector.entry));
        const CorrSatelliteEntry &entry = index->entries.back();
        size_t nameLength = 0;
        const uint64_t code = PackName(entry.code, nameLength);
        index->byCode.push_back({code, number, nameLength <= 8});
        const uint64_t svn = PackName(entry.svn, nameLength);
        index->bySvn.push_back({svn, number, nameLength <= 8});
    }
    std::sort(index->byCode.begin(), index->byCode.end());
    std::sort(index->bySvn.begin(), index->bySvn.end());
    return index;
}

size_t corr_SatelliteEntryCount(const CorrSatelliteIndex &index, const char *satellite) {
    size_t count = 0;
    ForEachEntry(index, satellite, [&](unsigned) { return ++count, true; });
    return count;
}

long corr_SatelliteEntryNumber(const CorrSatelliteIndex &index, const char *satellite, size_t n) {
    long found = -1;
    size_t k = 0;
    ForEachEntry(index, satellite, [&](unsigned number) {
        if (k++ != n) return true;
        found = static_cast<long>(number);
        return false;
    });
    return found;
}

bool corr_ReadSatelliteEntry(CorrSatelliteEntry &entry, const CorrSatelliteIndex *index) {
    if (entry.read != 0) return entry.read > 0;
    entry.blocks.clear();
    const bool fromBytes = index != nullptr && index->bytes != nullptr && entry.text.empty();
    if (fromBytes && (entry.end > index->size || entry.start > entry.end)) {
        entry.read = -1;
        return false;
    }
    const bool read = fromBytes
                          ? EntryReader(entry).Read(index->bytes + entry.start,
                                                    static_cast<size_t>(entry.end - entry.start))
                          : EntryReader(entry).Read(entry.text.data(), entry.text.size());
    if (!read) entry.blocks.clear();
    entry.read = read ? 1 : -1;
    std::string().swap(entry.text);
    return read;
}

int corr_FindSatellite(CorrSatelliteIndex &index, const char *satellite, double epoch,
                       const CorrSatelliteEntry **entry) {
    *entry = nullptr;
    bool known = false;
    CorrSatelliteEntry *taken = nullptr;
    ForEachEntry(index, satellite, [&](unsigned number) {
        known = true;
        CorrSatelliteEntry &candidate = index.entries[number];
        if (Holds(candidate, epoch) && (taken == nullptr || Newer(candidate, *taken)))
            taken = &candidate;
        return true;
    });
    if (!known) return ANT_E_NO_ANTENNA;
    if (taken == nullptr) return ANT_E_NOT_VALID;
    if (!corr_ReadSatelliteEntry(*taken, &index)) return ANT_E_CALIBRATION;
    *entry = taken;
    return ANT_OK;
}

int corr_ScanForSatellite(CalibrationStream &stream, const char *satellite, double epoch,
                          CorrSatelliteEntry *found) {
    size_t length = 0;
    PackName(satellite, length);
    const bool byCode = length == 3;
    EntryCollector collector(true);
    char buffer[ANTEX_LINE_SIZE];
    int lineLength = 0;
    const char *line;
    bool known = false, taken = false;
    unsigned long long at = stream.Position();
    while ((line = stream.ReadLineView(buffer, sizeof buffer, lineLength)) != nullptr) {
        const unsigned long long lineAt = at;
        at = stream.Position();
        if (!collector.Line(line, lineLength, lineAt, at)) continue;
        CorrSatelliteEntry &entry = collector.entry;
        if (!SameName(byCode ? entry.code : entry.svn, satellite)) continue;
        known = true;
        if (!Holds(entry, epoch) || (taken && !Newer(entry, *found))) continue;
        *found = std::move(entry);
        taken = true;
    }
    if (taken) return corr_ReadSatelliteEntry(*found) ? ANT_OK : ANT_E_CALIBRATION;
    return known ? ANT_E_NOT_VALID : ANT_E_NO_ANTENNA;
}

const CorrSatelliteBlock *corr_SatelliteBlock(const CorrSatelliteEntry &entry,
                                              const CorrSignal &signal) {
    if (signal.kind == CorrSignal::Code) {
        for (const CorrSatelliteBlock &block : entry.blocks)
            if (block.listed == signal.code) return &block;
        return nullptr;
    }
    const char digit = signal.kind == CorrSignal::L1 ? '1' : '2';
    for (const CorrSatelliteBlock &block : entry.blocks)
        if (block.code[0] == 'G' && block.code[1] == '0' && block.code[2] == digit) return &block;
    for (const CorrSatelliteBlock &block : entry.blocks)
        if (block.code[1] == '0' && block.code[2] == digit) return &block;
    return nullptr;
}

double corr_SatelliteVariation(const CorrSatelliteEntry &entry, const CorrSatelliteBlock &block,
                               double nadir, double azimuth) {
    int i = 0;
    double u = 0.0;
    Bracket(nadir, entry.nadirMin, entry.nadirStep, entry.rows, i, u);
    const size_t row = static_cast<size_t>(i);
    if (block.grid.empty() || entry.columns < 2) {
        const double low = block.noazi[row];
        const double high = entry.rows > 1 ? block.noazi[row + 1] : low;
        return low + u * (high - low);
    }
    double a = std::fmod(azimuth, 360.0);
    if (a < 0.0) a += 360.0;
    int j = 0;
    double v = 0.0;
    Bracket(a, 0.0, entry.azimuthStep, entry.columns, j, v);
    const size_t columns = static_cast<size_t>(entry.columns);
    const double *cell = block.grid.data() + row * columns + static_cast<size_t>(j);
    const double low = cell[0] + v * (cell[1] - cell[0]);
    const double high = cell[columns] + v * (cell[columns + 1] - cell[columns]);
    return low + u * (high - low);
}

bool corr_AddSatelliteVariations(const CorrSatelliteEntry &entry, const CorrSatelliteBlock &block,
                                 const double *nadirs, const double *azimuths, int32_t count,
                                 double weight, bool replace, double *values) {
    if (!block.grid.empty() && entry.columns > 1) {
        bool finite = true;
        for (int32_t k = 0; k < count; ++k) {
            const double azimuth = azimuths ? azimuths[k] : 0.0;
            finite = finite && std::isfinite(nadirs[k]) && std::isfinite(azimuth);
            const double value =
                finite ? corr_SatelliteVariation(entry, block, nadirs[k], azimuth) / 1000.0 : 0.0;
            values[k] = replace ? value : values[k] + weight * value;
        }
        return finite;
    }
    // The NOAZI row, inline: the work of every look-up.
    const double *row = block.noazi.data();
    const double origin = entry.nadirMin, step = entry.nadirStep;
    const int rows = entry.rows;
    const double top = rows - 1;
    // A step of a power of two (1 degree in the files) has an exact
    // reciprocal: the product is the quotient.
    int exponent = 0;
    const bool exact = std::frexp(step, &exponent) == 0.5;
    const double reciprocal = 1.0 / step;
    // The difference of an angle with itself is 0 unless it is no finite
    // number; the azimuths are not used.
    bool finite = true;
    for (int32_t k = 0; k < count; ++k) {
        const double nadir = nadirs[k];
        finite &= nadir - nadir == 0.0;
        double x = exact ? (nadir - origin) * reciprocal : (nadir - origin) / step;
        if (!(x > 0.0)) x = 0.0;
        if (x > top) x = top;
        int i = static_cast<int>(x);
        if (i > rows - 2) i = rows - 2;
        const double u = x - i;
        const double value = (row[i] + u * (row[i + 1] - row[i])) / 1000.0;
        values[k] = replace ? value : values[k] + weight * value;
    }
    for (int32_t k = 0; finite && azimuths != nullptr && k < count; ++k)
        finite = std::isfinite(azimuths[k]);
    return finite;
}
