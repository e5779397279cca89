#include "corrections/calibration_stream.h"

#include <cstring>

bool CalibrationStream::Fill() {
    if (file_ == nullptr || inMemory_) return false;
    position_ = 0;
    length_ = std::fread(block_, 1, nextBlock_ != 0 ? nextBlock_ : sizeof block_, file_);
    nextBlock_ = 0;
    read_ += length_;
    return length_ > 0;
}

int CalibrationStream::ReadLine(char *buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return -1;
    buffer[0] = '\0';
    if (capacity < 2) return 0;
    const size_t room = capacity - 1;  // characters a piece may take, the line feed counted
    size_t stored = 0;
    size_t taken = 0;
    bool any = false;
    while (taken < room) {
        if (position_ == length_ && !Fill()) break;
        const char *start = data_ + position_;
        size_t count = length_ - position_;
        if (count > room - taken) count = room - taken;
        const void *feed = std::memchr(start, '\n', count);
        size_t span =
            feed != nullptr ? static_cast<size_t>(static_cast<const char *>(feed) - start) : count;
        std::memcpy(buffer + stored, start, span);
        stored += span;
        taken += span;
        position_ += span;
        any = any || span > 0 || feed != nullptr;
        if (feed != nullptr) {
            ++position_;  // the line feed
            if (span > 0 && buffer[stored - 1] == '\r') {
                --stored;  // a carriage return and a line feed read as one line feed
            } else {
                ++taken;
            }
            break;
        }
        // A carriage return at the end of what was taken: a line feed right
        // after it makes the pair one line feed, which ends the line.
        if (span > 0 && buffer[stored - 1] == '\r' && Peek() == '\n') {
            ++position_;
            --stored;
            break;
        }
    }
    buffer[stored] = '\0';
    if (!any) return -1;
    return static_cast<int>(stored);
}

const char *CalibrationStream::ReadLineView(char *buffer, size_t capacity, int &length) {
    if (buffer != nullptr && capacity >= 2 && (position_ < length_ || Fill())) {
        // A line feed within what ReadLine would take at once, with no
        // carriage return before it: the piece is that run of the block.
        const char *start = data_ + position_;
        size_t count = length_ - position_;
        if (count > capacity - 1) count = capacity - 1;
        const void *feed = std::memchr(start, '\n', count);
        if (feed != nullptr) {
            const size_t span = static_cast<size_t>(static_cast<const char *>(feed) - start);
            if (span == 0 || start[span - 1] != '\r') {
                position_ += span + 1;
                length = static_cast<int>(span);
                return start;
            }
        }
    }
    length = ReadLine(buffer, capacity);
    return length >= 0 ? buffer : nullptr;
}
