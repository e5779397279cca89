// The parser: turns a whole file's text into sections and items, keeping
// comment lines and blank lines so that a save gives the file back.
#include <cstring>
#include <string>
#include <utility>

#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

const char kEndOfText = 26;  // Ctrl-Z at the start of a line ends the reading
const char kByteOrderMark[] = "\xEF\xBB\xBF";

struct Span {
    char *begin;
    char *end;
    size_t size() const { return static_cast<size_t>(end - begin); }
};

Span Trimmed(Span span) {
    while (span.end > span.begin && ut_IsSpace(span.end[-1])) --span.end;
    while (span.begin < span.end && ut_IsSpace(*span.begin)) ++span.begin;
    return span;
}

// One line as read, without its line end. 0, or -1 when memory runs out.
int ParseLine(ProfileFile *file, Span raw) {
    ProfileSection *section = file->last;
    const Span line = Trimmed(raw);

    if (line.size() == 0 || *line.begin == ';') {
        if (section == nullptr && (section = prof_AppendSection(file, nullptr, 0)) == nullptr)
            return -1;
        if (line.size() == 0)
            return prof_AddItem(file, section, nullptr, 0, nullptr, 0) != nullptr ? 0 : -1;
        return prof_AddTextItem(file, section, nullptr, 0, line.begin, line.size()) != nullptr ? 0
                                                                                               : -1;
    }

    if (*line.begin == '[') {
        const void *close = std::memchr(line.begin, ']', line.size());
        if (close != nullptr) {
            const char *name = line.begin + 1;
            size_t length = static_cast<size_t>(static_cast<const char *>(close) - name);
            return prof_AppendSection(file, name, length) != nullptr ? 0 : -1;
        }
    }

    if (section == nullptr) return 0;  // a key line before any section is dropped
    const void *equals = std::memchr(line.begin, '=', line.size());
    if (equals == nullptr) return 0;
    if (*line.begin == kEndOfText) {
        // Written back as a key line, it would start with Ctrl-Z and end the
        // file there: the line stays as it stood, with its leading white
        // space, and is no key.
        Span kept{raw.begin, line.end};
        return prof_AddTextItem(file, section, nullptr, 0, kept.begin, kept.size()) != nullptr ? 0
                                                                                               : -1;
    }
    char *split = static_cast<char *>(const_cast<void *>(equals));
    Span key = Trimmed(Span{line.begin, split});
    Span value = Trimmed(Span{split + 1, line.end});
    return prof_AddTextItem(file, section, key.begin, key.size(), value.begin, value.size()) !=
                   nullptr
               ? 0
               : -1;
}

}  // namespace

int prof_ParseText(ProfileFile *file, const char *text, size_t length) {
    return prof_ParseOwnText(file, std::string(text, length));
}

int prof_ParseOwnText(ProfileFile *file, std::string &&text) {
    // The lines read from the text stay where they are, terminated in place.
    file->text = new std::string(std::move(text));
    char *position = &(*file->text)[0];
    char *end = position + file->text->size();
    // A UTF-8 byte-order mark is no part of the first line; a save writes it back.
    file->byteOrderMark = file->text->size() >= 3 && std::memcmp(position, kByteOrderMark, 3) == 0;
    if (file->byteOrderMark) position += 3;
    while (position < end) {
        void *newline = std::memchr(position, '\n', static_cast<size_t>(end - position));
        char *lineEnd = newline != nullptr ? static_cast<char *>(newline) : end;
        char *next = newline != nullptr ? lineEnd + 1 : end;
        if (*position == kEndOfText) break;
        // A line holds text up to its first NUL, as a C text would.
        void *nul = std::memchr(position, '\0', static_cast<size_t>(lineEnd - position));
        if (nul != nullptr) lineEnd = static_cast<char *>(nul);
        if (ParseLine(file, Span{position, lineEnd}) != 0) return -1;
        position = next;
    }
    return 0;
}
