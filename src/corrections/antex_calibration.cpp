#include "corrections/antex_calibration.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "antex/antex.h"
#include "corrections/calibration_set.h"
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
    BETWEEN_BLOCKS = 5,  // START OF FREQUENCY or END OF ANTENNA expected
    IN_BLOCK = 6,        // NORTH / EAST / UP expected
    BLOCK_VALUES = 7,    // NOAZI or azimuth rows expected
    BLOCK_COMPLETE = 8,  // the block's values are complete; END OF FREQUENCY expected
    SKIPPING_BLOCK = 9,  // a frequency block that is not taken, or that did not read
};

// Blocks an entry may have: room for every code of the format and as many again.
constexpr int kMaxBlocks = 64;

// The values a row line of 1023 characters can hold.
constexpr size_t kMaxRowValues = ANTEX_LINE_SIZE / 8;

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

// The letters of the systems 1 to 7 of a block mark.
constexpr char kSystemLetters[] = "GRECJSI";

bool HasLabel(const char *line, int length, const char *label) {
    return corr_AntexLineHasLabel(line, length, label);
}

// A frequency block as the scan reads it.
struct ScannedBlock {
    char system = 'G';
    uint32_t number = 0;
    bool required = false;  // the L1/L2 interface takes it: it must read
    float offset[3] = {0.0f, 0.0f, 0.0f};
    float *grid = nullptr;
};

class AntexScan {
public:
    AntexScan(AntPhaseTable *table, const char *antenna, bool absolute)
        : table_(table), antenna_(antenna), absolute_(absolute) {}

    AntexScan(const AntexScan &) = delete;
    AntexScan &operator=(const AntexScan &) = delete;

    ~AntexScan() { Release(); }

    // Reads the stream in the state `state` (IN_HEADER from the start of the
    // file, SEARCHING from the start of an entry that an index found). On
    // ANTEX_SCAN_LOADED the table is filled and `*blocks` (when given) holds
    // the set of every block.
    int Run(CalibrationStream &stream, int state, CorrCalibration **blocks) {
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
            // The rows of a block, the bulk of an entry, are read straight
            // into the grid.
            if ((state_ == BLOCK_VALUES || state_ == SKIPPING_BLOCK) && !inRms_ &&
                RowRead(line, length))
                continue;
            if (!ident_.SetLine(line, static_cast<unsigned>(length))) continue;
            const int type = ident_.GetType();
            if (PassedOverAsRms(type)) continue;
            HandleLine(type);
            if (state_ == FOUND && foundAt_ == kNowhere) foundAt_ = lineAt;
        }
        const bool loaded =
            !outOfMemory_ && (legacyComplete_ || (entryEnded_ && l1Done_ && !sawNumberTwo_));
        if (loaded && Fill(blocks)) return ANTEX_SCAN_LOADED;
        Release();
        corr_DiscardPhaseTable(table_);
        if (outOfMemory_ || loaded) return ANTEX_SCAN_FAILED;
        return state_ == SEARCHING ? ANTEX_SCAN_NOT_FOUND : ANTEX_SCAN_FAILED;
    }

    // Where the TYPE / SERIAL NO line of the entry that was taken starts;
    // kNowhere when no entry was taken.
    unsigned long long FoundAt() const { return foundAt_; }

