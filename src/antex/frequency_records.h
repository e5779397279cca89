// Records of the frequency and RMS blocks of an antenna: block start and end,
// the nominal offsets, the NOAZI row and the azimuth rows. They read one line
// each; which block a line belongs to is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "antex/record.h"

// Systems of a block start or end: the letter in column 4. A block mark is
// written back with the letter of its system.
constexpr std::int32_t kAtxSystemGps = 1;      // 'G' or blank
constexpr std::int32_t kAtxSystemGlonass = 2;  // 'R'
constexpr std::int32_t kAtxSystemGalileo = 3;  // 'E'
constexpr std::int32_t kAtxSystemBeidou = 4;   // 'C'
constexpr std::int32_t kAtxSystemQzss = 5;     // 'J'
constexpr std::int32_t kAtxSystemSbas = 6;     // 'S'
constexpr std::int32_t kAtxSystemNavic = 7;    // 'I'

// The values of a row, in the order of the row and in the units of the file.
// Read-only for callers: an index at or beyond the count is refused.
class tAtxValueList {
public:
    std::size_t Size() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }
    // False (and `value` untouched) when index >= Size().
    bool Get(std::size_t index, double &value) const;

    std::vector<double>::const_iterator begin() const { return values_.begin(); }
    std::vector<double>::const_iterator end() const { return values_.end(); }

    // Changes, for the records that own the list.
    void Clear() { values_.clear(); }
    void Append(double value) { values_.push_back(value); }
    void Reserve(std::size_t count) { values_.reserve(count); }
    void Assign(const double *values, std::size_t count);

private:
    std::vector<double> values_;
};

// The fields of a row line read as the row records read them, for readers that
// store the values elsewhere. `line` is a line as a record holds it: `length`
// characters, blank-padded to at least 80 columns, and terminated.
namespace atxrow {

// The values of a row (NOAZI or azimuth), 8-column fields from column 9 on, up
// to the first field that is not an F8.2 number. The first `capacity` of them
// go to `values`; `count` receives how many the line holds. False when a field
// that passed the number check scans nothing (the records then hold an error).
bool ReadValues(const char *line, std::size_t length, float *values, std::size_t capacity,
                std::size_t &count);

// The values of a row whose fields from column 9 to its end are all whole
// fields of the plain shape of the files (blanks, a minus sign, digits, a point
// and one or two digits): then true, with what ReadValues gives. False for any
// other row, `values` then undefined. The line needs no padding nor a
// terminator, but the character at `length` must be readable and be the end
// of the line (a line feed or a terminator).
bool ReadPlainValues(const char *line, std::size_t length, float *values, std::size_t capacity,
                     std::size_t &count);

// The azimuth of a row whose columns 1-8 are a field of that plain shape, as
// ReadAzimuth reads it; false for any other. Needs what ReadPlainValues needs.
bool ReadPlainAzimuth(const char *line, std::size_t length, float &azimuth);

// The same by the number check and the scan of every field alone, without the
// readings of the common shapes that ReadValues and the records take first:
// the reference those must equal, for tests.
bool ReadValuesByFormat(const char *line, std::size_t length, float *values, std::size_t capacity,
                        std::size_t &count);

// The azimuth of an azimuth row, columns 1-8 as an F8.1 number. False when the
// field is not one.
bool ReadAzimuth(const char *line, std::size_t length, float &azimuth);

}  // namespace atxrow

// Block starts and ends: the system letter and the frequency number. The
// four kinds differ only in their type id and label.
class tAtxRecBlockMark : public tAntexRecord {
public:
    void Transfer(int direction) override;

    std::int32_t GetSystem() const { return system_; }
    std::uint32_t GetFreqNo() const { return freqNo_; }
    void SetSystem(std::int32_t system) { system_ = system; }
    void SetFreqNo(std::uint32_t freqNo) { freqNo_ = freqNo; }

protected:
    explicit tAtxRecBlockMark(int typeId);

private:
    std::int32_t system_;
    std::uint32_t freqNo_;
};

// "START OF FREQUENCY  ".
class tAtxRecSOF final : public tAtxRecBlockMark {
public:
    static constexpr int kTypeId = atxIdStartOfFrequency;

    tAtxRecSOF() : tAtxRecBlockMark(kTypeId) {}
};

// "END OF FREQUENCY    ".
class tAtxRecEOF final : public tAtxRecBlockMark {
public:
    static constexpr int kTypeId = atxIdEndOfFrequency;

