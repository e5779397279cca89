#include "output.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

Cell Cell::text_of(const std::string &t) {
    Cell c;
    c.kind = t.empty() ? Missing : Text;
    c.text = t;
    return c;
}

Cell Cell::list(const std::vector<std::string> &texts) {
    Cell c;
    c.kind = List;
    c.items = texts;
    for (const auto &t : texts) c.text += (c.text.empty() ? "" : "; ") + t;
    return c;
}

Cell Cell::numbers(const std::vector<long> &values) {
    Cell c;
    c.kind = List;
    c.numericItems = true;
    for (long v : values) {
        c.items.push_back(std::to_string(v));
        c.text += (c.text.empty() ? "" : ",") + c.items.back();
    }
    return c;
}

Cell Cell::number(double value, int decimals) {
    Cell c;
    c.kind = Number;
    c.text = format_number(value, decimals);
    return c;
}

Cell Cell::integer(long value) {
    Cell c;
    c.kind = Number;
    c.text = std::to_string(value);
    return c;
}

Cell Cell::flag(bool value) {
    Cell c;
    c.kind = Flag;
    c.text = value ? "yes" : "no";
    return c;
}

Cell Cell::missing() { return Cell(); }

namespace {

// Fixed-point formatting of a number whose scaled value is an exact enough
// integer: what printf's %.*f gives, without its cost, which dominates the
// output of batch work. 0 when the number is too large or its scaled value
// lies too near a half for the product's rounding to be trusted; else the
// number of characters written to `text` (room for 32).
int format_fixed(double value, int decimals, char *text) {
    static const double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9) return 0;
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * kScale[decimals];
    if (!(scaled < 1e12)) return 0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    bool up = fraction > 0.5;
    if (fraction == 0.5) {
        // The product lies on a half: its rounding error, exact by Dekker's
        // product (the scale has at most 21 significant bits, each half of the
        // split value at most 27), says to which side the value lies; on the
        // half itself printf rounds to the even digit.
        const double split = magnitude * 134217729.0;  // 2^27 + 1
        const double high = split - (split - magnitude);
        const double low = magnitude - high;
        const double error = (high * kScale[decimals] - scaled) + low * kScale[decimals];
        const unsigned long long below = static_cast<unsigned long long>(whole);
        up = error > 0.0 || (error == 0.0 && below % 2 == 1);
    } else if (std::fabs(fraction - 0.5) < 1e-6) {
        return 0;  // too near a half for the product's rounding to be trusted
    }
    // Away from a half, rounding to the nearest is taking the whole part or the next.
    unsigned long long n = static_cast<unsigned long long>(whole) + (up ? 1 : 0);
    // The digits from the last, two at a time, right-aligned in `digits`; at
    // least one before the point.
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const bool zero = n == 0;
    char digits[32];
    char *const end = digits + sizeof digits;
    char *first = end;
    while (n >= 100) {
        const unsigned pair = static_cast<unsigned>(n % 100);
        n /= 100;
        first -= 2;
        std::memcpy(first, kPairs + 2 * pair, 2);
    }
    if (n >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * n, 2);
    } else {
        *--first = static_cast<char>('0' + n);
    }
    while (end - first <= decimals) *--first = '0';
    const int wholeDigits = static_cast<int>(end - first) - decimals;
    int written = 0;
    // No negative zero: a minus sign only before a number that is not 0.
    if (value < 0 && !zero) text[written++] = '-';
    std::memcpy(text + written, first, static_cast<size_t>(wholeDigits));
    written += wholeDigits;
    if (decimals > 0) {
        text[written++] = '.';
        std::memcpy(text + written, first + wholeDigits, static_cast<size_t>(decimals));
        written += decimals;
    }
    return written;
}

}  // namespace

