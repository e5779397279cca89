// The satellite entries of an ANTEX file, kept apart from the receiver
// antennas: an entry whose TYPE / SERIAL NO line names a satellite code
// (columns 21-23: a system letter G R E C J S I and two digits, the rest of
// columns 21-40 blank) and an SVN (columns 41-50 not blank). Its type is
// columns 1-20 ("BLOCK IIF"), its COSPAR id columns 51-60; its validity comes
// from VALID FROM and VALID UNTIL, as modified Julian dates in days of the
// file's time scale (GPS time), both ends included. Without VALID FROM it is
// valid from the start of time, without VALID UNTIL to its end.
//
// The index of a file's satellite entries is made by one pass over the file
// that reads only the lines that describe the entries (their TYPE / SERIAL NO
// and validity lines) and keeps each entry's text; an entry's frequency
// blocks are read at the first look-up that lands on it and kept from then
// on. For satellites the file's north, east and up columns are the body
// frame's x, y and z, and its zenith angles are nadir angles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corrections/calibration_stream.h"
#include "corrections/frequency_codes.h"

enum {
    CORR_SATELLITE_TYPE_SIZE = 21,
    CORR_SVN_SIZE = 11,
    CORR_COSPAR_SIZE = 11,
    CORR_EPOCH_TEXT_SIZE = 28
};

struct CorrSatelliteBlock {
    char code[CORR_CODE_SIZE];  // "G01"
    int32_t listed;             // the code's list position; -1 off the list
    double offset[3];           // x, y, z in the body frame; millimetres
    std::vector<double> noazi;  // by nadir angle, millimetres
    std::vector<double> grid;   // azimuth rows: row-major by nadir, then azimuth; may be empty
};

// An epoch of a validity line, its fields as the file gives them.
struct CorrEpochFields {
    bool given = false;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0.0;
};

struct CorrSatelliteEntry {
    char type[CORR_SATELLITE_TYPE_SIZE] = {};
    char code[CORR_CODE_SIZE] = {};
    char svn[CORR_SVN_SIZE] = {};
    char cospar[CORR_COSPAR_SIZE] = {};
    double validFrom;               // -HUGE_VAL without VALID FROM
    double validUntil;              // HUGE_VAL without VALID UNTIL
    CorrEpochFields from, until;    // as the file gives them
    unsigned long long offset = 0;  // where its START OF ANTENNA (or TYPE line) stands
    unsigned long long start = 0;   // where its TYPE / SERIAL NO line stands
    unsigned long long end = 0;     // where the line after its END OF ANTENNA starts
    // Read at the first look-up: 1 read, -1 the entry does not read, 0 not yet.
    int read = 0;
    // The entry's lines until it is read, where the index keeps no bytes of
    // the file; else empty, and the entry is read from start to end there.
    std::string text;
    double nadirMin = 0.0, nadirMax = 0.0, nadirStep = 0.0;
    double azimuthStep = 0.0;  // 0: NOAZI only
    int rows = 0, columns = 1;
    std::vector<CorrSatelliteBlock> blocks;  // in file order, the first of each code
};

// A name of the index: the first 8 characters of an upper-case code or SVN,
// packed, with the number of its entry.
struct CorrSatelliteKey {
    uint64_t name;
    unsigned entry;
    bool whole;  // the name has no more than 8 characters: the packed form is all of it
    bool operator<(const CorrSatelliteKey &other) const {
        return name != other.name ? name < other.name : entry < other.entry;
    }
};

struct CorrSatelliteIndex {
    std::vector<CorrSatelliteEntry> entries;  // in file order
    // The entries by code and by SVN, sorted: of one name in file order.
    std::vector<CorrSatelliteKey> byCode, bySvn;
    // The file's bytes the entries are read from (those the antenna index
    // keeps), or null when each entry keeps its own text.
    const char *bytes = nullptr;
    size_t size = 0;
};

// The text of an epoch, "2009-06-08T23:59:59.9999999", into `text` (room for
// CORR_EPOCH_TEXT_SIZE); empty when it is not given.
void corr_EpochText(const CorrEpochFields &epoch, char *text);

// The modified Julian date of a calendar date and time (no leap seconds).
double corr_ModifiedJulianDate(int year, int month, int day, int hour, int minute, double second);

// The index of the satellite entries of the file read by `stream`, from its
// position on. With `bytes` (the `size` bytes of the whole file, which the
// stream reads and which outlive the index) the entries are read from there,
// else each keeps its text. Exceptions (no memory) are passed on.
std::unique_ptr<CorrSatelliteIndex> corr_IndexSatellites(CalibrationStream &stream,
                                                         const char *bytes = nullptr,
                                                         size_t size = 0);

// The number of entries of the satellite named by `satellite`: a code of
// three characters ("G05") or an SVN ("G050"), any case, blanks around
// allowed; and the number of its entry `n` (in file order), -1 past the last.
size_t corr_SatelliteEntryCount(const CorrSatelliteIndex &index, const char *satellite);
long corr_SatelliteEntryNumber(const CorrSatelliteIndex &index, const char *satellite, size_t n);

// The entry of the satellite valid at `epoch` (MJD): of those whose interval
// holds it, the one with the latest VALID FROM, the first in file order among
// equal ones. ANT_OK with *entry set, read (its blocks);
// ANT_E_NO_ANTENNA when the file has no entry of the satellite;
// ANT_E_NOT_VALID when none is valid then; ANT_E_CALIBRATION when the entry
// does not read.
int corr_FindSatellite(CorrSatelliteIndex &index, const char *satellite, double epoch,
                       const CorrSatelliteEntry **entry);

// Reads the entry's blocks from its text, once. True when it reads: its DAZI
// and ZEN1 / ZEN2 / DZEN lines read, a grid of at most 128 nadir rows, and at
// least one block with its offsets and NOAZI row (and every azimuth row where
// DAZI is not 0); a block that does not read is left out.
bool corr_ReadSatelliteEntry(CorrSatelliteEntry &entry, const CorrSatelliteIndex *index = nullptr);

// The same look-up by a scan of the whole stream from its position on, without
// an index: for the tests and the fuzz target, which hold the index to it.
// Results as corr_FindSatellite; `found` receives the entry read.
int corr_ScanForSatellite(CalibrationStream &stream, const char *satellite, double epoch,
                          CorrSatelliteEntry *found);

// The block a signal names in an entry (the first of the code; for L1 or L2
// the G01 or G02 block, else the first numbered 1 or 2); null when none.
const CorrSatelliteBlock *corr_SatelliteBlock(const CorrSatelliteEntry &entry,
                                              const CorrSignal &signal);

// The variation of a block in millimetres at `nadir` and `azimuth` (degrees,
// finite): the nadir clamped to the grid, the azimuth taken modulo 360 and
// used only where the entry has azimuth rows; linear between the nodes
// (bilinear with azimuth rows).
double corr_SatelliteVariation(const CorrSatelliteEntry &entry, const CorrSatelliteBlock &block,
                               double nadir, double azimuth);

// Adds `weight` times the variation in metres (millimetres / 1000) at each of
// `count` nadir angles (and azimuths; 0 for all when null) to `values`, or
// with `replace` writes it: the loop of the array functions. False when an
// angle is not a finite number (the values are then undefined).
bool corr_AddSatelliteVariations(const CorrSatelliteEntry &entry, const CorrSatelliteBlock &block,
                                 const double *nadirs, const double *azimuths, int32_t count,
                                 double weight, bool replace, double *values);
