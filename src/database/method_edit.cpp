// Measurement method editing.
#include "database/method_edit.h"

#include <cstring>

#include "database/attribute_write.h"
#include "database/attributes.h"
#include "database/edit_session.h"
#include "database/edit_text.h"
#include "database/group_edit.h"
#include "database/group_entry.h"
#include "database/methods.h"
#include "database/numbered_list.h"
#include "database/write_key.h"
#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const int kMethodWidth = METHOD_VALUE_SIZE - 1;

void MethodKey(int number, char *key, size_t size) { ut_Format(key, size, "MeasMethod%d", number); }

// The MeasMethod%d list of an antenna's section, from method 0.
NumberedList MethodList(const char *file, const char *antenna) {
    return NumberedList{file, antenna, "MeasMethod%d", 0, kMethodWidth};
}

// The method with its description cut to 80 characters and terminated.
AntMethod TerminatedMethod(const AntMethod *method) {
    AntMethod copy = *method;
    db_CopyField(copy.description, method->description, METHOD_DESCRIPTION_LENGTH);
    return copy;
}

int WriteMethod(const char *antenna, int number, const AntMethod *method, const char *file) {
    AntMethod copy = TerminatedMethod(method);
    char value[METHOD_VALUE_SIZE];
    if (db_FormatMethod(&copy, value, sizeof value) != 0) {
        UT_TRACE();
        return ANT_E_ARGUMENT;
    }
    char key[32];
    MethodKey(number, key, sizeof key);
    return db_WriteKey(antenna, key, value, file);
}

// A method number as it reads after method `deleted` has gone: the deleted one
// becomes -1 (none); the ones the renumbering moved, from deleted + 1 up to
// the end of the gapless list (`listEnd`, the first free number before the
// deletion), move down by one. Methods after a gap and numbers that name no
// method stay as they are.
int32_t Renumbered(int32_t number, int deleted, int listEnd) {
    if (number == deleted) return -1;
    if (number > deleted && number < listEnd) return number - 1;
    return number;
}

// The slots without the deleted method, the later ones renumbered and moved
// forward; the freed slots at the end hold -1.
void RenumberSlots(AntNextEntry &entry, int deleted, int listEnd) {
    int32_t kept[GROUP_ENTRY_METHODS];
    int count = 0;
    for (int i = 0; i < GROUP_ENTRY_METHODS && entry.methods[i] >= 0; ++i) {
        int32_t number = Renumbered(entry.methods[i], deleted, listEnd);
        if (number >= 0) kept[count++] = number;
    }
    for (int i = 0; i < GROUP_ENTRY_METHODS; ++i) entry.methods[i] = i < count ? kept[i] : -1;
}

bool SameMethods(const AntNextEntry &a, const AntNextEntry &b) {
    if (a.defaultMethod != b.defaultMethod) return false;
    for (int i = 0; i < GROUP_ENTRY_METHODS; ++i)
        if (a.methods[i] != b.methods[i]) return false;
    return true;
}

// Whether a read-only group would have to change for the deletion: it lists a
// method that the renumbering moves.
int GuardShiftedMethods(const char *cut, int deleted, int listEnd) {
    auto moves = [&](int32_t number) { return number > deleted && number < listEnd; };
    return db_ForEachGroup([&](const char *group) {
        AntNextEntry entry;
        if (!db_GroupIsReadOnly(group) || !db_GroupLists(group, cut, &entry)) return 0;
        if (moves(entry.defaultMethod)) return ANT_E_READ_ONLY;
        for (int i = 0; i < GROUP_ENTRY_METHODS && entry.methods[i] >= 0; ++i)
            if (moves(entry.methods[i])) return ANT_E_READ_ONLY;
        return 0;
    });
}

// RINEXMethod follows the deletion: the deleted method is no longer named,
// a later one is named by its new number. The moved method is the one the key
// named before, so its new number is written without reading the method
// again (a value that does not parse must not stop the renumbering half way).
int FollowRinexMethod(const char *antenna, int deleted, int listEnd) {
    int16_t current = 0;
    if (db_GetAntennaAttribute(antenna, ANT_ATTR_RINEX_METHOD, &current) != 0) return 0;
    int32_t renumbered = Renumbered(current, deleted, listEnd);
    if (renumbered == current) return 0;
    int16_t value = static_cast<int16_t>(renumbered);
    if (value < 0) return db_SetAntennaAttribute(antenna, ANT_ATTR_RINEX_METHOD, &value);
    char text[16];
    ut_Format(text, sizeof text, "%d", static_cast<int>(value));
    return db_WriteKey(antenna, "RINEXMethod", text, g_lib.currentDatabase);
}