namespace {

// What format_fixed does not write: the words for a value that is not a
// number, and every digit of a number too large or too near a half for it.
std::string format_by_printf(double value, int decimals) {
    // A value that is not a number says so: never a plausible 0.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (length <= 0) return "nan";
    std::string s(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&s[0], s.size(), "%.*f", decimals, value);
    s.resize(static_cast<size_t>(length));
    // No negative zero in the output: "-0.000" reads as a value below zero.
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace

int format_number_to(char *text, double value, int decimals) {
    if (std::isfinite(value))
        if (int written = format_fixed(value, decimals, text)) return written;
    const std::string s = format_by_printf(value, decimals);
    if (s.size() > 64) return -1;
    std::memcpy(text, s.data(), s.size());
    return static_cast<int>(s.size());
}

std::string format_number(double value, int decimals) {
    char fixed[32];
    if (std::isfinite(value))
        if (int written = format_fixed(value, decimals, fixed))
            return std::string(fixed, static_cast<size_t>(written));
    return format_by_printf(value, decimals);
}

bool is_non_finite_text(const std::string &text) {
    return text == "nan" || text == "inf" || text == "-inf";
}

// JSON text is plain ASCII here: bytes of the database's single-byte code page
// above 127 are taken as Latin-1 and escaped, so the output is always valid.
std::string json_quoted(const std::string &text) {
    std::string out = "\"";
    for (unsigned char ch : text) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 0x20 || ch >= 0x7f) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", ch);
                out += escape;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    out += '"';
    return out;
}

std::string json_key(const std::string &name) {
    std::string key;
    for (unsigned char ch : name) {
        if (std::isalnum(ch))
            key += static_cast<char>(std::tolower(ch));
        else if (!key.empty() && key.back() != '_')
            key += '_';
    }
    while (!key.empty() && key.back() == '_') key.pop_back();
    return key;
}

std::string json_value(const Cell &cell) {
    switch (cell.kind) {
    case Cell::Number:
        // JSON has no number for these.
        return is_non_finite_text(cell.text) ? "null" : cell.text;
    case Cell::Flag:
        return cell.text == "yes" ? "true" : "false";
    case Cell::Missing:
        return "null";
    case Cell::List: {
        std::string s = "[";
        for (size_t i = 0; i < cell.items.size(); ++i)
            s += (i ? ", " : "") + (cell.numericItems ? cell.items[i] : json_quoted(cell.items[i]));
        return s + "]";
    }
    default:
        return json_quoted(cell.text);
    }
}

std::string terminal_text(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // A character of two bytes (C2 80 to DF BF) is copied whole, except
        // the controls C2 80 to C2 9F, which terminals act on as they do on
        // the single bytes 80 to 9F.
        if (ch >= 0xC2 && ch <= 0xDF && i + 1 < size &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (ch == 0xC2 && next < 0xA0) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", next);
                out += escape;
            } else {
                out += static_cast<char>(ch);
                out += static_cast<char>(next);
            }
            ++i;
            continue;
        }
        // Control bytes (ESC and the others below 20, DEL, and 80 to 9F) are
        // shown as escapes; a backslash stays itself.
        if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", ch);
            out += escape;
            continue;
        }
        out += static_cast<char>(ch);
    }
    return out;
}

std::string table_text(const Cell &cell) {
    return cell.kind == Cell::Missing || (cell.kind == Cell::List && cell.items.empty())
               ? "-"
               : terminal_text(cell.text);
}

