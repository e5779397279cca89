// One fuzz input as a RINEX observation file, read by the command's header
// reader as it is and, with zlib, gzip-compressed: both reads give the same
// result (the same fields, or the same failure), within the fields' widths.
// Shared by the fuzz target and by the test that replays the seeds.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rinex_header.h"

#if defined(GNSSANT_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace rinex_fuzz {

// Stops the run at a broken promise of the reader.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline bool Write(const std::string &path, const std::uint8_t *data, std::size_t size) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

inline bool Same(const RinexHeader &a, const RinexHeader &b) {
    return a.version == b.version && a.markerName == b.markerName &&
           a.antennaSerial == b.antennaSerial && a.antennaType == b.antennaType &&
           a.hasAntenna == b.hasAntenna && a.hasDelta == b.hasDelta &&
           a.deltaHeight == b.deltaHeight && a.deltaEast == b.deltaEast &&
           a.deltaNorth == b.deltaNorth;
}

// What a read that succeeded promises of its fields.
inline void RequireWithinWidths(const RinexHeader &header) {
    Require(header.version >= 2.0 && header.version < 5.0);
    Require(header.markerName.size() <= 60 && header.antennaSerial.size() <= 20 &&
            header.antennaType.size() <= 20);
    Require(header.hasAntenna || (header.antennaSerial.empty() && header.antennaType.empty()));
    Require(!header.hasDelta ||
            (std::isfinite(header.deltaHeight) && std::isfinite(header.deltaEast) &&
             std::isfinite(header.deltaNorth)));
}

inline void Exercise(const std::uint8_t *data, std::size_t size, const std::string &folder) {
    const std::string plain = folder + "/header.rnx";
    Require(Write(plain, data, size));
    RinexHeader read;
    std::string error;
    const bool ok = read_rinex_header(plain, read, error);
    Require(ok ? error.empty() : !error.empty());
    if (ok) RequireWithinWidths(read);
#if defined(GNSSANT_HAVE_ZLIB)
    // An input that is gzip data itself is read through one layer only.
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) return;
    const std::string packed = folder + "/header.rnx.gz";
    gzFile out = gzopen(packed.c_str(), "wb");
    Require(out != nullptr);
    Require(size == 0 || gzwrite(out, data, static_cast<unsigned>(size)) == static_cast<int>(size));
    Require(gzclose(out) == Z_OK);
    RinexHeader unpacked;
    std::string unpackedError;
    const bool unpackedOk = read_rinex_header(packed, unpacked, unpackedError);
    Require(unpackedOk == ok && unpackedError == error);
    Require(!ok || Same(read, unpacked));
#endif
}

}  // namespace rinex_fuzz
