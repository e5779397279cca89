// The parser: turns a whole file's text into sections and items, keeping
// comment lines and blank lines so that a save gives the file back.
#include <cstring>

#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

const char kEndOfText = 26;   // Ctrl-Z at the start of a line ends the reading

struct Span {
    const char *begin;
    const char *end;
    size_t size() const { return static_cast<size_t>(end - begin); }
};

Span Trimmed(Span span) {
    while (span.end > span.begin && ut_IsSpace(span.end[-1])) --span.end;
    while (span.begin < span.end && ut_IsSpace(*span.begin)) ++span.begin;
    return span;
}

// One line as read, without its line end. 0, or -1 when memory runs out.
int ParseLine(Span raw) {
    ProfileSection *section = g_profile.last;
    const Span line = Trimmed(raw);

    if (line.size() == 0 || *line.begin == ';') {
        if (section == nullptr && (section = prof_AppendSection(nullptr, 0)) == nullptr) return -1;
        const char *comment = line.size() == 0 ? nullptr : line.begin;
        return prof_AddItem(section, nullptr, 0, comment, line.size()) != nullptr ? 0 : -1;
    }

    if (*line.begin == '[') {
        const void *close = std::memchr(line.begin, ']', line.size());
        if (close != nullptr) {
            const char *name = line.begin + 1;
            size_t length = static_cast<size_t>(static_cast<const char *>(close) - name);
            return prof_AppendSection(name, length) != nullptr ? 0 : -1;
        }
    }

    if (section == nullptr) return 0;   // a key line before any section is dropped
    const void *equals = std::memchr(line.begin, '=', line.size());
    if (equals == nullptr) return 0;
    if (*line.begin == kEndOfText) {
        // Written back as a key line, it would start with Ctrl-Z and end the
        // file there: the line stays as it stood, with its leading white
        // space, and is no key.
        Span kept{raw.begin, line.end};
        return prof_AddItem(section, nullptr, 0, kept.begin, kept.size()) != nullptr ? 0 : -1;
    }
    const char *split = static_cast<const char *>(equals);
    Span key = Trimmed(Span{line.begin, split});
    Span value = Trimmed(Span{split + 1, line.end});
    return prof_AddItem(section, key.begin, key.size(), value.begin, value.size()) != nullptr ? 0
                                                                                             : -1;
}

}  // namespace

int prof_ParseText(const char *text, size_t length) {
    const char *position = text;
    const char *end = text + length;
    while (position < end) {
        const void *newline = std::memchr(position, '\n', static_cast<size_t>(end - position));
        const char *lineEnd = newline != nullptr ? static_cast<const char *>(newline) : end;
        const char *next = newline != nullptr ? lineEnd + 1 : end;
        if (*position == kEndOfText) break;
        // A line holds text up to its first NUL, as a C text would.
        const void *nul = std::memchr(position, '\0', static_cast<size_t>(lineEnd - position));
        if (nul != nullptr) lineEnd = static_cast<const char *>(nul);
        if (ParseLine(Span{position, lineEnd}) != 0) return -1;
        position = next;
    }
    return 0;
}
