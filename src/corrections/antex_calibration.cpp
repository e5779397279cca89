#include "corrections/antex_calibration.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "antex/antex.h"
#include "corrections/calibration_stream.h"
#include "corrections/phase_table.h"
#include "database/attributes.h"
#include "database/lookups.h"
#include "database/methods.h"
#include "database/rinex_names.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "state/library.h"
#include "util/text.h"

namespace {

enum ScanState {
    IN_HEADER = 0,       // the PCV type has not been accepted
    SEARCHING = 1,       // looking for the antenna
    FOUND = 2,           // DAZI expected
    AZIMUTH_READ = 3,    // ZEN1 / ZEN2 / DZEN expected
    ZENITH_READ = 4,     // # OF FREQUENCIES expected
    BETWEEN_BLOCKS = 5,  // START OF FREQUENCY expected
    L1_BLOCK = 6,        // NORTH / EAST / UP expected
    L1_VALUES = 7,       // NOAZI or azimuth rows expected
    L2_BLOCK = 8,
    L2_VALUES = 9,
    BLOCK_COMPLETE = 10,  // END OF FREQUENCY expected
    SKIPPING_BLOCK = 11,  // a frequency block that is not taken
    COMPLETE = 12,
};

// Truncation toward zero into 16 bits, saturating outside that range.
int16_t TruncateToInt16(double value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(value);
    if (t > INT16_MAX) return INT16_MAX;
    if (t < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(t);
}

float NarrowToFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

constexpr unsigned long long kNowhere = ~0ull;

constexpr const char *kAntennaLabel = kAntexAntennaLabel;
constexpr const char *kPcvTypeLabel = kAntexPcvTypeLabel;

bool HasLabel(const char *line, int length, const char *label) {
    return corr_AntexLineHasLabel(line, length, label);
}

class AntexScan {
public:
    AntexScan(AntPhaseTable *table, const char *antenna, bool absolute)
        : table_(table), antenna_(antenna), absolute_(absolute) {}

    // Reads from `start`, the byte position the file stands at, in the state
    // `state` (IN_HEADER from the start of the file, SEARCHING from the start
    // of an entry that an index found).
    int Run(FILE *file, unsigned long long start, int state, size_t expected) {
        CalibrationStream stream(file, start);
        stream.LimitNextBlock(expected);
        state_ = state;
        char buffer[ANTEX_LINE_SIZE];
        int length = 0;
        const char *line;
        unsigned long long at = stream.Position();
        while (!stop_ && (line = stream.ReadLineView(buffer, sizeof buffer, length)) != nullptr) {
            const unsigned long long lineAt = at;
            at = stream.Position();
            // An empty line identifies as nothing and is passed over.
            if (length == 0) continue;
            // While searching, every line but the antenna and PCV type lines is
            // passed over, and only their labels identify them: the other lines
            // of the file need no identification at all.
            if (state_ == SEARCHING && !HasLabel(line, length, kAntennaLabel) &&
                !HasLabel(line, length, kPcvTypeLabel))
                continue;
            if (!ident_.SetLine(line, static_cast<unsigned>(length))) continue;
            const int type = ident_.GetType();
            if (PassedOverAsRms(type)) continue;
            HandleLine(type);
            if (state_ == FOUND && foundAt_ == kNowhere) foundAt_ = lineAt;
            // A complete calibration takes nothing more from the entry.
            if (state_ == COMPLETE) stop_ = true;
        }
        if (l2Done_) table_->hasL2 = 1;
        if (state_ == COMPLETE) return ANTEX_SCAN_LOADED;
        corr_DiscardPhaseTable(table_);
        return state_ == SEARCHING ? ANTEX_SCAN_NOT_FOUND : ANTEX_SCAN_FAILED;
    }

    // Where the TYPE / SERIAL NO line of the entry that was taken starts;
    // kNowhere when no entry was taken.
    unsigned long long FoundAt() const { return foundAt_; }

private:
    float *&Grid() { return slot_ == 0 ? table_->l1Grid : table_->l2Grid; }
    float *Offsets() { return slot_ == 0 ? table_->l1NominalOffset : table_->l2NominalOffset; }

    int GridRows() const {
        return (table_->elevationMax - table_->elevationMin) / table_->elevationStep + 1;
    }

    // Replaces the grid of the current slot by a zero-filled one of `cells`
    // floats. False when the memory cannot be had.
    bool AllocateGrid(size_t cells) {
        float *&grid = Grid();
        if (grid != nullptr) plat_Free(grid);
        grid = corr_AllocatePhaseGrid(cells);
        return grid != nullptr;
    }

    // RMS blocks of the entry are passed over whole: from START OF FREQ RMS
    // to END OF FREQ RMS no line is a value and none ends the scan.
    bool PassedOverAsRms(int type) {
        if (inRms_) {
            if (type == atxIdEndOfRms) inRms_ = false;
            return true;
        }
        if (type == atxIdStartOfRms && state_ >= FOUND && state_ < COMPLETE) {
            inRms_ = true;
            return true;
        }
        return false;
    }

    void HandleLine(int type) {
        switch (type) {
        case atxIdRefAnt:
            OnPcvType();
            break;
        case atxIdAntenna:
            OnAntenna();
            break;
        case atxIdAzInfo:
            OnAzimuthIncrement();
            break;
        case atxIdElInfo:
            OnZenithRange();
            break;
        case atxIdFreqInfo:
            OnFrequencyCount();
            break;
        case atxIdStartOfFrequency:
            OnStartOfFrequency();
            break;
        case atxIdNorthEastUpLine:
            OnOffsets();
            break;
        case atxIdNoAziLine:
            OnNoAziRow();
            break;
        case atxIdAzimuthLine:
            OnAzimuthRow();
            break;
        case atxIdEndOfFrequency:
            OnEndOfFrequency();
            break;
        case atxIdEndOfAntenna:  // passed over only while searching
            if (state_ != SEARCHING) stop_ = true;
            break;
        default:
            break;  // every other line is passed over
        }
    }

    // Lines of the antenna's description: passed over while searching,
    // accepted in exactly one state, and ending the scan in any other.
    bool Accept(int acceptedState) {
        if (state_ == SEARCHING) return false;
        if (state_ != acceptedState) {
            stop_ = true;
            return false;
        }
        return true;
    }

    void OnPcvType() {
        if (state_ != IN_HEADER) {
            stop_ = true;
            return;
        }
        tAtxRecRefAnt record;
        if (!record.SetLineFrom(ident_)) stop_ = true;
        int pcv = record.GetPcvType();
        if ((pcv == tAtxRecRefAnt::kPcvAbsolute && absolute_) ||
            (pcv == tAtxRecRefAnt::kPcvRelative && !absolute_))
            state_ = SEARCHING;
    }

    void OnAntenna() {
        if (state_ != SEARCHING) {
            stop_ = true;
            return;
        }
        tAtxRecAntenna record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        char lookup[RINEX_FORM_SIZE];
        db_AntexLookupName(record.GetAntennaType(), record.GetSerialNo(), lookup, sizeof lookup);
        char name[LIB_NAME_SIZE] = {};
        if (db_NameByRinexName(lookup, name) == 0 && std::strcmp(name, antenna_) == 0)
            state_ = FOUND;
    }

    void OnAzimuthIncrement() {
        if (!Accept(FOUND)) return;
        tAtxRecAzInfo record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        table_->azimuthStep = TruncateToInt16(record.GetDazi());
        state_ = AZIMUTH_READ;
    }

    void OnZenithRange() {
        if (!Accept(AZIMUTH_READ)) return;
        tAtxRecElInfo record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        table_->elevationMin = TruncateToInt16(90.0 - record.GetZen2());
        table_->elevationMax = TruncateToInt16(90.0 - record.GetZen1());
        table_->elevationStep = TruncateToInt16(record.GetDzen());
        if (table_->elevationStep <= 0 || table_->elevationMax <= table_->elevationMin) {
            stop_ = true;
            return;
        }
        state_ = ZENITH_READ;
    }

    void OnFrequencyCount() {
        if (!Accept(ZENITH_READ)) return;
        tAtxRecFreqInfo record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        frequenciesDeclared_ = record.GetNumFrequencies() != 0;
        state_ = BETWEEN_BLOCKS;
    }

    void OnStartOfFrequency() {
        if (!Accept(BETWEEN_BLOCKS)) return;
        tAtxRecSOF record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        // The first block numbered 1 and the first numbered 2 are taken,
        // whatever their system; every other block is skipped.
        const uint32_t number = record.GetFreqNo();
        if (number == 1 && !l1Done_) {
            slot_ = 0;
            state_ = L1_BLOCK;
        } else if (number == 2 && !l2Done_) {
            slot_ = 1;
            state_ = L2_BLOCK;
        } else {
            slot_ = -1;
            state_ = SKIPPING_BLOCK;
        }
        rows_ = columns_ = columnCounter_ = 0;
    }

    void OnOffsets() {
        if (state_ == SEARCHING || state_ == SKIPPING_BLOCK) return;
        if (state_ != L1_BLOCK && state_ != L2_BLOCK) {
            stop_ = true;
            return;
        }
        tAtxRecNominalNEU record;
        if (record.SetLineFrom(ident_)) {
            float *offsets = Offsets();
            offsets[0] = NarrowToFloat(record.GetNorth());
            offsets[1] = NarrowToFloat(record.GetEast());
            offsets[2] = NarrowToFloat(record.GetUp());
        } else {
            stop_ = true;
        }
        state_ = state_ == L1_BLOCK ? L1_VALUES : L2_VALUES;
    }

    bool InValueRows() {
        if (state_ == SEARCHING || state_ == SKIPPING_BLOCK) return false;
        if (state_ != L1_VALUES && state_ != L2_VALUES) {
            stop_ = true;
            return false;
        }
        return true;
    }

    void OnNoAziRow() {
        if (!InValueRows()) return;
        if (table_->azimuthStep > 0) return;  // the azimuth rows carry the values
        tAtxRecIndElvCorr &record = noAziRow_;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        rows_ = GridRows();
        columns_ = 1;
        const tAtxValueList &values = record.GetValues();
        if (rows_ <= 0 || values.Size() != static_cast<size_t>(rows_)) {
            stop_ = true;
            return;
        }
        if (!AllocateGrid(static_cast<size_t>(rows_))) {
            UT_TRACE();
            stop_ = true;
            return;
        }
        StoreColumn(values, 0);
        state_ = BLOCK_COMPLETE;
    }

    void OnAzimuthRow() {
        if (!InValueRows()) return;
        if (table_->azimuthStep == 0) {
            stop_ = true;
            return;
        }
        tAtxRecAzElvCorr &record = azimuthRow_;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        if (record.GetAzimuth() == 0.0) {
            rows_ = GridRows();
            columns_ = 360 / table_->azimuthStep + 1;
            if (rows_ <= 0 ||
                !AllocateGrid(static_cast<size_t>(rows_) * static_cast<size_t>(columns_))) {
                UT_TRACE();
                stop_ = true;
                return;
            }
        }
        const tAtxValueList &values = record.GetValues();
        if (record.GetAzimuth() != static_cast<double>(table_->azimuthStep) * columnCounter_ ||
            values.Size() != static_cast<size_t>(rows_) || Grid() == nullptr ||
            columnCounter_ >= columns_) {
            stop_ = true;
            return;
        }
        StoreColumn(values, columnCounter_);
        if (++columnCounter_ == columns_) state_ = BLOCK_COMPLETE;
    }

    // ANTEX lists a row by zenith angle, that is by falling elevation; the grid
    // runs by rising elevation.
    // The callers have checked that the row holds `rows_` values.
    void StoreColumn(const tAtxValueList &values, int column) {
        float *cell = Grid() + column;
        auto value = values.end();
        for (int i = 0; i < rows_ && value != values.begin(); ++i, cell += columns_)
            *cell = NarrowToFloat(*--value);
    }

    void OnEndOfFrequency() {
        if (state_ == SEARCHING) return;
        if (state_ != BLOCK_COMPLETE && state_ != SKIPPING_BLOCK) {
            stop_ = true;
            return;
        }
        if (state_ == BLOCK_COMPLETE) {
            tAtxRecEOF record;
            if (!record.SetLineFrom(ident_)) {
                stop_ = true;
            } else if (record.GetFreqNo() != static_cast<uint32_t>(slot_ + 1)) {
                stop_ = true;
            } else if (record.GetFreqNo() == 1) {
                l1Done_ = true;
            } else {
                l2Done_ = true;
            }
        }
        bool complete = frequenciesDeclared_ ? (l1Done_ && l2Done_) : l1Done_;
        state_ = complete ? COMPLETE : BETWEEN_BLOCKS;
    }

    AntPhaseTable *table_;
    const char *antenna_;
    bool absolute_;
    tAntexRecord ident_;
    // The rows, the bulk of an entry, are read by one record of each kind,
    // which keeps its buffers from row to row. A record that fails to read a
    // row ends the scan, so none is used again after a failure.
    tAtxRecIndElvCorr noAziRow_;
    tAtxRecAzElvCorr azimuthRow_;
    int state_ = IN_HEADER;
    bool stop_ = false;
    int slot_ = -1;
    int rows_ = 0;
    int columns_ = 0;
    int columnCounter_ = 0;
    bool l1Done_ = false;
    bool l2Done_ = false;
    bool frequenciesDeclared_ = false;
    bool inRms_ = false;
    unsigned long long foundAt_ = kNowhere;
};

}  // namespace

namespace {

// Runs a scan with the record cleared first; on an exception (a lack of memory
// in the records) the record is left cleared with no grid and the exception
// goes on.
int RunScan(FILE *file, AntPhaseTable *table, const char *antenna, bool absolute,
            unsigned long long start, int state, size_t expected, unsigned long long *foundAt) {
    corr_ClearPhaseTable(table);
    try {
        AntexScan scan(table, antenna, absolute);
        int result = scan.Run(file, start, state, expected);
        if (foundAt != nullptr) *foundAt = scan.FoundAt();
        return result;
    } catch (...) {
        corr_DiscardPhaseTable(table);
        throw;
    }
}

}  // namespace

bool corr_AntexLineHasLabel(const char *line, int length, const char *label) {
    for (int k = 0; k < 20; ++k) {
        int column = 60 + k;
        char c = column < length ? line[column] : ' ';
        if (c != label[k]) return false;
    }
    return true;
}

int corr_ScanAntexCalibration(FILE *file, AntPhaseTable *table, const char *antenna,
                              bool absolute) {
    if (file == nullptr || table == nullptr || antenna == nullptr) {
        UT_TRACE();
        if (table != nullptr) corr_ClearPhaseTable(table);
        return ANTEX_SCAN_FAILED;
    }
    std::rewind(file);
    return RunScan(file, table, antenna, absolute, 0, IN_HEADER, 0, nullptr);
}

int corr_ScanAntexEntry(FILE *file, unsigned long long offset, size_t expected,
                        AntPhaseTable *table, const char *antenna, bool absolute,
                        unsigned long long *foundAt) {
    if (foundAt != nullptr) *foundAt = kNowhere;
    if (file == nullptr || table == nullptr || antenna == nullptr) {
        UT_TRACE();
        if (table != nullptr) corr_ClearPhaseTable(table);
        return ANTEX_SCAN_FAILED;
    }
    corr_ClearPhaseTable(table);
    if (offset > static_cast<unsigned long long>(LONG_MAX) ||
        std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return ANTEX_SCAN_FAILED;
    return RunScan(file, table, antenna, absolute, offset, SEARCHING, expected, foundAt);
}

int corr_ReduceByRinexMethod(AntPhaseTable *table, const char *antenna) {
    if (table == nullptr || antenna == nullptr) {
        UT_TRACE();
        return -1;
    }
    int16_t number = 0;
    if (db_GetAntennaAttribute(antenna, ANT_ATTR_RINEX_METHOD, &number) != 0) return -1;
    AntMethod method;
    if (db_GetAntennaMethod(antenna, number, &method) != 0) return -1;
    float reduction = static_cast<float>(method.verticalOffset * 1000.0);
    table->l1NominalOffset[2] -= reduction;
    table->l2NominalOffset[2] -= reduction;
    return 0;
}