private:
    // Frees the grids of the blocks read and of the block being read.
    void Release() {
        for (int i = 0; i < count_; ++i) {
            if (blocks_[i].grid != nullptr) plat_Free(blocks_[i].grid);
            blocks_[i].grid = nullptr;
        }
        count_ = 0;
        if (block_.grid != nullptr) plat_Free(block_.grid);
        block_.grid = nullptr;
    }

    int GridRows() const {
        return (table_->elevationMax - table_->elevationMin) / table_->elevationStep + 1;
    }

    // Replaces the grid of the block being read by a zero-filled one of
    // `cells` floats. False when the memory cannot be had.
    bool AllocateGrid(size_t cells) {
        if (block_.grid != nullptr) plat_Free(block_.grid);
        block_.grid = corr_AllocatePhaseGrid(cells);
        if (block_.grid != nullptr) return true;
        UT_TRACE();
        outOfMemory_ = true;
        stop_ = true;
        return false;
    }

    // RMS blocks of the entry are passed over whole: from START OF FREQ RMS
    // to END OF FREQ RMS no line is a value and none ends the scan.
    bool PassedOverAsRms(int type) {
        if (inRms_) {
            if (type == atxIdEndOfRms) inRms_ = false;
            return true;
        }
        if (type == atxIdStartOfRms && state_ >= FOUND) {
            inRms_ = true;
            return true;
        }
        return false;
    }

    static bool InBlock(int state) {
        return state == IN_BLOCK || state == BLOCK_VALUES || state == BLOCK_COMPLETE;
    }

    // Whether a line of `type` is what the block being read expects next.
    bool Expected(int type) const {
        switch (state_) {
        case IN_BLOCK:
            return type == atxIdNorthEastUpLine;
        case BLOCK_VALUES:
            return type == atxIdNoAziLine || type == atxIdAzimuthLine;
        case BLOCK_COMPLETE:
            return type == atxIdEndOfFrequency;
        default:
            return false;
        }
    }

    // The block being read does not read. A block that the L1/L2 interface
    // takes ends the scan; any other is passed over from here to its END OF
    // FREQUENCY, the line of `type` included, as a block that is not taken.
    void BlockFailed(int type) {
        if (block_.grid != nullptr) plat_Free(block_.grid);
        block_.grid = nullptr;
        if (block_.required) {
            stop_ = true;
            return;
        }
        state_ = SKIPPING_BLOCK;
        if (type != atxIdNoAziLine && type != atxIdAzimuthLine) HandleLine(type);
    }

    // A row line in a block: read and stored, or passed over. False when the
    // line is no row.
    bool RowRead(const char *line, int length) {
        size_t size = static_cast<size_t>(length);
        // A line of 80 columns or more is identified as it is; a shorter one
        // as a record holds it, blank-padded to 80 columns.
        const char *text = size >= 80 ? line : Padded(line, size);
        const int type = tAntexRecord::IdentifyLine(text);
        if (type != atxIdNoAziLine && type != atxIdAzimuthLine) return false;
        if (state_ == SKIPPING_BLOCK) return true;
        if (type == atxIdNoAziLine) {
            if (table_->azimuthStep > 0) return true;  // the azimuth rows carry the values
            if (text == line && !ReadValues(text, size)) text = Padded(line, size);
            if (text != line && !ReadPaddedValues(text)) {
                BlockFailed(atxIdNoAziLine);
                return true;
            }
            OnNoAziRow();
            return true;
        }
        // The values of a row of plain fields straight from the line, any
        // other as a record reads it, blank-padded.
        float azimuth = 0.0f;
        if (text == line &&
            !(atxrow::ReadPlainAzimuth(text, size, azimuth) && ReadValues(text, size)))
            text = Padded(line, size);
        if (text != line &&
            !(atxrow::ReadAzimuth(text, padded_, azimuth) && ReadPaddedValues(text))) {
            BlockFailed(atxIdAzimuthLine);
            return true;
        }
        OnAzimuthRow(azimuth);
        return true;
    }

    // The line blank-padded to at least 80 columns and terminated, in row_.
    const char *Padded(const char *line, size_t size) {
        const size_t columns = size > 80 ? size : 80;
        std::memcpy(row_, line, size);
        std::memset(row_ + size, ' ', columns - size);
        row_[columns] = '\0';
        padded_ = columns;
        return row_;
    }

    // The values of a line of plain fields; false for any other line.
    bool ReadValues(const char *line, size_t size) {
        return atxrow::ReadPlainValues(line, size, values_, kMaxRowValues, valueCount_);
    }

    // The values of the padded line as a record reads them; false when a
    // field cannot be scanned.
    bool ReadPaddedValues(const char *line) {
        return atxrow::ReadValues(line, padded_, values_, kMaxRowValues, valueCount_);
    }

    void HandleLine(int type) {
        if (InBlock(state_) && !Expected(type) && corr_AntexScanActsOn(type)) {
            BlockFailed(type);
            return;
        }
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
        case atxIdAzimuthLine:
            // Rows reach here only outside a block being read.
            if (state_ != SEARCHING && state_ != SKIPPING_BLOCK) stop_ = true;
            break;
        case atxIdEndOfFrequency:
            OnEndOfFrequency();
            break;
        case atxIdEndOfAntenna:  // passed over only while searching
            if (state_ == BETWEEN_BLOCKS) entryEnded_ = true;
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

    int FindBlock(char system, uint32_t number) const {
        for (int i = 0; i < count_; ++i)
            if (blocks_[i].system == system && blocks_[i].number == number) return i;
        return -1;
    }

    void OnStartOfFrequency() {
        if (!Accept(BETWEEN_BLOCKS)) return;
        tAtxRecSOF record;
        if (!record.SetLineFrom(ident_)) {
            stop_ = true;
            return;
        }
        const uint32_t number = record.GetFreqNo();
        const int32_t system = record.GetSystem();
        const char letter = system >= 1 && system <= 7 ? kSystemLetters[system - 1] : 'G';
        if (number == 2) sawNumberTwo_ = true;
        // The first block numbered 1 and the first numbered 2 are the ones
        // the L1/L2 interface took before it looked at the systems: they must
        // read, as they had to.
        const bool required =
            !legacyComplete_ && ((number == 1 && !l1Done_) || (number == 2 && !l2Done_));
        rows_ = columns_ = columnCounter_ = 0;
        block_ = ScannedBlock{};
        if (FindBlock(letter, number) >= 0 || (count_ == kMaxBlocks && !required)) {
            state_ = SKIPPING_BLOCK;  // a code already read, or no room
            return;
        }
        if (count_ == kMaxBlocks) {
            stop_ = true;
            return;
        }
        block_.system = letter;
        block_.number = number;
        block_.required = required;
        state_ = IN_BLOCK;
    }

    void OnOffsets() {
        if (state_ == SEARCHING || state_ == SKIPPING_BLOCK) return;
        if (state_ != IN_BLOCK) {
            stop_ = true;
            return;
        }
        tAtxRecNominalNEU record;
        if (!record.SetLineFrom(ident_)) {
            BlockFailed(atxIdNorthEastUpLine);
            return;
        }
        block_.offset[0] = NarrowToFloat(record.GetNorth());
        block_.offset[1] = NarrowToFloat(record.GetEast());
        block_.offset[2] = NarrowToFloat(record.GetUp());
        state_ = BLOCK_VALUES;
    }

    void OnNoAziRow() {
        const size_t count = valueCount_;
        rows_ = GridRows();
        columns_ = 1;
        if (rows_ <= 0 || count > kMaxRowValues || count != static_cast<size_t>(rows_)) {
            BlockFailed(atxIdNoAziLine);
            return;
        }
        if (!AllocateGrid(static_cast<size_t>(rows_))) return;
        StoreColumn(0);
        state_ = BLOCK_COMPLETE;
    }

    void OnAzimuthRow(float azimuth) {
        if (table_->azimuthStep == 0) {
            BlockFailed(atxIdAzimuthLine);
            return;
        }
        const size_t count = valueCount_;
        if (azimuth == 0.0f) {
            rows_ = GridRows();
            columns_ = 360 / table_->azimuthStep + 1;
            if (rows_ <= 0) {
                BlockFailed(atxIdAzimuthLine);
                return;
            }
            if (!AllocateGrid(static_cast<size_t>(rows_) * static_cast<size_t>(columns_))) return;
        }
        if (static_cast<double>(azimuth) !=
                static_cast<double>(table_->azimuthStep) * columnCounter_ ||
            count > kMaxRowValues || count != static_cast<size_t>(rows_) ||
            block_.grid == nullptr || columnCounter_ >= columns_) {
            BlockFailed(atxIdAzimuthLine);
            return;
        }
        StoreColumn(columnCounter_);
        if (++columnCounter_ == columns_) state_ = BLOCK_COMPLETE;
    }

    // ANTEX lists a row by zenith angle, that is by falling elevation; the grid
    // runs by rising elevation. The callers have checked that the row holds
    // `rows_` values.
    void StoreColumn(int column) {
        float *cell = block_.grid + column;
        for (int i = 0; i < rows_; ++i, cell += columns_) *cell = values_[rows_ - 1 - i];
    }

    void OnEndOfFrequency() {
        if (state_ == SEARCHING) return;
        if (state_ != BLOCK_COMPLETE && state_ != SKIPPING_BLOCK) {
            stop_ = true;
            return;
        }
        if (state_ == BLOCK_COMPLETE) {
            tAtxRecEOF record;
            if (!record.SetLineFrom(ident_) || record.GetFreqNo() != block_.number) {
                BlockFailed(atxIdEndOfFrequency);
                return;
            }
            if (block_.required && block_.number == 1) l1Done_ = true;
            if (block_.required && block_.number == 2) l2Done_ = true;
            blocks_[count_++] = block_;
            block_.grid = nullptr;
        }
        legacyComplete_ = frequenciesDeclared_ ? (l1Done_ && l2Done_) : l1Done_;
        state_ = BETWEEN_BLOCKS;
    }

    // Fills the table from the blocks read and hands the set of them to
    // `blocks`, or releases it. False when the set cannot be had.
    bool Fill(CorrCalibration **blocks) {
        CorrCalibration *set = corr_NewCalibration(count_);
        if (set == nullptr) {
            UT_TRACE();
            return false;
        }
        corr_SetGridShape(*table_, &set->shape);
        for (int i = 0; i < count_; ++i) {
            CorrFrequencyBlock &block = set->blocks[i];
            block.code[0] = blocks_[i].system;
            block.code[1] = static_cast<char>('0' + blocks_[i].number / 10 % 10);
            block.code[2] = static_cast<char>('0' + blocks_[i].number % 10);
            block.code[3] = '\0';
            block.listed = corr_FrequencyCodeOf(blocks_[i].system, blocks_[i].number);
            std::memcpy(block.offset, blocks_[i].offset, sizeof block.offset);
            block.grid = blocks_[i].grid;
            blocks_[i].grid = nullptr;
        }
        count_ = 0;
        set->l1 = PreferredOf(*set, 1);
        set->l2 = PreferredOf(*set, 2);
        const CorrFrequencyBlock &l1 = set->blocks[set->l1];
        std::memcpy(table_->l1NominalOffset, l1.offset, sizeof table_->l1NominalOffset);
        table_->l1Grid = l1.grid;
        if (set->l2 >= 0) {
            const CorrFrequencyBlock &l2 = set->blocks[set->l2];
            std::memcpy(table_->l2NominalOffset, l2.offset, sizeof table_->l2NominalOffset);
            table_->l2Grid = l2.grid;
            table_->hasL2 = 1;
        }
        if (blocks != nullptr)
            *blocks = set;
        else
            corr_ReleaseCalibration(set);
        return true;
    }

    // The GPS block of the number, else the first block of the number.
    static int PreferredOf(const CorrCalibration &set, unsigned number) {
        const char digit = static_cast<char>('0' + number);
        for (int i = 0; i < set.count; ++i)
            if (set.blocks[i].code[0] == 'G' && set.blocks[i].code[1] == '0' &&
                set.blocks[i].code[2] == digit)
                return i;
        for (int i = 0; i < set.count; ++i)
            if (set.blocks[i].code[1] == '0' && set.blocks[i].code[2] == digit) return i;
        return -1;
    }

    AntPhaseTable *table_;
    const char *antenna_;
    bool absolute_;
    tAntexRecord ident_;
    int state_ = IN_HEADER;
    bool stop_ = false;
    bool outOfMemory_ = false;
    ScannedBlock block_;               // the block being read
    ScannedBlock blocks_[kMaxBlocks];  // the blocks read, in file order
    int count_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    int columnCounter_ = 0;
    bool l1Done_ = false;          // the first block numbered 1 has read
    bool l2Done_ = false;          // the first block numbered 2 has read
    bool legacyComplete_ = false;  // those the frequency count asks for have read
    bool frequenciesDeclared_ = false;
    bool sawNumberTwo_ = false;
    bool entryEnded_ = false;
    bool inRms_ = false;
    unsigned long long foundAt_ = kNowhere;
    char row_[ANTEX_LINE_SIZE + 80];
    size_t padded_ = 0;  // the length of the line in row_
    float values_[kMaxRowValues];
    size_t valueCount_ = 0;  // the values of the row read (beyond kMaxRowValues too)
};

}  // namespace

