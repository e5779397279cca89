// Saving: the whole file is rebuilt from the cache and replaces the old one in
// a single step, so a failed save leaves the file on disk as it was.
#include <new>
#include <string>

#include "frame/trace.h"
#include "platform/platform.h"
#include "profile/profile_cache.h"

void prof_BuildText(std::string &text) {
    text.clear();
    const ProfileSection *previous = nullptr;
    for (const ProfileSection *section = g_profile.first; section != nullptr;
         section = section->next) {
        // One blank line between sections, unless the previous one ends in one.
        if (previous != nullptr &&
            (previous->last == nullptr || previous->last->key != nullptr ||
             previous->last->value != nullptr)) {
            text += '\n';
        }
        if (section->name != nullptr) {
            text += '[';
            text += section->name;
            text += "]\n";
        } else if (section->first != nullptr &&
                   (section->first->key != nullptr ||
                    (section->first->value != nullptr && section->first->value[0] != ';'))) {
            // The leading section opens with a comment or a blank line. When a
            // key line (or one kept as it stood) took the place of that blank
            // line, the blank line is written again: without it the line would
            // be dropped as one before any section.
            text += '\n';
        }
        for (const ProfileItem *item = section->first; item != nullptr; item = item->next) {
            if (item->key != nullptr) {
                text += item->key;
                text += '=';
                text += item->value;
            } else if (item->value != nullptr) {
                text += item->value;
            }
            text += '\n';
        }
        previous = section;
    }
}

int prof_Save() {
    // A file that does not count as writable, or whose content could not be
    // read, is refused before anything is written.
    if (g_profile.unreadable) {
        UT_TRACE();
        return -1;
    }
    if (plat_Stat(g_profile.path, nullptr) == 0 && plat_IsWritable(g_profile.path) != 1) {
        UT_TRACE();
        return -1;
    }
    try {
        std::string text;
        prof_BuildText(text);
        if (plat_ReplaceFile(g_profile.path, text) != 0) {
            UT_TRACE();
            return -1;
        }
    } catch (const std::bad_alloc &) {
        UT_TRACE();
        return -1;
    }
    int64_t modified = 0;
    if (plat_Stat(g_profile.path, &modified) == 0) g_profile.modified = modified;
    return 0;
}
