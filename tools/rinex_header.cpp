#include "rinex_header.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number_words.h"
#include "report.h"
#include "words.h"

#if defined(GNSSANT_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace {

// No header line is read beyond this many: a file without END OF HEADER is no
// observation file this program reads.
constexpr int kMostHeaderLines = 2000;

// Lines of a plain or (with zlib) gzip-compressed file.
class LineReader {
public:
    explicit LineReader(const std::string &path) {
#if defined(GNSSANT_HAVE_ZLIB)
        gz_ = gzopen(path.c_str(), "rb");  // reads an uncompressed file as it is
#else
        file_ = std::fopen(path.c_str(), "rb");
#endif
    }
    ~LineReader() {
#if defined(GNSSANT_HAVE_ZLIB)
        if (gz_) gzclose(gz_);
#else
        if (file_) std::fclose(file_);
#endif
    }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool open() const {
#if defined(GNSSANT_HAVE_ZLIB)
        return gz_ != nullptr;
#else
        return file_ != nullptr;
#endif
    }

    bool next(std::string &line) {
        char buffer[512];
#if defined(GNSSANT_HAVE_ZLIB)
        if (!gzgets(gz_, buffer, sizeof buffer)) return false;
#else
        if (!std::fgets(buffer, sizeof buffer, file_)) return false;
#endif
        line = buffer;
        if (!line.empty() && line.back() != '\n') skip_rest();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return true;
    }

private:
    void skip_rest() {
        char buffer[512];
#if defined(GNSSANT_HAVE_ZLIB)
        while (gzgets(gz_, buffer, sizeof buffer) && buffer[std::strlen(buffer) - 1] != '\n') {}
#else
        while (std::fgets(buffer, sizeof buffer, file_) &&
               buffer[std::strlen(buffer) - 1] != '\n') {}
#endif
    }

#if defined(GNSSANT_HAVE_ZLIB)
    gzFile gz_ = nullptr;
#else
    std::FILE *file_ = nullptr;
#endif
};

std::string columns(const std::string &line, size_t first, size_t count) {
    return line.size() > first ? line.substr(first, count) : std::string();
}

std::string label_of(const std::string &line) { return trimmed(columns(line, 60, 20)); }

bool looks_compressed(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const int a = std::fgetc(file), b = std::fgetc(file);
    std::fclose(file);
    return a == 0x1f && b == 0x8b;
}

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
    if (!rinex_reads_gzip() && looks_compressed(path)) {
        error = "is gzip-compressed, and this gnssant was built without zlib: uncompress it first";
        return false;
    }
    LineReader reader(path);
    if (!reader.open()) {
        error = "cannot be opened";
        return false;
    }
    std::string line;
    if (!reader.next(line) || label_of(line) != "RINEX VERSION / TYPE") {
        error = label_of(line) == "CRINEX VERS   / TYPE"
                    ? "is a compact (Hatanaka) RINEX file: expand it with CRX2RNX first"
                    : "is not a RINEX file: its first line is no RINEX VERSION / TYPE";
        return false;
    }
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
    for (int count = 0; count < kMostHeaderLines && reader.next(line); ++count) {
        const std::string label = label_of(line);
        if (label == "END OF HEADER") return true;
        if (label == "MARKER NAME") {
            header.markerName = trimmed(columns(line, 0, 60));
        } else if (label == "ANT # / TYPE") {
            header.hasAntenna = true;
            header.antennaSerial = trimmed(columns(line, 0, 20));
            header.antennaType = columns(line, 20, 20);
        } else if (label == "ANTENNA: DELTA H/E/N") {
            double values[3] = {0.0, 0.0, 0.0};
            bool ok = true;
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
    error = "has no END OF HEADER";
    return false;
}
