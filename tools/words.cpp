/*
 * Splits, joins, trims and checks texts, with one notion of a blank shared by the splitting and
 * trimming.
 */
#include "words.h"


namespace {

// The blanks of the C locale, which the command never leaves.
bool blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

}  // namespace

std::vector<std::string> split_words(const std::string &text) {
    std::vector<std::string> list;
    split_words(text, list);
    return list;
}

// Strings already in words are overwritten in place, which can keep their storage, so text must
// not itself be an element of words.
void split_words(const std::string &text, std::vector<std::string> &words) {
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !blank(text[i])) ++i;
        // Trailing blanks leave no word, and the outer loop then ends.
        if (i == start) continue;
        if (count < words.size())
            words[count].assign(text, start, i - start);
        else
            words.emplace_back(text, start, i - start);
        ++count;
    }
    // Drops words left from a longer earlier line.
    words.resize(count);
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
    // Unsigned, so that bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }
