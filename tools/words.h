// Words and plain texts: what the command reads from its arguments, its input
// lines and the files it looks into.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The words of a text, split at blanks.
std::vector<std::string> split_words(const std::string &text);
// The same into `words`, whose strings are reused (for a loop over many lines).
void split_words(const std::string &text, std::vector<std::string> &words);

// The first `count` words joined by single blanks.
std::string joined(const std::vector<std::string> &words, size_t count);

// Text without the blanks at either end.
std::string trimmed(const std::string &text);

// Whether the text holds no control character (a database line cannot hold one).
bool plain_text(const std::string &text);

// The text in double quotes, for messages.
std::string quoted(const std::string &text);
