// Listings and records of the gnssant command, printed as an aligned table,
// as CSV or as JSON.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

enum class Format { Table, Csv, Json };

// One value of a listing or record: how it prints depends on its kind. A value
// that is missing prints as "-" in a table, as an empty field in CSV and as
// null in JSON, wherever it stands; an empty text counts as missing.
struct Cell {
    enum Kind { Text, Number, Flag, Missing, List };
    Kind kind = Missing;
    std::string text;                // the text, or the number already formatted
    std::vector<std::string> items;  // a list: joined in a table and CSV, an array in JSON
    bool numericItems = false;       // the items are numbers (JSON without quotes)

    static Cell text_of(const std::string &t);
    // Texts joined by "; " in a table and CSV.
    static Cell list(const std::vector<std::string> &texts);
    // Whole numbers joined by "," in a table and CSV ("0,1,2").
    static Cell numbers(const std::vector<long> &values);
    static Cell number(double value, int decimals);
    static Cell integer(long value);
    static Cell flag(bool value);
    static Cell missing();
};

// Rows under named columns. JSON gives an array of objects whose keys are the
// column names in lower case, with other characters turned into underscores.
struct Listing {
    std::vector<std::string> columns;
    std::vector<std::vector<Cell>> rows;

    explicit Listing(std::vector<std::string> names) : columns(std::move(names)) {}
    void add(std::vector<Cell> row) { rows.push_back(std::move(row)); }
};

// Named values in order. JSON gives one object.
struct Record {
    std::vector<std::pair<std::string, Cell>> fields;

    void add(const std::string &name, Cell value) { fields.emplace_back(name, std::move(value)); }
};

// What a command prints: one or more parts, each a record or a listing. With
// several parts, the table and CSV forms print each under its title, and JSON
// gives an object holding each part under its key.
class Document {
public:
    void add(const std::string &title, Record record);
    void add(const std::string &title, Listing listing);
    void print(std::FILE *out, Format format) const;

private:
    struct Part {
        std::string title;
        bool isListing = false;
        Record record;
        Listing listing{{}};
    };
    std::vector<Part> parts_;
};

// A value as JSON: a number, true or false, null, a string or an array.
std::string json_value(const Cell &cell);
// A value as a CSV field, quoted where it must be.
std::string csv_text(const Cell &cell);
// A value as a table shows it: its control bytes (ESC and the others below
// 20, DEL, 80 to 9F and their two-byte forms) as escapes, "\x1b", so that
// text from a database never acts on the terminal.
std::string table_text(const Cell &cell);
// A text as the table shows it (see table_text), for messages too.
std::string terminal_text(const std::string &text);
// Whether a formatted number is one of format_number's texts for a value that
// is not a finite number ("nan", "inf", "-inf").
bool is_non_finite_text(const std::string &text);

// Helpers shared with the SVG writer.
std::string json_quoted(const std::string &text);
std::string json_key(const std::string &name);
// Fixed-point with `decimals` digits, every digit of a large number; "nan",
// "inf" or "-inf" for a value that is not a finite number (never 0).
std::string format_number(double value, int decimals);
// format_number into `text` (room for 64 characters), unterminated: the number
// of characters, or -1 for a number of more (format_number gives it whole).
int format_number_to(char *text, double value, int decimals);
