#include "corrections/satellite_entries.h"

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

// The epoch of a validity line as a modified Julian date; false when the line
// does not read.
bool ReadValidity(const char *line, int length, bool from, double &mjd, char *text) {
    tAntexRecord ident;
    ident.SetLine(line, static_cast<unsigned>(length));
    tAtxRecValidFrom fromRecord;
    tAtxRecValidUntil untilRecord;
    tAtxRecValidity &record = from ? static_cast<tAtxRecValidity &>(fromRecord) : untilRecord;
    if (ident.GetType() != (from ? atxIdValidFrom : atxIdValidUntil) || !record.SetLineFrom(ident))
        return false;
    const tAtxEpoch &e = record.GetEpoch();
    if (e.month < 1 || e.month > 12 || e.day < 1 || e.day > 31 || e.year > 9999) return false;
    if (!(e.second >= 0.0 && e.second < 100.0) || e.hour > 99 || e.minute > 99) return false;
    ut_Format(text, CORR_EPOCH_TEXT_SIZE, "%04u-%02u-%02uT%02u:%02u:%010.7f", e.year, e.month,
              e.day, e.hour, e.minute, e.second);
    mjd = corr_ModifiedJulianDate(static_cast<int>(e.year), static_cast<int>(e.month),
                                  static_cast<int>(e.day), static_cast<int>(e.hour),
                                  static_cast<int>(e.minute), e.second);
    return std::isfinite(mjd);
}

std::string Upper(const char *text) {
    std::string out;
    const char *p = text;
    while (*p == ' ' || *p == '\t') ++p;
    for (; *p != '\0'; ++p) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

// Collects satellite entries line by line, as both the index and the scan
// from the start read them: an entry is taken at its END OF ANTENNA when its
// TYPE / SERIAL NO line named a satellite and its validity lines read.
class EntryCollector {
public:
    // The line at `lineAt`; true when it completed an entry, now in `entry`.
    bool Line(const char *line, int length, unsigned long long lineAt) {
        const bool labelled = length > 60;
        if (labelled && HasLabel(line, length, kAntexEntryLabel)) {
            Begin(lineAt);
            return false;
        }
        if (labelled && HasLabel(line, length, kAntexAntennaLabel)) {
            if (!open_ || seenType_) Begin(lineAt);  // an entry without its start
            seenType_ = true;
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
            readable_ =
                ReadValidity(line, length, true, entry.validFrom, entry.validFromText) && readable_;
        } else if (HasLabel(line, length, kValidUntilLabel)) {
            readable_ = ReadValidity(line, length, false, entry.validUntil, entry.validUntilText) &&
                        readable_;
        } else if (HasLabel(line, length, kEntryEndLabel)) {
            open_ = false;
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
        entry.text.append(line, static_cast<size_t>(length));
        entry.text += '\n';
    }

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

bool IsCodeText(const std::string &name) { return name.size() == 3; }

// Reads one entry's lines into its blocks.
class EntryReader {
public:
    explicit EntryReader(CorrSatelliteEntry &entry) : entry_(entry) {}

    bool Read() {
        CalibrationStream stream(entry_.text.data(), entry_.text.size(), 0);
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
            if (!record.SetLineFrom(ident_) || !(record.GetDazi() >= 0.0) ||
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
            if (!azimuthRead_ || !record.SetLineFrom(ident_)) {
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

std::unique_ptr<CorrSatelliteIndex> corr_IndexSatellites(CalibrationStream &stream) {
    auto index = std::make_unique<CorrSatelliteIndex>();
    EntryCollector collector;
    char buffer[ANTEX_LINE_SIZE];
    int length = 0;
    const char *line;
    unsigned long long at = stream.Position();
    while ((line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
        const unsigned long long lineAt = at;
        at = stream.Position();
        if (!collector.Line(line, length, lineAt)) continue;
        const unsigned number = static_cast<unsigned>(index->entries.size());
        index->entries.push_back(std::move(collector.entry));
        const CorrSatelliteEntry &entry = index->entries.back();
        index->byCode[Upper(entry.code)].push_back(number);
        index->bySvn[Upper(entry.svn)].push_back(number);
    }
    return index;
}

const std::vector<unsigned> *corr_SatelliteEntries(const CorrSatelliteIndex &index,
                                                   const char *satellite) {
    const std::string name = Upper(satellite);
    const auto &map = IsCodeText(name) ? index.byCode : index.bySvn;
    auto found = map.find(name);
    return found != map.end() ? &found->second : nullptr;
}

bool corr_ReadSatelliteEntry(CorrSatelliteEntry &entry) {
    if (entry.read != 0) return entry.read > 0;
    entry.blocks.clear();
    const bool read = EntryReader(entry).Read();
    if (!read) entry.blocks.clear();
    entry.read = read ? 1 : -1;
    std::string().swap(entry.text);
    return read;
}

int corr_FindSatellite(CorrSatelliteIndex &index, const char *satellite, double epoch,
                       const CorrSatelliteEntry **entry) {
    *entry = nullptr;
    const std::vector<unsigned> *entries = corr_SatelliteEntries(index, satellite);
    if (entries == nullptr) return ANT_E_NO_ANTENNA;
    CorrSatelliteEntry *taken = nullptr;
    for (unsigned number : *entries) {
        CorrSatelliteEntry &candidate = index.entries[number];
        if (Holds(candidate, epoch) && (taken == nullptr || Newer(candidate, *taken)))
            taken = &candidate;
    }
    if (taken == nullptr) return ANT_E_NOT_VALID;
    if (!corr_ReadSatelliteEntry(*taken)) return ANT_E_CALIBRATION;
    *entry = taken;
    return ANT_OK;
}

int corr_ScanForSatellite(CalibrationStream &stream, const char *satellite, double epoch,
                          CorrSatelliteEntry *found) {
    const std::string name = Upper(satellite);
    const bool byCode = IsCodeText(name);
    EntryCollector collector;
    char buffer[ANTEX_LINE_SIZE];
    int length = 0;
    const char *line;
    bool known = false, taken = false;
    unsigned long long at = stream.Position();
    while ((line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
        const unsigned long long lineAt = at;
        at = stream.Position();
        if (!collector.Line(line, length, lineAt)) continue;
        CorrSatelliteEntry &entry = collector.entry;
        if (Upper(byCode ? entry.code : entry.svn) != name) continue;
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