namespace {

// Runs a scan with the record cleared first; on an exception (a lack of memory
// in the records) the record is left cleared with no grid and the exception
// goes on.
int RunScan(CalibrationStream &stream, AntPhaseTable *table, CorrCalibration **blocks,
            const char *antenna, bool absolute, int state, unsigned long long *foundAt) {
    corr_ClearPhaseTable(table);
    if (blocks != nullptr) *blocks = nullptr;
    try {
        AntexScan scan(table, antenna, absolute);
        int result = scan.Run(stream, state, blocks);
        if (foundAt != nullptr) *foundAt = scan.FoundAt();
        return result;
    } catch (...) {
        corr_DiscardPhaseTable(table);
        throw;
    }
}

}  // namespace

bool corr_AntexScanActsOn(int type) {
    switch (type) {
    case atxIdRefAnt:
    case atxIdAntenna:
    case atxIdAzInfo:
    case atxIdElInfo:
    case atxIdFreqInfo:
    case atxIdStartOfFrequency:
    case atxIdNorthEastUpLine:
    case atxIdNoAziLine:
    case atxIdAzimuthLine:
    case atxIdEndOfFrequency:
    case atxIdEndOfAntenna:
        return true;
    default:
        return false;
    }
}

bool corr_AntexLineHasLabel(const char *line, int length, const char *label) {
    for (int k = 0; k < 20; ++k) {
        int column = 60 + k;
        char c = column < length ? line[column] : ' ';
        if (c != label[k]) return false;
    }
    return true;
}