    tAtxRecEOF() : tAtxRecBlockMark(kTypeId) {}
};

// "START OF FREQ RMS   ".
class tAtxRecSOR final : public tAtxRecBlockMark {
public:
    static constexpr int kTypeId = atxIdStartOfRms;

    tAtxRecSOR() : tAtxRecBlockMark(kTypeId) {}
};

// "END OF FREQ RMS     ".
class tAtxRecEOR final : public tAtxRecBlockMark {
public:
    static constexpr int kTypeId = atxIdEndOfRms;

    tAtxRecEOR() : tAtxRecBlockMark(kTypeId) {}
};

// "NORTH / EAST / UP   ": the nominal offsets of a frequency or an RMS block.
// The label is the same in both; it identifies as atxIdNorthEastUpLine, which
// both kinds accept.
class tAtxRecOffsets : public tAntexRecord {
public:
    bool IsRecordType(int id) const override;
    void Transfer(int direction) override;

    double GetNorth() const { return north_; }
    double GetEast() const { return east_; }
    double GetUp() const { return up_; }
    void SetOffsets(double north, double east, double up) {
        north_ = north;
        east_ = east;
        up_ = up;
    }

protected:
    explicit tAtxRecOffsets(int typeId);

private:
    double north_;
    double east_;
    double up_;
};

// The NOAZI row of a frequency or an RMS block: values that do not depend on
// azimuth. No label: it identifies as atxIdNoAziLine.
class tAtxRecNoAziRow : public tAntexRecord {
public:
    bool IsRecordType(int id) const override;
    void Transfer(int direction) override;

    const tAtxValueList &GetValues() const { return values_; }
    void SetValues(const double *values, std::size_t count) { values_.Assign(values, count); }

protected:
    explicit tAtxRecNoAziRow(int typeId);

private:
    tAtxValueList values_;
};

// One azimuth row of a frequency or an RMS block: the azimuth in columns 1-8,
// then the values along the zenith grid. No label: it identifies as
// atxIdAzimuthLine.
class tAtxRecAzimuthRow : public tAntexRecord {
public:
    bool IsRecordType(int id) const override;
    void Transfer(int direction) override;

    double GetAzimuth() const { return azimuth_; }
    const tAtxValueList &GetValues() const { return values_; }
    void SetAzimuth(double azimuth) { azimuth_ = azimuth; }
    void SetValues(const double *values, std::size_t count) { values_.Assign(values, count); }

protected:
    explicit tAtxRecAzimuthRow(int typeId);

private:
    double azimuth_;
    tAtxValueList values_;
};

// "NORTH / EAST / UP   " in a frequency block.
class tAtxRecNominalNEU final : public tAtxRecOffsets {
public:
    static constexpr int kTypeId = atxIdNominalNEU;

    tAtxRecNominalNEU() : tAtxRecOffsets(kTypeId) {}
};

// "NORTH / EAST / UP   " in an RMS block.
class tAtxRecNominalRMS final : public tAtxRecOffsets {
public:
    static constexpr int kTypeId = atxIdNominalRMS;

    tAtxRecNominalRMS() : tAtxRecOffsets(kTypeId) {}
};

// The NOAZI row of a frequency block.
class tAtxRecIndElvCorr final : public tAtxRecNoAziRow {
public:
    static constexpr int kTypeId = atxIdIndElvCorr;

    tAtxRecIndElvCorr() : tAtxRecNoAziRow(kTypeId) {}
};

// The NOAZI row of an RMS block.
class tAtxRecIndElvCorrRMS final : public tAtxRecNoAziRow {
public:
    static constexpr int kTypeId = atxIdIndElvCorrRMS;

    tAtxRecIndElvCorrRMS() : tAtxRecNoAziRow(kTypeId) {}
};

// One azimuth row of a frequency block.
class tAtxRecAzElvCorr final : public tAtxRecAzimuthRow {
public:
    static constexpr int kTypeId = atxIdAzElvCorr;

    tAtxRecAzElvCorr() : tAtxRecAzimuthRow(kTypeId) {}
};

// One azimuth row of an RMS block.
class tAtxRecAzElvCorrRMS final : public tAtxRecAzimuthRow {
public:
    static constexpr int kTypeId = atxIdAzElvCorrRMS;

    tAtxRecAzElvCorrRMS() : tAtxRecAzimuthRow(kTypeId) {}
};
