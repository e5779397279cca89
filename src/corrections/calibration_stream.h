// Buffered character and line reading of a calibration file in text mode: a
// carriage return directly before a line feed is dropped, a lone carriage
// return stays. The stream reads the file from its current position on and
// reads ahead, so the file's own position is undefined while it is in use;
// Position() tells where in the file the next character stands. A stream may
// also read the bytes of a file held in memory, with the same results.
#pragma once

#include <cstddef>
#include <cstdio>

class CalibrationStream {
public:
    // `start` is the file's position when the stream begins to read it.
    explicit CalibrationStream(FILE *file, unsigned long long start = 0)
        : file_(file), data_(block_), start_(start) {}

    // A stream over the `size` bytes of a file held at `bytes`, from byte
    // `start` on (the end when start lies beyond it). The bytes must stay
    // while the stream is in use.
    CalibrationStream(const char *bytes, size_t size, unsigned long long start)
        : file_(nullptr),
          data_(bytes + Within(start, size)),
          start_(Within(start, size)),
          read_(size - Within(start, size)),
          length_(size - Within(start, size)),
          inMemory_(true) {}

    CalibrationStream(const CalibrationStream &) = delete;
    CalibrationStream &operator=(const CalibrationStream &) = delete;

    // The next character, or EOF.
    int ReadChar() {
        int c = Next();
        if (c != '\r') return c;
        if (Peek() == '\n') return Next();
        return '\r';
    }

    // Reads the next piece of a line into `buffer`, as a line reader with room
    // for capacity - 1 characters does: it stops after a line feed, which is
    // consumed and not stored, or when capacity - 1 characters (the line feed
    // counted) have been taken, so a longer line comes back as several pieces.
    // The piece is always terminated. Returns the number of characters stored,
    // or -1 at the end of the file with nothing read.
    int ReadLine(char *buffer, size_t capacity);

    // The same piece as ReadLine would read, without a copy where it can: the
    // result points into the stream's own block (valid until the next read)
    // or, for a piece that ReadLine has to assemble, into `buffer`. `length`
    // receives the number of characters; the piece is not terminated when it
    // lies in the block. Null at the end of the file with nothing read.
    const char *ReadLineView(char *buffer, size_t capacity, int &length);

    // Reads at most `bytes` (at least one) with the next filling of the
    // block, then whole blocks again: for a reader that knows it needs little.
    void LimitNextBlock(size_t bytes) {
        nextBlock_ = bytes > 0 && bytes < sizeof block_ ? bytes : 0;
    }

    // The byte position of the next character to be read: the stream's start
    // plus what has been taken. A line read from a fresh stream begun at the
    // position of a line comes back the same as it did here.
    unsigned long long Position() const { return start_ + read_ - (length_ - position_); }

private:
    // The byte position `start`, or the end of `size` bytes when it lies beyond.
    static size_t Within(unsigned long long start, size_t size) {
        return start < size ? static_cast<size_t>(start) : size;
    }

    int Next() {
        if (position_ == length_ && !Fill()) return EOF;
        return static_cast<unsigned char>(data_[position_++]);
    }
    int Peek() {
        if (position_ == length_ && !Fill()) return EOF;
        return static_cast<unsigned char>(data_[position_]);
    }
    bool Fill();

    FILE *file_;
    const char *data_;  // the block, or the bytes in memory
    unsigned long long start_;
    unsigned long long read_ = 0;  // bytes taken from the file so far
    size_t position_ = 0;
    size_t length_ = 0;
    size_t nextBlock_ = 0;  // 0: a whole block
    bool inMemory_ = false;
    char block_[16384];
};
