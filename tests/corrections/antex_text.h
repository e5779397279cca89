// ANTEX text for the calibration tests: a header and elevation-only entries
// (zenith 0 to 10 in steps of 5) whose frequency and RMS blocks are chosen
// by the test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace antex_text {

// One 80-column line: data in columns 1-60, the label in 61-80.
inline std::string Line(const std::string &data, const char *label) {
    char line[96];
    std::snprintf(line, sizeof line, "%-60.60s%-20.20s\n", data.c_str(), label);
    return line;
}

inline std::string Header(char pcvType = 'A') {
    return Line("     1.4            M", "ANTEX VERSION / SYST") +
           Line(std::string(1, pcvType), "PCV TYPE / REFANT") + Line("", "END OF HEADER");
}

// A frequency block ("G01") whose offsets and NOAZI values all derive from
// `value`: north value, east -value, up 60 + value; the row value, value / 10,
// -value / 10 for zenith 0, 5, 10.
inline std::string Block(const std::string &name, double value) {
    char text[96];
    std::string block = Line("   " + name, "START OF FREQUENCY");
    std::snprintf(text, sizeof text, "%10.2f%10.2f%10.2f", value, -value, 60.0 + value);
    block += Line(text, "NORTH / EAST / UP");
    std::snprintf(text, sizeof text, "   NOAZI%8.2f%8.2f%8.2f\n", value, value / 10, -value / 10);
    block += text;
    return block + Line("   " + name, "END OF FREQUENCY");
}

// An RMS block; its lines would end the scan if they were read as values
// (azimuth rows under DAZI 0, a short NOAZI row, an offsets line that does
// not read).
inline std::string RmsBlock(const std::string &name) {
    return Line("   " + name, "START OF FREQ RMS") +
           Line("      0.10      0.10", "NORTH / EAST / UP") + "   NOAZI    0.01\n" +
           "     0.0    0.01    0.01    0.01\n" + Line("", "END OF ANTENNA") +
           Line("   " + name, "END OF FREQ RMS");
}

// An entry of antenna type `type` (20 columns) with `blocks` (block and RMS
// texts) after its description.
inline std::string Entry(const std::string &type, const std::vector<std::string> &blocks,
                         int frequencies = 2) {
    char count[16];
    std::snprintf(count, sizeof count, "%6d", frequencies);
    std::string entry = Line("", "START OF ANTENNA") + Line(type, "TYPE / SERIAL NO") +
                        Line("ROBOT               TEST                     1    01-JAN-20",
                             "METH / BY / # / DATE") +
                        Line("     0.0", "DAZI") +
                        Line("     0.0  10.0   5.0", "ZEN1 / ZEN2 / DZEN") +
                        Line(count, "# OF FREQUENCIES");
    for (const std::string &block : blocks) entry += block;
    return entry + Line("", "END OF ANTENNA");
}

}  // namespace antex_text
