// Saving: the whole file is rebuilt from the cache and replaces the old one in
// a single step, so a failed save leaves the file on disk as it was.
#include <new>
#include <string>

#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "profile/profile_cache.h"

void prof_BuildText(const ProfileFile *file, std::string &text) {
    text.clear();
    if (file->byteOrderMark) text += "\xEF\xBB\xBF";
    const ProfileSection *previous = nullptr;
    for (const ProfileSection *section = file->first; section != nullptr; section = section->next) {
        // One blank line between sections, unless the previous one ends in one.
        if (previous != nullptr && (previous->last == nullptr || !prof_IsBlankLine(previous->last)))
            text += '\n';
        if (section->named) {
            text += '[';
            text += prof_SectionName(section);
            text += "]\n";
        } else if (section->first != nullptr && (prof_ItemKey(section->first) != nullptr ||
                                                 (prof_ItemValue(section->first) != nullptr &&
                                                  prof_ItemValue(section->first)[0] != ';'))) {
            // The leading section opens with a comment or a blank line. When a
            // key line (or one kept as it stood) took the place of that blank
            // line, the blank line is written again: without it the line would
            // be dropped as one before any section.
            text += '\n';
        }
        for (const ProfileItem *item = section->first; item != nullptr; item = item->next) {
            const char *key = prof_ItemKey(item);
            if (key != nullptr) {
                text.append(key, item->keyLength);
                text += '=';
            }
            const char *value = prof_ItemValue(item);
            if (value != nullptr) text += value;
            text += '\n';
        }
        previous = section;
    }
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
        if (plat_ReplaceFile(file->path, text) != 0) {
            UT_TRACE();
            return -1;
        }
    } catch (const std::bad_alloc &) {
        UT_TRACE();
        return -1;
    }
    // The file now holds what the cache holds: its new identity is the
    // cache's, so the save is not taken for another program's change.
    plat_GetFileIdentity(file->path, &file->identity);
    return 0;
}
