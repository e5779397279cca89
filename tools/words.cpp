#include "words.h"

#include <cctype>

namespace {

bool blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

std::vector<std::string> split_words(const std::string &text) {
    std::vector<std::string> list;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !blank(text[i])) ++i;
        if (i > start) list.push_back(text.substr(start, i - start));
    }
    return list;
}

std::string joined(const std::vector<std::string> &words, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < words.size(); ++i) text += (i ? " " : "") + words[i];
    return text;
}

std::string trimmed(const std::string &text) {
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool plain_text(const std::string &text) {
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }
