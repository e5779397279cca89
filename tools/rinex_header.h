// The header of a RINEX observation file (versions 2, 3 and 4; gzip-compressed
// too when the program was built with zlib): what a processing program takes
// from it about the antenna.
#pragma once

#include <string>

struct RinexHeader {
    double version = 0.0;
    std::string markerName;     // MARKER NAME, columns 1-60
    std::string antennaSerial;  // ANT # / TYPE, columns 1-20
    std::string antennaType;    // ANT # / TYPE, columns 21-40: model and radome
    bool hasAntenna = false;
    bool hasDelta = false;
    double deltaHeight = 0.0, deltaEast = 0.0, deltaNorth = 0.0;  // ANTENNA: DELTA H/E/N, metres
};

// Reads the header up to END OF HEADER. False, with the reason in words, when
// the file cannot be read or is no RINEX observation file of version 2 to 4.
bool read_rinex_header(const std::string &path, RinexHeader &header, std::string &error);

// Whether the program reads gzip-compressed files.
bool rinex_reads_gzip();