int corr_ScanAntexCalibration(FILE *file, AntPhaseTable *table, const char *antenna, bool absolute,
                              CorrCalibration **blocks) {
    if (blocks != nullptr) *blocks = nullptr;
    if (file == nullptr || table == nullptr || antenna == nullptr) {
        UT_TRACE();
        if (table != nullptr) corr_ClearPhaseTable(table);
        return ANTEX_SCAN_FAILED;
    }
    std::rewind(file);
    CalibrationStream stream(file, 0);
    return RunScan(stream, table, blocks, antenna, absolute, IN_HEADER, nullptr);
}

int corr_ScanAntexEntry(FILE *file, const char *bytes, size_t size, unsigned long long offset,
                        size_t expected, AntPhaseTable *table, CorrCalibration **blocks,
                        const char *antenna, bool absolute, unsigned long long *foundAt) {
    if (foundAt != nullptr) *foundAt = kNowhere;
    if (blocks != nullptr) *blocks = nullptr;
    if ((file == nullptr && bytes == nullptr) || table == nullptr || antenna == nullptr) {
        UT_TRACE();
        if (table != nullptr) corr_ClearPhaseTable(table);
        return ANTEX_SCAN_FAILED;
    }
    corr_ClearPhaseTable(table);
    if (bytes != nullptr) {
        CalibrationStream stream(bytes, size, offset);
        return RunScan(stream, table, blocks, antenna, absolute, SEARCHING, foundAt);
    }
    if (offset > static_cast<unsigned long long>(LONG_MAX) ||
        std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return ANTEX_SCAN_FAILED;
    CalibrationStream stream(file, offset);
    stream.LimitNextBlock(expected);
    return RunScan(stream, table, blocks, antenna, absolute, SEARCHING, foundAt);
}

int corr_ReduceByRinexMethod(AntPhaseTable *table, const char *antenna, CorrCalibration *blocks) {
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
    corr_ReduceCalibration(blocks, reduction);
    return 0;
}
