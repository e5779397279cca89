// Numbered key lists: lookup, first free number, deletion with renumbering.
#include "database/numbered_list.h"

#include <climits>
#include <cstring>
#include <vector>

#include "database/write_key.h"
#include "profile/profile.h"
#include "util/text.h"

namespace {

const size_t kFirstReadSize = 256;
const size_t kLargestValue = size_t(1) << 20;  // values longer than 1 MiB are cut

// A missing key reads as the default "none" and so ends the list; a stored value of exactly that
// text ends it too.
bool IsEnd(const std::string &value) { return value == "none"; }

void KeyName(const NumberedList &list, int number, char *key, size_t size) {
    ut_Format(key, size, list.keyFormat, number);
}

std::string CutToWidth(const std::string &value, int width) {
    if (width >= 0 && value.size() > static_cast<size_t>(width))
        return value.substr(0, static_cast<size_t>(width));
    return value;
}

}  // namespace

// Reads again with a buffer four times as large until the value fits: 256, 1024, 4096 and so on,
// reaching the 1 MiB limit after six steps.
void db_ReadWholeValue(const char *section, const char *key, const char *defaultText,
                       const char *file, std::string &value) {
    std::vector<char> buffer(kFirstReadSize);
    for (;;) {
        int length = prof_GetString(section, key, defaultText, buffer.data(),
                                    static_cast<int>(buffer.size()), file);
        if (length < 0) length = 0;
        // A length of 255 in the 256-byte buffer may be an exact fit or a cut value; the two look
        // alike, so the key is read again.
        bool mayBeCut = static_cast<size_t>(length) + 1 >= buffer.size();
        if (!mayBeCut || buffer.size() >= kLargestValue) {
            value.assign(buffer.data(), static_cast<size_t>(length));
            return;
        }
        buffer.assign(buffer.size() * 4, '\0');
    }
}

int db_FindInList(const NumberedList &list, const ListMatch &matches, bool *matched) {
    *matched = false;
    // The key format is the prefix and "%d": the whole list in one pass.
    std::string prefix = list.keyFormat;
    // Drops the closing "%d", so "MeasMethod%d" becomes "MeasMethod". The format must therefore
    // end in exactly those two characters.
    prefix.resize(prefix.size() - 2);
    int number = list.first;
    std::string value;
    prof_WalkNumberedList(
        list.section, prefix.c_str(), list.first, list.file,
        [&](int at, const char *text, size_t length) {
            number = at;
            const size_t width = list.readWidth >= 0 ? static_cast<size_t>(list.readWidth) : length;
            // A whole value ends where its text does: no copy.
            if (length <= width && text[length] == '\0') {
                *matched = matches(at, text);
            } else {
                value.assign(text, length < width ? length : width);
                *matched = matches(at, value.c_str());
            }
            // Keeps `number` one past the last key seen without a match: with values at 1 and 2
            // and no match, the result is 3.
            if (!*matched) ++number;
            return *matched;
        });
    return number;
}

int db_FirstFreeNumber(const NumberedList &list) {
    bool matched = false;
    return db_FindInList(
        list, [](int, const char *) { return false; }, &matched);
}

int db_RemoveFromList(const NumberedList &list, const ListMatch &matches, int *removed) {
    int deleted = 0;
    if (removed != nullptr) *removed = 0;
    char key[48];
    char lowerKey[48];
    std::string value;
    for (int number = list.first; number < INT_MAX; ++number) {
        KeyName(list, number, key, sizeof key);
        // Read whole because the value may have to be moved; only the match sees it cut to
        // readWidth.
        db_ReadWholeValue(list.section, key, "none", list.file, value);
        if (IsEnd(value)) break;
        if (matches(number, CutToWidth(value, list.readWidth).c_str())) {
            int status = db_WriteKey(list.section, key, nullptr, list.file);
            if (status != 0) return status;
            ++deleted;
            if (removed != nullptr) *removed = deleted;
            continue;
        }
        if (deleted == 0) continue;
        // Move the value down by the number of keys deleted before it.
        KeyName(list, number - deleted, lowerKey, sizeof lowerKey);
        // With A, B, C at 1 to 3 and B matching, key 2 is deleted, then C is written to key 2 and
        // key 3 is deleted.
        int status = db_WriteKey(list.section, lowerKey, value.c_str(), list.file);
        // The old key goes only after the lower one is written, so a failed delete leaves the
        // value stored twice rather than lost.
        if (status == 0) status = db_WriteKey(list.section, key, nullptr, list.file);
        if (status != 0) return status;
    }
    return 0;
}
