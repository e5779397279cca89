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
    // The pieces as ReadLineView gives them, with the position before each.
    std::vector<std::string> Views(size_t capacity, std::vector<unsigned long long> *positions) {
        std::vector<std::string> lines;
        std::vector<char> buffer(capacity);
        int n = 0;
        unsigned long long at = stream_->Position();
        const char *text;
        while ((text = stream_->ReadLineView(buffer.data(), capacity, n)) != nullptr) {
            lines.emplace_back(text, static_cast<size_t>(n));
            if (positions != nullptr) positions->push_back(at);
            at = stream_->Position();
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

TEST(CalibrationStream, ViewsAreThePiecesOfReadLine) {
    // Random text of short and long lines, line feeds, carriage returns and
    // pairs, some across the read block: the views are the same pieces, and
    // a stream begun at the position of a piece reads on the same.
    unsigned seed = 7;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 40; ++round) {
        std::string content;
        const size_t size = 100 + next() % 40000;
        while (content.size() < size) {
            const unsigned pick = next() % 100;
            if (pick < 8)
                content += '\n';
            else if (pick < 11)
                content += "\r\n";
            else if (pick < 12)
                content += '\r';
            else if (pick < 13)
                content += std::string(next() % 1500, 'L');
            else
                content += static_cast<char>('a' + pick % 26);
        }
        for (size_t capacity : {5u, 80u, 1024u}) {
            std::vector<unsigned long long> positions;
            const Lines views = StreamOver(content).Views(capacity, &positions);
            EXPECT_EQ(views, StreamOver(content).Lines(capacity)) << round << "/" << capacity;
            for (size_t k = 0; k < positions.size(); k += 1 + positions.size() / 7) {
                std::FILE *file = std::tmpfile();
                std::fwrite(content.data(), 1, content.size(), file);
                std::fseek(file, static_cast<long>(positions[k]), SEEK_SET);
                CalibrationStream from(file, positions[k]);
                std::vector<char> buffer(capacity);
                int n = 0;
                for (size_t j = k; j < views.size(); ++j) {
                    const char *text = from.ReadLineView(buffer.data(), capacity, n);
                    ASSERT_NE(text, nullptr);
                    ASSERT_EQ(std::string(text, static_cast<size_t>(n)), views[j])
                        << round << " " << j;
                }
                EXPECT_EQ(from.ReadLineView(buffer.data(), capacity, n), nullptr);
                std::fclose(file);
            }
        }
    }
}

}  // namespace
