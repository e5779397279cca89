// The antennas of an ANTEX file, read line by line with the library's ANTEX
// record classes: what the catalogue commands need to know of each entry.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct AntexEntry {
    std::string type;    // TYPE / SERIAL NO columns 1-20: model and radome
    std::string serial;  // columns 21-40, without blanks at the ends
    bool satellite =
        false;     // a satellite antenna (SVN code in columns 41-50, or a satellite block name)
    int line = 0;  // the line of TYPE / SERIAL NO, from 1
    bool hasAzimuthStep = false, hasZenithGrid = false, hasFrequencyCount = false;
    bool hasL1 = false, hasL2 = false;  // frequency blocks numbered 1 and 2, each with its values
    bool ended = false;                 // END OF ANTENNA seen
    std::vector<std::string> problems;  // lines the loader would stop at, in words

    std::string model() const;   // columns 1-16 without trailing blanks
    std::string radome() const;  // columns 17-20 without blanks; "NONE" when blank
};

struct AntexFile {
    bool isAntex = false;  // the first line is ANTEX VERSION / SYST
    int pcvType = 0;       // 1 absolute, 2 relative, 0 not given
    std::vector<AntexEntry> entries;
};

// How much of each entry is read: its lines as the loader walks them, or also
// every row of values of the blocks it takes, each as the loader reads it (the
// first one it cannot read is a problem that says where).
enum class AntexReading { Blocks, Rows };

// Reads the file (a regular file only). False, with the reason in words, when
// it cannot be read.
bool read_antex_file(const std::string &path, AntexFile &file, std::string &error,
                     AntexReading reading = AntexReading::Rows);

// Reads the text of a whole file.
void read_antex_text(const std::string &text, AntexFile &file,
                     AntexReading reading = AntexReading::Rows);

// Reads a file's text into `file` in pieces of any size, as they come.
class AntexTextReader {
public:
    AntexTextReader(AntexFile &file, AntexReading reading);
    ~AntexTextReader();
    AntexTextReader(const AntexTextReader &) = delete;
    AntexTextReader &operator=(const AntexTextReader &) = delete;

    void feed(const char *data, size_t size);
    // The last line, when the text does not end with a line end.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The name under which the library looks an entry up among the RINEX names:
// the type with a NONE radome left out and underscores that pad the model into
// the radome columns blanked, trimmed, then the serial number.
std::string antex_lookup_name(const AntexEntry &entry);
