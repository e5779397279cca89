// Record type ids of the ANTEX lines and the one map between ids and the
// 20-character labels of columns 61-80.
#pragma once

#include <map>
#include <string>
#include <string_view>

enum tAtxRecordId : int {
    atxIdNone = 0,  // not identified
    atxIdComment = 1,
    atxIdVersion = 2,  // "ANTEX VERSION / SYST"
    atxIdRefAnt = 3,   // "PCV TYPE / REFANT   "
    atxIdEndOfHeader = 4,
    atxIdStartOfAntenna = 5,
    atxIdAntenna = 6,    // "TYPE / SERIAL NO    "
    atxIdCalInfo = 7,    // "METH / BY / # / DATE"
    atxIdAzInfo = 8,     // "DAZI                "
    atxIdElInfo = 9,     // "ZEN1 / ZEN2 / DZEN  "
    atxIdFreqInfo = 10,  // "# OF FREQUENCIES    "
    atxIdValidFrom = 11,
    atxIdValidUntil = 12,
    atxIdSinexCode = 13,
    atxIdStartOfFrequency = 14,
    atxIdNominalNEU = 15,  // offsets of a frequency block
    atxIdIndElvCorr = 16,  // NOAZI row of a frequency block (no label)
    atxIdAzElvCorr = 17,   // azimuth row of a frequency block (no label)
    atxIdEndOfFrequency = 18,
    atxIdStartOfRms = 19,
    atxIdNominalRMS = 20,     // offsets of an RMS block
    atxIdIndElvCorrRMS = 21,  // NOAZI row of an RMS block (no label)
    atxIdAzElvCorrRMS = 22,   // azimuth row of an RMS block (no label)
    atxIdEndOfRms = 23,
    atxIdEndOfAntenna = 24,
    // Results of identification only, never the type of a record class:
    atxIdNorthEastUpLine = 25,  // "NORTH / EAST / UP   ": id 15 or 20 by block
    atxIdNoAziLine = 26,        // unlabelled line starting "   NOAZI": id 16 or 21
    atxIdAzimuthLine = 27,      // unlabelled line whose columns 1-8 are an F8.1: 17 or 22
};

// Width of a label, columns 61-80.
constexpr int kAtxLabelWidth = 20;
// Number of columns before the label.
constexpr int kAtxDataWidth = 60;

class tAntexRecordMap {
public:
    // The one instance. It is built while the program or library loads,
    // before any record is used, and is never changed afterwards.
    static const tAntexRecordMap &Instance();
    // Releases the instance (the library is unloaded); a later Instance()
    // builds it again.
    static void Release();

    virtual ~tAntexRecordMap();

    // Exact, case-sensitive lookup of a 20-character label, blanks included;
    // 0 when the label is unknown. "NORTH / EAST / UP   " gives 25.
    int LabelToId(std::string_view label) const;

    // The 20-character label of a record type id; empty for the unlabelled
    // rows (16, 17, 21, 22) and for ids that are not record types.
    std::string IdToLabel(int id) const;

    tAntexRecordMap(const tAntexRecordMap &) = delete;
    tAntexRecordMap &operator=(const tAntexRecordMap &) = delete;

private:
    tAntexRecordMap();

    std::map<int, std::string> idToLabel_;
    std::map<std::string, int, std::less<>> labelToId_;
    bool mayStartLabel_[256] = {};  // the first characters of the labels
};
