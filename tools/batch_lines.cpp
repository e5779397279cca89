/*
 * Cuts a byte source into lines through one buffer: fill adds blocks of up to 64 KiB, while next
 * and peek take bytes from the offset at_. fill drops the bytes before at_ and sets it to 0, so an
 * offset into the buffer does not outlive a call of it.
 */
#include "batch_lines.h"

bool ByteLines::fill() {
    if (ended_ || taken_ >= mostBytes_) return false;
    buffer_.erase(0, at_);
    at_ = 0;
    char block[65536];
    const long count = read_(source_, block, sizeof block);
    if (count <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(block, static_cast<size_t>(count));
    taken_ += static_cast<size_t>(count);
    return true;
}

std::string ByteLines::peek(size_t count) {
    while (buffer_.size() - at_ < count && fill()) {}
    return buffer_.substr(at_, count);
}

bool ByteLines::next(std::string &line, bool &cut) {
    line.clear();
    cut = false;
    // An empty line and the end of the source both leave line empty; this flag tells them apart.
    bool any = false, overflow = false;
    for (;;) {
        if (at_ == buffer_.size() && !fill()) break;
        any = true;
        const size_t end = buffer_.find('\n', at_);
        const size_t stop = end == std::string::npos ? buffer_.size() : end;
        // One byte beyond the longest line is kept for the CR of a CR LF.
        const size_t room = longest_ + 1 - line.size();
        if (stop - at_ > room) overflow = true;
        line.append(buffer_, at_, stop - at_ > room ? room : stop - at_);
        at_ = end == std::string::npos ? buffer_.size() : end + 1;
        if (end != std::string::npos) break;
    }
    if (!any) return false;
    // With a longest of 4, "abcd" and a CR is a whole line once the CR is gone, while "abcde" is
    // cut to "abcd". After an overflow the last byte kept is not the end of the line, so a CR
    // there stays.
    if (!overflow && !line.empty() && line.back() == '\r') line.pop_back();
    if (overflow || line.size() > longest_) {
        cut = true;
        line.resize(longest_);
    }
    ++number_;
    return true;
}

long BatchLines::ReadStream(void *stream, char *data, size_t size) {
    return static_cast<long>(std::fread(data, 1, size, static_cast<std::FILE *>(stream)));
}

bool BatchLines::next(std::string &line, bool &tooLong) {
    if (!lines_.next(line, tooLong)) return false;
    if (tooLong) line.clear();
    return true;
}