// Every writable group's entry for the antenna follows the deletion, in the
// group's section as written there. An entry that lists no methods offers the
// antenna's own methods and stays so; only its default follows.
int FollowGroupEntries(const char *cut, int deleted, int listEnd) {
    return db_ForEachGroup([&](const char *group) {
        if (db_GroupIsReadOnly(group)) return 0;  // guarded: nothing of it moves
        AntNextEntry written;
        if (db_ReadWrittenEntry(group, cut, &written) != 1) return 0;
        AntNextEntry updated = written;
        updated.defaultMethod = Renumbered(written.defaultMethod, deleted, listEnd);
        if (written.methods[0] >= 0) RenumberSlots(updated, deleted, listEnd);
        if (SameMethods(written, updated)) return 0;
        return db_UpdateGroupEntry(group, &updated, false);
    });
}

}  // namespace

int db_CheckMethodValue(const AntMethod *method) {
    AntMethod copy = TerminatedMethod(method);
    if (db_HasLineBreak(copy.description)) return ANT_E_ARGUMENT;
    char value[METHOD_VALUE_SIZE];
    return db_FormatMethod(&copy, value, sizeof value) == 0 ? ANT_OK : ANT_E_ARGUMENT;
}

int db_CheckMethod(const char *antenna, int16_t number) {
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    char key[32];
    MethodKey(number, key, sizeof key);
    char value[METHOD_VALUE_SIZE];
    prof_GetString(antenna, key, "none", value, sizeof value, g_lib.currentDatabase);
    if (std::strcmp(value, "none") == 0) return ANT_E_METHOD;

    char cut[LIB_NAME_SIZE];
    ut_CopyText(cut, sizeof cut, antenna);
    return db_ForEachGroup([&](const char *group) {
        bool readOnly = db_GroupIsReadOnly(group);
        AntNextEntry entry;
        if (!readOnly || !db_GroupLists(group, cut, &entry)) return 0;
        for (int i = 0; i < GROUP_ENTRY_METHODS && entry.methods[i] >= 0; ++i)
            if (entry.methods[i] == number) return ANT_E_READ_ONLY;
        return 0;
    });
}

int db_CreateMethod(const char *antenna, const AntMethod *method) {
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    return WriteMethod(antenna, db_FirstFreeNumber(MethodList(file, antenna)), method, file);
}

int db_SetAntennaMethod(const char *antenna, int16_t number, const AntMethod *method) {
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    int status = db_CheckMethod(antenna, number);
    if (status != 0) return status;
    return WriteMethod(antenna, number, method, file);
}

int db_DeleteMethod(const char *antenna, int16_t number) {
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    int status = db_CheckMethod(antenna, number);
    if (status == ANT_E_METHOD) return 0;
    if (status != 0) return status;

    char cut[LIB_NAME_SIZE];
    ut_CopyText(cut, sizeof cut, antenna);
    NumberedList list = MethodList(file, antenna);
    auto isDeleted = [number](int n, const char *) { return n == number; };
    bool inList = false;
    db_FindInList(list, isDeleted, &inList);
    int listEnd = 0;  // nothing moves when the method stands after a gap
    if (inList) listEnd = db_FirstFreeNumber(list);

    // Methods after the deleted one move down, and a read-only group must not
    // see the methods it lists change under it.
    if (inList) {
        status = GuardShiftedMethods(cut, number, listEnd);
        if (status != 0) return status;
        status = db_RemoveFromList(list, isDeleted, nullptr);
    } else {
        // A method after a gap in the list: only its own key goes.
        char key[32];
        MethodKey(number, key, sizeof key);
        status = db_WriteKey(antenna, key, nullptr, file);
    }
    if (status != 0) return status;

    status = FollowRinexMethod(antenna, number, listEnd);
    if (status != 0) return status;
    return FollowGroupEntries(cut, number, listEnd);
}
