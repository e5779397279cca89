// Building ANTEX lines for the record tests.
#pragma once

#include <string>

#include "antex/antex.h"

namespace antex_test {

// `data` blank-padded (or cut) to 60 columns, followed by the 20-column label.
inline std::string Labelled(const std::string &data, const std::string &label) {
    std::string line = data.substr(0, 60);
    line.resize(60, ' ');
    std::string field = label.substr(0, 20);
    field.resize(20, ' ');
    return line + field;
}

inline std::string LabelOf(int typeId) { return tAntexRecordMap::Instance().IdToLabel(typeId); }

// Hands `line` to `record`; the result of SetLine.
inline bool Read(tAntexRecord &record, const std::string &line) {
    return record.SetLine(line.data(), static_cast<unsigned>(line.size()));
}

// The id a plain identification record gives `line`.
inline int IdentifyLine(const std::string &line) {
    tAntexRecord probe;
    Read(probe, line);
    return probe.GetType();
}

inline std::string Written(tAntexRecord &record) {
    record.Format();
    return std::string(record.GetLine(), record.GetLineLength());
}

}  // namespace antex_test
