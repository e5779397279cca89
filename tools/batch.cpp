#include "batch.h"

#include <algorithm>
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
        widths_.push_back(std::max(column.size(), kMinimumWidth));
    }
}

void BatchOutput::row(const std::vector<Cell> &cells) {
    if (!started_) {
        started_ = true;
        if (format_ == Format::Table) {
            std::string header, rule;
            for (size_t c = 0; c < columns_.size(); ++c) {
                header += (c ? "  " : "") + columns_[c] +
                          std::string(widths_[c] - columns_[c].size(), ' ');
                rule += (c ? "  " : "") + std::string(widths_[c], '-');
            }
            while (!header.empty() && header.back() == ' ') header.pop_back();
            std::printf("%s\n%s\n", header.c_str(), rule.c_str());
        } else if (format_ == Format::Csv) {
            std::string header;
            for (size_t c = 0; c < columns_.size(); ++c) header += (c ? "," : "") + columns_[c];
            std::printf("%s\n", header.c_str());
        }
    }
    line_.clear();
    static const Cell kMissing = Cell::missing();
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Cell &cell = c < cells.size() ? cells[c] : kMissing;
        if (format_ == Format::Json) {
            line_ += (c ? ", " : "{") + keys_[c] + ": " + json_value(cell);
        } else if (format_ == Format::Csv) {
            line_ += (c ? "," : "") + csv_text(cell);
        } else {
            const std::string text = table_text(cell);
            const std::string pad(widths_[c] > text.size() ? widths_[c] - text.size() : 0, ' ');
            line_ += c ? "  " : "";
            line_ += cell.kind == Cell::Number ? pad + text : text + pad;
        }
    }
    if (format_ == Format::Json) line_ += "}";
    while (format_ == Format::Table && !line_.empty() && line_.back() == ' ') line_.pop_back();
    line_ += '\n';
    std::fputs(line_.c_str(), stdout);
}

int run_batch(BatchOutput &out, BatchRequest request, void *state) {
    BatchLines lines(stdin);
    std::string text, error;
    bool tooLong = false;
    int failures = 0;
    while (lines.next(text, tooLong)) {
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
        const std::vector<std::string> words = split_words(text);
        if (words.empty() || words[0][0] == '#') continue;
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
