// Saving: the whole file is rebuilt from the cache and replaces the old one in
// a single step, so a failed save leaves the file on disk as it was.
#include <cstring>
#include <new>
#include <string>

#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

// Appends to a text through a pointer into its storage, which grows by
// doubling: a save writes hundreds of thousands of pieces, and an append of
// the string for each costs more than all of the copying.
class TextBuilder {
public:
    explicit TextBuilder(std::string &text) : text_(text) {
        text_.resize(text_.capacity() > 0 ? text_.capacity() : 4096);
    }
    ~TextBuilder() { text_.resize(used_); }
    TextBuilder(const TextBuilder &) = delete;
    TextBuilder &operator=(const TextBuilder &) = delete;

    void Put(const char *data, size_t length) {
        Room(length);
        std::memcpy(&text_[used_], data, length);
        used_ += length;
    }
    void Put(const char *data) { Put(data, std::strlen(data)); }
    void Put(char c) {
        Room(1);
        text_[used_++] = c;
    }

private:
    void Room(size_t more) {
        if (used_ + more <= text_.size()) return;
        size_t size = text_.size() * 2;
        if (size < used_ + more) size = used_ + more;
        text_.resize(size);
    }

    std::string &text_;
    size_t used_ = 0;
};

}  // namespace

void prof_BuildText(const ProfileFile *file, std::string &text) {
    text.clear();
    TextBuilder out(text);
    if (file->byteOrderMark) out.Put("\xEF\xBB\xBF");
    const ProfileSection *previous = nullptr;
    for (const ProfileSection *section = file->first; section != nullptr; section = section->next) {
        // One blank line between sections, unless the previous one ends in one.
        if (previous != nullptr && (previous->last == nullptr || !prof_IsBlankLine(previous->last)))
            out.Put('\n');
        if (section->named) {
            out.Put('[');
            out.Put(prof_SectionName(section));
            out.Put("]\n", 2);
        } else if (section->first != nullptr && (prof_ItemKey(section->first) != nullptr ||
                                                 (prof_ItemValue(section->first) != nullptr &&
                                                  prof_ItemValue(section->first)[0] != ';'))) {
            // The leading section opens with a comment or a blank line. When a
            // key line (or one kept as it stood) took the place of that blank
            // line, the blank line is written again: without it the line would
            // be dropped as one before any section.
            out.Put('\n');
        }
        for (const ProfileItem *item = section->first; item != nullptr; item = item->next) {
            const char *key = prof_ItemKey(item);
            if (key != nullptr) {
                out.Put(key, item->keyLength);
                out.Put('=');
            }
            const char *value = prof_ItemValue(item);
            if (value != nullptr) out.Put(value);
            out.Put('\n');
        }
        previous = section;
    }
}

void prof_TraceRefusal(const char *source, int line, int status, const char *path) {
    const char *why = "cannot be written";
    switch (status) {
    case PLAT_TIMED_OUT:
        why = "is locked by another writer beyond the wait";
        break;
    case PLAT_NOT_A_FILE:
        why = "is no regular file (a FIFO, a device or a folder)";
        break;
    case PLAT_SEVERAL_NAMES:
        why = "has several names (hard links): a save would split them and is refused";
        break;
    default:
        break;
    }
    char text[400];
    ut_Format(text, sizeof text, "%s %s", path, why);
    ut_TraceErrorText(source, line, text);
}

int prof_Save(ProfileFile *file) {
    // A file that does not count as writable, or whose content could not be
    // read, is refused before anything is written.
    if (file->unreadable) {
        UT_TRACE();
        return -1;
    }
    if (plat_Stat(file->path, nullptr) == 0 && plat_IsWritable(file->path) != 1) {
        UT_TRACE();
        return -1;
    }
    try {
        std::string text;
        text.reserve(static_cast<size_t>(file->identity.size) + 4096);
        prof_BuildText(file, text);
        // The caller holds the file's lock: no other save of it is under way,
        // so a temporary file of one is what a killed writer left.
        plat_RemoveStaleTemporaries(file->path);
        // The file now holds what the cache holds: its new identity is the
        // cache's, so the save is not taken for another program's change.
        plat_FileIdentity saved;
        plat_HeldFile held;
        const int status = plat_ReplaceFile(file->path, text, &saved, &held);
        if (status != PLAT_OK) {
            prof_TraceRefusal(__FILE__, __LINE__, status, file->path);
            return -1;
        }
        plat_ReleaseHeldFile(&file->held);
        file->held = held;
        file->identity = saved;
        prof_NoteSavedContent();
    } catch (const std::bad_alloc &) {
        UT_TRACE();
        return -1;
    }
    return 0;
}