namespace {

std::string csv_field(const std::string &text) {
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                 (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

std::string csv_text(const Cell &cell) {
    return cell.kind == Cell::Missing ? "" : csv_field(cell.text);
}

namespace {

void print_aligned(std::FILE *out, const std::vector<std::string> &header,
                   const std::vector<std::vector<Cell>> &rows, bool showHeader) {
    std::vector<size_t> width(header.size(), 0);
    if (showHeader)
        for (size_t c = 0; c < header.size(); ++c) width[c] = header[c].size();
    for (const auto &row : rows)
        for (size_t c = 0; c < row.size() && c < width.size(); ++c)
            width[c] = std::max(width[c], table_text(row[c]).size());

    auto line = [&](const std::vector<std::string> &texts, const std::vector<bool> &right) {
        std::string s;
        for (size_t c = 0; c < texts.size(); ++c) {
            const bool last = c + 1 == texts.size();
            std::string pad(width[c] - std::min(width[c], texts[c].size()), ' ');
            if (right[c])
                s += pad + texts[c];
            else
                s += last ? texts[c] : texts[c] + pad;
            if (!last) s += "  ";
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        std::fprintf(out, "%s\n", s.c_str());
    };

    if (showHeader) {
        line(header, std::vector<bool>(header.size(), false));
        std::vector<std::string> rule;
        for (size_t w : width) rule.push_back(std::string(w, '-'));
        line(rule, std::vector<bool>(header.size(), false));
    }
    for (const auto &row : rows) {
        std::vector<std::string> texts;
        std::vector<bool> right;
        for (size_t c = 0; c < header.size(); ++c) {
            const Cell cell = c < row.size() ? row[c] : Cell::missing();
            texts.push_back(table_text(cell));
            right.push_back(cell.kind == Cell::Number);
        }
        line(texts, right);
    }
}

}  // namespace

void Document::add(const std::string &title, Record record) {
    Part part;
    part.title = title;
    part.record = std::move(record);
    parts_.push_back(std::move(part));
}

void Document::add(const std::string &title, Listing listing) {
    Part part;
    part.title = title;
    part.isListing = true;
    part.listing = std::move(listing);
    parts_.push_back(std::move(part));
}

void Document::print(std::FILE *out, Format format) const {
    const bool titled = parts_.size() > 1;

    if (format == Format::Json) {
        auto partJson = [](const Part &part, const std::string &indent) {
            std::string s;
            if (part.isListing) {
                s += "[";
                for (size_t r = 0; r < part.listing.rows.size(); ++r) {
                    s += r ? ",\n" : "\n";
                    s += indent + "  {";
                    const auto &row = part.listing.rows[r];
                    for (size_t c = 0; c < part.listing.columns.size(); ++c) {
                        const Cell cell = c < row.size() ? row[c] : Cell::missing();
                        s += (c ? ", " : "") + json_quoted(json_key(part.listing.columns[c])) +
                             ": " + json_value(cell);
                    }
                    s += "}";
                }
                s += part.listing.rows.empty() ? "]" : "\n" + indent + "]";
            } else {
                s += "{";
                for (size_t f = 0; f < part.record.fields.size(); ++f) {
                    s += f ? ",\n" : "\n";
                    s += indent + "  " + json_quoted(json_key(part.record.fields[f].first)) + ": " +
                         json_value(part.record.fields[f].second);
                }
                s += part.record.fields.empty() ? "}" : "\n" + indent + "}";
            }
            return s;
        };
        if (!titled) {
            std::fprintf(out, "%s\n", parts_.empty() ? "null" : partJson(parts_[0], "").c_str());
            return;
        }
        std::string s = "{";
        for (size_t p = 0; p < parts_.size(); ++p) {
            s += p ? ",\n" : "\n";
            s += "  " + json_quoted(json_key(parts_[p].title)) + ": " + partJson(parts_[p], "  ");
        }
        s += "\n}";
        std::fprintf(out, "%s\n", s.c_str());
        return;
    }

    for (size_t p = 0; p < parts_.size(); ++p) {
        const Part &part = parts_[p];
        if (p) std::fprintf(out, "\n");
        if (format == Format::Csv) {
            if (titled) std::fprintf(out, "# %s\n", part.title.c_str());
            if (part.isListing) {
                std::string line;
                for (size_t c = 0; c < part.listing.columns.size(); ++c)
                    line += (c ? "," : "") + csv_field(part.listing.columns[c]);
                std::fprintf(out, "%s\n", line.c_str());
                for (const auto &row : part.listing.rows) {
                    line.clear();
                    for (size_t c = 0; c < part.listing.columns.size(); ++c)
                        line +=
                            (c ? "," : "") + (c < row.size() ? csv_text(row[c]) : std::string());
                    std::fprintf(out, "%s\n", line.c_str());
                }
            } else {
                std::fprintf(out, "field,value\n");
                for (const auto &field : part.record.fields)
                    std::fprintf(out, "%s,%s\n", csv_field(field.first).c_str(),
                                 csv_text(field.second).c_str());
            }
            continue;
        }
        if (titled) std::fprintf(out, "%s:\n", terminal_text(part.title).c_str());
        if (part.isListing) {
            if (part.listing.rows.empty() && titled)
                std::fprintf(out, "(none)\n");
            else
                print_aligned(out, part.listing.columns, part.listing.rows, true);
        } else {
            std::vector<std::vector<Cell>> rows;
            for (const auto &field : part.record.fields) {
                Cell value = field.second;
                if (value.kind == Cell::Number)
                    value.kind = Cell::Text;  // values start in one column
                rows.push_back({Cell::text_of(field.first + ":"), value});
            }
            print_aligned(out, {"field", "value"}, rows, false);
        }
    }
}
