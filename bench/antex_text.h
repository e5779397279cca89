// The text of an ANTEX file in the pieces the benchmarks build larger files
// from: its header and its entries.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Whether the line carries the label in columns 61 on.
inline bool IsAntexLabel(const std::string &line, const char *label) {
    return line.size() >= 60 && line.compare(60, std::string(label).size(), label) == 0;
}

struct AntexText {
    std::string header;                // up to END OF HEADER, each line with its end
    std::vector<std::string> entries;  // START OF ANTENNA to END OF ANTENNA, in file order
};

inline AntexText SplitAntex(const std::string &text) {
    AntexText pieces;
    std::istringstream in(text);
    std::string line, entry;
    bool inHeader = true, inEntry = false;
    while (std::getline(in, line)) {
        if (inHeader) {
            pieces.header += line + "\n";
            if (IsAntexLabel(line, "END OF HEADER")) inHeader = false;
            continue;
        }
        if (IsAntexLabel(line, "START OF ANTENNA")) {
            entry.clear();
            inEntry = true;
        }
        if (inEntry) entry += line + "\n";
        if (IsAntexLabel(line, "END OF ANTENNA") && inEntry) {
            pieces.entries.push_back(entry);
            inEntry = false;
        }
    }
    return pieces;
}

// The entry's line that carries the label; empty when it has none.
inline std::string AntexLine(const std::string &entry, const char *label) {
    std::istringstream in(entry);
    std::string line;
    while (std::getline(in, line))
        if (IsAntexLabel(line, label)) return line;
    return std::string();
}

// The entry without its lines that carry the label.
inline std::string WithoutAntexLines(const std::string &entry, const char *label) {
    std::istringstream in(entry);
    std::string line, kept;
    while (std::getline(in, line))
        if (!IsAntexLabel(line, label)) kept += line + "\n";
    return kept;
}
