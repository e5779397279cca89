// Line and character reading of calibration files in text mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corrections/calibration_stream.h"

namespace {

// A stream over a temporary file holding `content`.
class StreamOver {
public:
    explicit StreamOver(const std::string &content) : file_(std::tmpfile()) {
        std::fwrite(content.data(), 1, content.size(), file_);
        std::rewind(file_);
        stream_ = new CalibrationStream(file_);
    }
    ~StreamOver() {
        delete stream_;
        std::fclose(file_);
    }
    std::vector<std::string> Lines(size_t capacity) {
        std::vector<std::string> lines;
        std::vector<char> buffer(capacity);
        int n;
        while ((n = stream_->ReadLine(buffer.data(), capacity)) >= 0) {
            EXPECT_EQ(static_cast<size_t>(n), std::string(buffer.data()).size());
            lines.emplace_back(buffer.data());
        }
        return lines;
    }
    std::string Chars() {
        std::string text;
        int c;
        while ((c = stream_->ReadChar()) != EOF) text += static_cast<char>(c);
        return text;
    }

private:
    FILE *file_;
    CalibrationStream *stream_;
};

using Lines = std::vector<std::string>;

TEST(CalibrationStream, LineEnds) {
    EXPECT_EQ(StreamOver("a\nb\r\nc\rd\n\nlast").Lines(200), (Lines{"a", "b", "c\rd", "", "last"}));
    EXPECT_EQ(StreamOver("").Lines(200), Lines{});
    EXPECT_EQ(StreamOver("\n").Lines(200), Lines{""});
    EXPECT_EQ(StreamOver("x\r").Lines(200), Lines{"x\r"});
    EXPECT_EQ(StreamOver("a\r\r\nb").Chars(), "a\r\nb");
}

TEST(CalibrationStream, LongLinesComeInPieces) {
    // Room for 4 characters, the line feed counted.
    EXPECT_EQ(StreamOver("abcdefghij\nxy\n").Lines(5), (Lines{"abcd", "efgh", "ij", "xy"}));
    EXPECT_EQ(StreamOver("abcd\nxy\n").Lines(5), (Lines{"abcd", "", "xy"}));
    // A carriage return and a line feed count as the one line feed.
    EXPECT_EQ(StreamOver("abc\r\nxy\r\n").Lines(5), (Lines{"abc", "xy"}));
    EXPECT_EQ(StreamOver("abcd\r\nxy").Lines(5), (Lines{"abcd", "", "xy"}));
    std::string line199(199, 'x');
    EXPECT_EQ(StreamOver(line199 + "y\n").Lines(200), (Lines{line199, "y"}));
}

TEST(CalibrationStream, PairSplitAcrossTheReadBlock) {
    // The stream reads the file in blocks of 16384 bytes: put the carriage
    // return at the end of the first block and the line feed at the start of
    // the next, and the same for a line that fills the room exactly.
    for (size_t before : {16383u, 16382u, 16384u}) {
        std::string content(before, 'a');
        content += "\r\nnext\n";
        Lines lines = StreamOver(content).Lines(20000);
        ASSERT_EQ(lines.size(), 2u) << before;
        EXPECT_EQ(lines[0], std::string(before, 'a'));
        EXPECT_EQ(lines[1], "next");
    }
    std::string content(16383, 'b');
    content += "\r\n";
    EXPECT_EQ(StreamOver(content).Chars(), std::string(16383, 'b') + "\n");
}

}  // namespace
