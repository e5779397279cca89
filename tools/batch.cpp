/*
 * Reads requests line by line, hands the words of each to a callback and gathers the rows it adds
 * in one buffer. A row is made either from cells of any kind or, with less work, from a text and
 * numbers written in place; both must give the same text and both finish in end_row. The header
 * goes out with the first row, so a batch without results prints none. Rows reach standard output
 * once the buffer holds 1 MiB, on flush or at destruction.
 */
#include "batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "report.h"
#include "words.h"

namespace {

constexpr size_t kMinimumWidth = 9;

}  // namespace

BatchOutput::BatchOutput(Format format, std::vector<std::string> columns)
    : format_(format), columns_(std::move(columns)) {
    for (const auto &column : columns_) {
        keys_.push_back(json_quoted(json_key(column)));
        // The width is in bytes: a name of 5 gets a column of 9, a name of 12 one of 12. A longer
        // value is not cut but pushes the rest of its row to the right.
        widths_.push_back(std::max(column.size(), kMinimumWidth));
    }
}

void BatchOutput::start() {
    started_ = true;
    if (format_ == Format::Table) {
        std::string header, rule;
        for (size_t c = 0; c < columns_.size(); ++c) {
            header +=
                (c ? "  " : "") + columns_[c] + std::string(widths_[c] - columns_[c].size(), ' ');
            rule += (c ? "  " : "") + std::string(widths_[c], '-');
        }
        while (!header.empty() && header.back() == ' ') header.pop_back();
        out_ += header + "\n" + rule + "\n";
    } else if (format_ == Format::Csv) {
        std::string header;
        for (size_t c = 0; c < columns_.size(); ++c) header += (c ? "," : "") + columns_[c];
        out_ += header + "\n";
    }
}

// One cell: `text` is the cell's text as a table shows it (a number already
// formatted), in the format's form.
void BatchOutput::cell(size_t column, Cell::Kind kind, const char *text, size_t length) {
    // end_row trims back to this offset at most, so it has to be set before anything of the row is
    // written.
    if (column == 0) rowStart_ = out_.size();
    if (format_ != Format::Table) {
        if (format_ == Format::Json) {
            out_ += column ? ", " : "{";
            out_ += keys_[column];
            out_ += ": ";
        } else if (column) {
            out_ += ',';
        }
        // A number as it is; any other cell as the format writes it.
        if (kind == Cell::Number) {
            out_.append(text, length);
        } else {
            Cell c;
            c.kind = kind;
            c.text.assign(text, length);
            out_ += format_ == Format::Json ? json_value(c) : csv_text(c);
        }
    } else {
        if (column) out_ += "  ";
        const size_t width = widths_[column];
        // Sizes are unsigned, so a text longer than its column needs the test: without it the pad
        // would wrap to a huge count.
        const size_t pad = width > length ? width - length : 0;
        if (kind == Cell::Number) out_.append(pad, ' ');
        out_.append(text, length);
        if (kind != Cell::Number) out_.append(pad, ' ');
    }
}

void BatchOutput::end_row() {
    if (format_ == Format::Json) out_ += '}';
    // Blanks are trimmed from tables only, as in CSV a blank at the end belongs to the value. The
    // bound on rowStart_ also keeps back() off an empty buffer.
    while (format_ == Format::Table && out_.size() > rowStart_ && out_.back() == ' ')
        out_.pop_back();
    out_ += '\n';
    // Flushing between rows only is what lets the row functions hold offsets into out_ while they
    // build a line.
    if (out_.size() >= (1u << 20)) flush();
}

void BatchOutput::row(const std::vector<Cell> &cells) {
    if (!started_) start();
    static const Cell kMissing = Cell::missing();
    for (size_t c = 0; c < columns_.size(); ++c) {
        // A short list is filled up with missing cells and surplus cells are dropped, so the row
        // keeps the shape of the header.
        const Cell &one = c < cells.size() ? cells[c] : kMissing;
        const std::string text = format_ == Format::Table ? table_text(one) : one.text;
        if (format_ != Format::Table && one.kind != Cell::Number) {
            // JSON and CSV print the cell as it is (a list, a flag, missing).
            if (c == 0) rowStart_ = out_.size();
            if (format_ == Format::Json) {
                out_ += (c ? ", " : "{") + keys_[c] + ": " + json_value(one);
            } else {
                out_ += (c ? "," : "") + csv_text(one);
            }
            continue;
        }
        cell(c, one.kind, text.data(), text.size());
    }
    end_row();
}

