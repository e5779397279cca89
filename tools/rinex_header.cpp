/*
 * Reads the labelled lines at the head of a RINEX file into a RinexHeader. HeaderLines hides
 * whether the bytes come through zlib or straight from the descriptor, and gives ByteLines a
 * callback to fetch them. read_rinex_header checks the first line, then takes values from fixed
 * columns according to the label in columns 61 to 80, and succeeds only on reaching END OF HEADER.
 */
#include "rinex_header.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch_lines.h"
#include "file_system.h"
#include "number_words.h"
#include "words.h"

#if defined(GNSSANT_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

// No header line is read beyond this many, nor beyond this many bytes: a file
// without END OF HEADER is no observation file this program reads (and a
// compressed file that never ends one is read no further).
constexpr int kMostHeaderLines = 2000;
constexpr size_t kMostHeaderBytes = 4 << 20;
// Header lines are 80 columns; what a longer line holds beyond this is passed over.
constexpr size_t kLongestLine = 511;

// Lines of a plain or (with zlib) gzip-compressed regular file.
class HeaderLines {
public:
    HeaderLines() = default;
    ~HeaderLines() {
#if defined(GNSSANT_HAVE_ZLIB)
        if (gz_) gzclose(gz_);
#else
        if (descriptor_ >= 0) close_descriptor(descriptor_);
#endif
    }
    // A copy would close the same handle a second time, and its lines_ would still read through
    // the pointer to the first object.
    HeaderLines(const HeaderLines &) = delete;
    HeaderLines &operator=(const HeaderLines &) = delete;

    // Opens the file; false with the reason in `error`.
    bool open(const std::string &path, std::string &error) {
        const int descriptor = open_regular_file(path, error);
        if (descriptor < 0) return false;
#if defined(GNSSANT_HAVE_ZLIB)
        gz_ = gzdopen(descriptor, "rb");  // reads an uncompressed file as it is
        // Once gzdopen succeeds, gzclose also closes the descriptor; only after a failure must it
        // be closed here.
        if (!gz_) {
            close_descriptor(descriptor);
            error = "cannot be opened";
            return false;
        }
#else
        descriptor_ = descriptor;
#endif
        return true;
    }

    std::string peek(size_t count) { return lines_.peek(count); }
    bool next(std::string &line) {
        bool cut = false;
        return lines_.next(line, cut);
    }

private:
    static long Read(void *self, char *data, size_t size) {
#if defined(GNSSANT_HAVE_ZLIB)
        return gzread(static_cast<HeaderLines *>(self)->gz_, data, static_cast<unsigned>(size));
#else
        return read_descriptor(static_cast<HeaderLines *>(self)->descriptor_, data, size);
#endif
    }

#if defined(GNSSANT_HAVE_ZLIB)
    gzFile gz_ = nullptr;
#else
    int descriptor_ = -1;
#endif
    ByteLines lines_{Read, this, kLongestLine, kMostHeaderBytes};
};

// first counts from 0. A line that ends early gives what it has of the columns, or an empty text,
// so short lines need no test by the caller.
std::string columns(const std::string &line, size_t first, size_t count) {
    return line.size() > first ? line.substr(first, count) : std::string();
}

std::string label_of(const std::string &line) { return trimmed(columns(line, 60, 20)); }

}  // namespace

bool rinex_reads_gzip() {
#if defined(GNSSANT_HAVE_ZLIB)
    return true;
#else
    return false;
#endif
}

bool read_rinex_header(const std::string &path, RinexHeader &header, std::string &error) {
    header = RinexHeader();
    HeaderLines reader;
    if (!reader.open(path, error)) return false;
    // These two bytes open every gzip file. They are tested before a line is taken, and only
    // without zlib, since gzread would already have unpacked them.
    if (!rinex_reads_gzip() && reader.peek(2) == "\x1f\x8b") {
        error = "is gzip-compressed, and this gnssant was built without zlib: uncompress it first";
        return false;
    }
    std::string line;
    if (!reader.next(line) || label_of(line) != "RINEX VERSION / TYPE") {
        error = label_of(line) == "CRINEX VERS   / TYPE"
                    ? "is a compact (Hatanaka) RINEX file: expand it with CRX2RNX first"
                    : "is not a RINEX file: its first line is no RINEX VERSION / TYPE";
        return false;
    }
    // The upper bound is exclusive, so 4.02 passes and 5.00 does not.
    if (!parse_double(trimmed(columns(line, 0, 9)), header.version) || header.version < 2.0 ||
        header.version >= 5.0) {
        error = "has RINEX version " + quoted(trimmed(columns(line, 0, 9))) +
                "; versions 2, 3 and 4 are read";
        return false;
    }
    if (trimmed(columns(line, 20, 1)) != "O") {
        error = "is no observation file (file type " + quoted(trimmed(columns(line, 20, 1))) + ")";
        return false;
    }
    // Labels without a branch are passed over, and a label that comes again overwrites the earlier
    // values.
    for (int count = 0; count < kMostHeaderLines && reader.next(line); ++count) {
        const std::string label = label_of(line);
        if (label == "END OF HEADER") return true;
        if (label == "MARKER NAME") {
            header.markerName = trimmed(columns(line, 0, 60));
        } else if (label == "ANT # / TYPE") {
            header.hasAntenna = true;
            header.antennaSerial = trimmed(columns(line, 0, 20));
            // Left untrimmed, unlike the serial number, because the model and radome are told
            // apart by their place in the 20 columns.
            header.antennaType = columns(line, 20, 20);
        } else if (label == "ANTENNA: DELTA H/E/N") {
            double values[3] = {0.0, 0.0, 0.0};
            bool ok = true;
            // Height, east and north begin at indexes 0, 14 and 28. The header takes them only
            // when all three were read, so hasDelta never stands for a partial set.
            for (int i = 0; i < 3; ++i)
                ok = ok && parse_double(trimmed(columns(line, 14 * i, 14)), values[i]);
            if (!ok) {
                error = "has an ANTENNA: DELTA H/E/N line that cannot be read";
                return false;
            }
            header.hasDelta = true;
            header.deltaHeight = values[0];
            header.deltaEast = values[1];
            header.deltaNorth = values[2];
        }
    }
    // Reached when the lines run out or when the limit on their number is met.
    error = "has no END OF HEADER";
    return false;
}
