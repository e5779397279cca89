// Lines of the files and streams the command reads (batch input, RINEX
// headers), each measured by the bytes read: a NUL byte inside a line neither
// hides the rest of the line nor shifts the lines after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ByteLines {
public:
    // Reads up to `size` bytes from the source: the count, 0 at the end, -1 on an error.
    using Read = long (*)(void *source, char *data, size_t size);

    // Lines of at most `longest` bytes; no more than `mostBytes` bytes are read.
    ByteLines(Read read, void *source, size_t longest, size_t mostBytes = SIZE_MAX)
        : read_(read), source_(source), longest_(longest), mostBytes_(mostBytes) {}
    // The next line without its line end (LF, or CR LF) and its number (from
    // 1). A longer line than `longest` is read to its end and cut to `longest`
    // bytes, with *cut set. False at the end.
    bool next(std::string &line, bool &cut);
    int number() const { return number_; }
    // The first bytes still to be read (at most `count`), without taking them.
    std::string peek(size_t count);

private:
    bool fill();

    Read read_;
    void *source_;
    size_t longest_;
    size_t mostBytes_;
    size_t taken_ = 0;
    std::string buffer_;
    size_t at_ = 0;
    int number_ = 0;
    bool ended_ = false;
};

// The lines of batch input from a stream.
class BatchLines {
public:
    // Requests are short: a longer line than this is too long for any of them.
    static constexpr size_t kLongestLine = 4094;

    explicit BatchLines(std::FILE *in) : lines_(ReadStream, in, kLongestLine) {}
    // The next line, without its line end, and its number (from 1). A line
    // longer than kLongestLine is read to its end and given as too long, its
    // text empty. False at the end of the input.
    bool next(std::string &line, bool &tooLong);
    int number() const { return lines_.number(); }

private:
    static long ReadStream(void *stream, char *data, size_t size);

    ByteLines lines_;
};