void BatchOutput::row(const std::string &text, const Number *numbers, size_t count) {
    if (!started_) start();
    // The first cell as the format writes it, kept for the next rows of the
    // same text.
    if (!prefixKept_ || text != prefixText_) {
        // The cell is written to the end of out_ by the usual code, copied with its padding or
        // key, then cut off again. prefixKept_ is needed because an empty first text would equal
        // the initial prefixText_.
        const size_t before = out_.size();
        cell(0, text.empty() ? Cell::Missing : Cell::Text, text.data(), text.size());
        prefix_.assign(out_, before, std::string::npos);
        out_.resize(before);
        prefixText_ = text;
        prefixKept_ = true;
    }
    // The rest formatted in place: a number takes at most 64 characters, and
    // so does what comes before it.
    const size_t start = out_.size();
    out_.resize(start + prefix_.size() + (count + 1) * 160);
    char *line = &out_[start];
    size_t length = prefix_.size();
    std::memcpy(line, prefix_.data(), length);
    // The text holds column 0, so number k goes to column k + 1, and numbers beyond the last
    // column are dropped.
    for (size_t k = 0; k < count && k + 1 < columns_.size(); ++k) {
        const size_t column = k + 1;
        // JSON has no word for a value that is not a finite number.
        const bool missing = std::isnan(numbers[k].value) ||
                             (format_ == Format::Json && !std::isfinite(numbers[k].value));
        char formatted[64];
        const char *digits = formatted;
        std::string wide;  // a number of more digits than `formatted` holds
        int width =
            missing ? 0 : format_number_to(formatted, numbers[k].value, numbers[k].decimals);
        // A negative width means the number did not fit in 64 characters, and it is formatted
        // again as a string.
        if (width < 0) {
            wide = format_number(numbers[k].value, numbers[k].decimals);
            width = static_cast<int>(wide.size());
            digits = wide.data();
            out_.resize(out_.size() + wide.size() + widths_[column]);
            // Growing out_ may move its storage, so the pointer is taken again; length is an
            // offset and stays right.
            line = &out_[start];
        }
        if (format_ == Format::Json) {
            line[length++] = ',';
            line[length++] = ' ';
            std::memcpy(line + length, keys_[column].data(), keys_[column].size());
            length += keys_[column].size();
            line[length++] = ':';
            line[length++] = ' ';
            if (missing) {
                std::memcpy(line + length, "null", 4);
                length += 4;
            }
        } else if (format_ == Format::Csv) {
            line[length++] = ',';
        } else {
            line[length++] = ' ';
            line[length++] = ' ';
            // Numbers to the right of their column, a missing one to the left.
            const size_t used = missing ? 1 : static_cast<size_t>(width);
            // In a column of 9, a number of 6 characters gets 3 blanks before it, while a missing
            // one is a dash with 8 blanks after it.
            const size_t pad = widths_[column] > used ? widths_[column] - used : 0;
            if (missing) {
                line[length++] = '-';
                std::memset(line + length, ' ', pad);
            } else {
                std::memset(line + length, ' ', pad);
            }
            length += pad;
        }
        // For a missing value width is 0 and nothing is copied: the null or dash is already there,
        // and a CSV field stays empty.
        std::memcpy(line + length, digits, static_cast<size_t>(width));
        length += static_cast<size_t>(width);
    }
    // Cuts off the unused part of the generous resize above; what lies beyond length was never
    // part of the row.
    out_.resize(start + length);
    // With a kept prefix cell() was not called, so the start of the row has to be set here for the
    // trimming in end_row.
    rowStart_ = start;
    end_row();
}

void BatchOutput::flush() {
    if (!out_.empty()) std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
    rowStart_ = 0;
}

int run_batch(BatchOutput &out, BatchRequest request, void *state) {
    BatchLines lines(stdin);
    std::string text, error;
    std::vector<std::string> words;
    bool tooLong = false;
    int failures = 0;
    while (lines.next(text, tooLong)) {
        // Blank, comment and refused lines are counted too, so the number is the line's place in
        // the input.
        const int line = lines.number();
        if (tooLong) {
            batch_notice(line, "the line is too long");
            ++failures;
            continue;
        }
        if (text.find('\0') != std::string::npos) {
            batch_notice(line, "the line holds a NUL byte");
            ++failures;
            continue;
        }
        split_words(text, words);
        if (words.empty() || words[0][0] == '#') continue;
        // Keeps the reason of an earlier line from being reported for this one.
        error.clear();
        if (!request(state, words, line, out, error)) {
            batch_notice(line, error);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

bool batch_requested(const Context &context) {
    return context.arguments.size() == 1 && context.arguments[0] == "-";
}

void batch_notice(int line, const std::string &text) {
    notice("line " + std::to_string(line) + ": " + text);
}
