// A fuzz input as a file on disk, for a reader that needs one: written in the
// temporary folder (TMPDIR, else TEMP on Windows, else /tmp), one file per
// process and stem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <process.h>
#define GNSSANT_FUZZ_PROCESS_ID _getpid()
#else
#include <unistd.h>
#define GNSSANT_FUZZ_PROCESS_ID getpid()
#endif

namespace fuzz_input {

inline std::string TemporaryPath(const char *stem, const char *extension) {
    const char *folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') folder = std::getenv("TEMP");
    const std::string base = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    return base + "/" + stem + std::to_string(GNSSANT_FUZZ_PROCESS_ID) + extension;
}

// Writes the input to `path` and opens that file for reading; null when either
// fails.
inline FILE *WrittenAndOpened(const std::string &path, const std::uint8_t *data, std::size_t size) {
    FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return nullptr;
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

}  // namespace fuzz_input
