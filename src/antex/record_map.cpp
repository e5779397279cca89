#include "antex/record_map.h"

namespace {

struct LabelEntry {
    int id;
    const char *label;  // 20 characters, or empty for the unlabelled rows
};

constexpr LabelEntry kLabels[] = {
    {atxIdComment, "COMMENT             "},
    {atxIdVersion, "ANTEX VERSION / SYST"},
    {atxIdRefAnt, "PCV TYPE / REFANT   "},
    {atxIdEndOfHeader, "END OF HEADER       "},
    {atxIdStartOfAntenna, "START OF ANTENNA    "},
    {atxIdAntenna, "TYPE / SERIAL NO    "},
    {atxIdCalInfo, "METH / BY / # / DATE"},
    {atxIdAzInfo, "DAZI                "},
    {atxIdElInfo, "ZEN1 / ZEN2 / DZEN  "},
    {atxIdFreqInfo, "# OF FREQUENCIES    "},
    {atxIdValidFrom, "VALID FROM          "},
    {atxIdValidUntil, "VALID UNTIL         "},
    {atxIdSinexCode, "SINEX CODE          "},
    {atxIdStartOfFrequency, "START OF FREQUENCY  "},
    {atxIdNominalNEU, "NORTH / EAST / UP   "},
    {atxIdIndElvCorr, ""},
    {atxIdAzElvCorr, ""},
    {atxIdEndOfFrequency, "END OF FREQUENCY    "},
    {atxIdStartOfRms, "START OF FREQ RMS   "},
    {atxIdNominalRMS, "NORTH / EAST / UP   "},
    {atxIdIndElvCorrRMS, ""},
    {atxIdAzElvCorrRMS, ""},
    {atxIdEndOfRms, "END OF FREQ RMS     "},
    {atxIdEndOfAntenna, "END OF ANTENNA      "},
};

// A plain pointer, released by Release(): no static destructor of the map
// runs when the program or the library goes.
const tAntexRecordMap *g_instance = nullptr;

// Builds the map while the program or the shared library is loaded, so that
// it exists before any record is used.
[[maybe_unused]] const tAntexRecordMap &g_builtAtLoad = tAntexRecordMap::Instance();

}  // namespace

const tAntexRecordMap &tAntexRecordMap::Instance() {
    if (g_instance == nullptr) g_instance = new tAntexRecordMap;
    return *g_instance;
}

void tAntexRecordMap::Release() {
    delete g_instance;
    g_instance = nullptr;
}

tAntexRecordMap::tAntexRecordMap() {
    for (const LabelEntry &entry : kLabels) {
        idToLabel_.emplace(entry.id, entry.label);
        if (entry.label[0] == '\0') continue;
        // The offsets label serves frequency and RMS blocks alike: it
        // identifies as its own id, resolved by the block the caller is in.
        int id = (entry.id == atxIdNominalNEU || entry.id == atxIdNominalRMS) ? atxIdNorthEastUpLine
                                                                              : entry.id;
        labelToId_.emplace(entry.label, id);
        mayStartLabel_[static_cast<unsigned char>(entry.label[0])] = true;
    }
}

tAntexRecordMap::~tAntexRecordMap() = default;

int tAntexRecordMap::LabelToId(std::string_view label) const {
    // Most lines of a file are rows of values, whose label columns hold
    // numbers: no label begins with their first character.
    if (label.empty() || !mayStartLabel_[static_cast<unsigned char>(label[0])]) return atxIdNone;
    auto found = labelToId_.find(label);
    return found == labelToId_.end() ? atxIdNone : found->second;
}

std::string tAntexRecordMap::IdToLabel(int id) const {
    auto found = idToLabel_.find(id);
    return found == idToLabel_.end() ? std::string() : found->second;
}
