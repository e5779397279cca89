// Batch work: many requests read from standard input, one a line, and one
// result a line in the chosen format (a table with its header first, CSV with
// its header first, or JSON Lines: one object a line). A line that cannot be
// answered gives "gnssant: line N: ..." on standard error and the others are
// still answered; the exit status is then 1.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "batch_lines.h"
#include "commands.h"
#include "output.h"

// The results, formatted into one buffer that goes to standard output in large
// pieces and when the output is done.
class BatchOutput {
public:
    BatchOutput(Format format, std::vector<std::string> columns);
    ~BatchOutput() { flush(); }
    BatchOutput(const BatchOutput &) = delete;
    BatchOutput &operator=(const BatchOutput &) = delete;

    void row(const std::vector<Cell> &cells);

    // A row of a text and numbers (each with its decimals; a number that is
    // not a number is missing), printed as row() prints the same cells.
    struct Number {
        double value;
        int decimals;
    };
    void row(const std::string &text, const Number *numbers, size_t count);

    // Writes what is buffered to standard output.
    void flush();

private:
    void start();
    void cell(size_t column, Cell::Kind kind, const char *text, size_t length);
    void end_row();

    Format format_;
    std::vector<std::string> columns_;
    std::vector<std::string> keys_;
    std::vector<size_t> widths_;
    bool started_ = false;
    std::string out_;
    size_t rowStart_ = 0;
    // The first cell of the numbers rows as written, for the text it was written for.
    std::string prefix_, prefixText_;
    bool prefixKept_ = false;
};

// Answers one request: its words (split at blanks) and its line number. Whether
// it was answered; when not, the reason is in error.
using BatchRequest = bool (*)(void *state, const std::vector<std::string> &words, int line,
                              BatchOutput &out, std::string &error);

// Reads standard input to its end, handing each line that is not blank and
// does not begin with '#' to request. Returns the exit status.
int run_batch(BatchOutput &out, BatchRequest request, void *state);

// Whether the subcommand's words are the single "-" that asks for batch work.
bool batch_requested(const Context &context);

// Reports a line of the batch on standard error.
void batch_notice(int line, const std::string &text);
