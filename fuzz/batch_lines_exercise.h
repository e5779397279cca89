// One fuzz input as the standard input of batch work: the line reader gives
// exactly the lines of the bytes, numbered from 1, each without its line end
// (LF, or CR LF), a line longer than the longest request as too long, and a
// NUL byte as a byte like any other. Shared by the fuzz target and by the test
// that replays the seeds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_lines.h"

namespace batch_fuzz {

// Stops the run at a broken promise of the reader.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

struct Line {
    std::string text;
    bool tooLong;
    bool operator==(const Line &o) const { return text == o.text && tooLong == o.tooLong; }
};

// The lines the bytes hold, split here without the reader.
inline std::vector<Line> Expected(const std::string &bytes) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        std::string text =
            bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const bool tooLong = text.size() > BatchLines::kLongestLine;
        lines.push_back({tooLong ? std::string() : text, tooLong});
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

inline void Exercise(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    // The bytes as a stream in memory, or in a temporary file where the
    // system has no such stream.
    std::FILE *in = size > 0 ? fmemopen(const_cast<char *>(bytes.data()), size, "r") : nullptr;
    if (in == nullptr) {
        in = std::tmpfile();
        Require(in != nullptr);
        Require(size == 0 || std::fwrite(data, 1, size, in) == size);
        std::rewind(in);
    }
    BatchLines reader(in);
    std::vector<Line> read;
    std::string text;
    bool tooLong = false;
    while (reader.next(text, tooLong)) {
        read.push_back({text, tooLong});
        Require(reader.number() == static_cast<int>(read.size()));
    }
    Require(!reader.next(text, tooLong));  // the end stays the end
    std::fclose(in);
    Require(read == Expected(bytes));
}

}  // namespace batch_fuzz
