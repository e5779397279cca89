// One fuzz input as a sequence of editing calls on a small valid database:
// attribute writes with any text, groups and antennas created and deleted,
// group entries, measurement methods. After each call the file is read afresh
// and must read whole: the antennas the call did not name keep every
// attribute and method, a call that returned success shows its change, and a
// call that failed left the file byte for byte as it was.
// Shared by the fuzz target and by the test that replays the seeds.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "database/group_entry.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "util/text.h"

namespace edit_fuzz {

// Unlike assert, this check stays in force when NDEBUG is defined. The abort ends the process at
// once, which libFuzzer reports as a crash together with the input that led to it.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

// The database every sequence starts from.
const char kDatabase[] =
    "[PhaseCorrTables]\n"
    "Active=Set1\n"
    "Set1=TBL,PhaseCorrTable,Phase tables beside the database\n"
    "\n"
    "[AntennaGroup]\n"
    "; the groups in the order hosts list them\n"
    "Group1=Geodetic\n"
    "Group2=Rover\n"
    "Group3=Factory\n"
    "Group4=Spare\n"
    "\n"
    "[Geodetic]\n"
    "Name=Geodetic antennas\n"
    "Ant1=ALPHA,0,1,2,3,default=1\n"
    "Ant2=BETA\n"
    "Ant3=DELTA,1,default=1\n"
    "\n"
    "[Rover]\n"
    "Name=Rover antennas\n"
    "Ant1=BETA,0,1,default=0\n"
    "Ant2=ALPHA,2,3,default=3\n"
    "Ant3=DELTA\n"
    "\n"
    "[Factory]\n"
    "Name=Factory antennas\n"
    "ReadOnly=1\n"
    "Ant1=GAMMA,0,2,default=0\n"
    "\n"
    "[Spare]\n"
    "Name=Spare antennas\n"
    "\n"
    "[ALPHA]\n"
    "Name=Alpha choke ring\n"
    "CharCode=AL\n"
    "DCID=110\n"
    "Type=10\n"
    "RINEXMethod=2\n"
    "RINEXName=ALPHA           NONE\n"
    "PhaseCorrTable=alpha.tbl\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.12500,0.00000,\"Vertical to the mount\"\n"
    "MeasMethod2=0.25000,0.12500,0.00000,\"Slant to the edge\"\n"
    "MeasMethod3=0.10000,0.02000,0.05000,\"Slant to the notch\"\n"
    "\n"
    "[BETA]\n"
    "Name=Beta rover\n"
    "CharCode=BE\n"
    "DCID=120\n"
    "Type=20\n"
    "SerialNumber=SN7\n"
    "RINEXName=BETA\n"
    "RINEXName=BETA2           LEIS\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.05000,0.00000,\"Vertical to the top\"\n"
    "\n"
    "[GAMMA]\n"
    "Name=Gamma factory\n"
    "CharCode=GA\n"
    "Type=57\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.01000,0.00000,\"Vertical to the plate\"\n"
    "MeasMethod2=0.20000,0.00000,0.00000,\"Slant\"\n"
    "\n"
    "[DELTA]\n"
    "Name=Delta\n"
    "CharCode=DE\n"
    "Type=30\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.03000,0.00000,\"Vertical to the base\"\n"
    "\n"
    "[EPSILON]\n"
    "Name=Epsilon\n"
    "CharCode=AL\n"
    "Type=40\n"
    "RINEXName=ALPHA           NONE\n";

// The content of alpha.tbl, the file that ALPHA's PhaseCorrTable key names. MakeSession writes it
// beside the database.
const char kTable[] = "L1NominalOffset = 1.5 -0.4 62.3\nAZ = 0\n";

// The first five have sections in kDatabase, ZETA and ETA have none. "alpha" differs from ALPHA in
// case alone, and the last two name sections that describe no antenna. The position matters:
// State::antennas holds one state per name in this same order.
const char *const kAntennas[] = {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON",
                                 "ZETA",  "ETA",  "alpha", "Rover", "AntennaGroup"};
// Four listed groups, a name the database lacks, a listed group in another case, the section that
// holds the group list, and a section that belongs to an antenna.
const char *const kGroups[] = {"Geodetic", "Rover", "Factory",      "Spare",
                               "NewGroup", "rover", "AntennaGroup", "ALPHA"};
const size_t kAntennaCount = sizeof kAntennas / sizeof kAntennas[0];
const size_t kGroupCount = sizeof kGroups / sizeof kGroups[0];

// The attributes compared between calls: every one read from the section.
const uint32_t kTextAttributes[] = {1, 2, 3, 4, 5, 8, 10, 12, 23, 27, 28, 29};
// Read and written through an int16_t. OP_SET_NUMBER picks from this list with a literal 4, so a
// change of its length needs a change there too.
const uint32_t kNumberAttributes[] = {6, 7, 9, 11};
// Read and written through an int32_t, and picked with a literal 3 in OP_SET_NUMBER.
const uint32_t kFlagAttributes[] = {24, 25, 26};

// The bytes of the input, taken from the front.
class Input {
public:
    // Keeps the pointer without copying, so the bytes must outlive the object.
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    // Past the end this gives 0 instead of failing, so a call whose bytes run out halfway is still
    // decoded completely, with zeros for the rest.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A text: a length byte, then that many bytes (no terminator inside).
    std::string Text(size_t longest) {
        // The remainder keeps the length within 0 to longest: with longest 60, a byte of 100 gives
        // 39 and a byte of 61 gives 0.
        size_t length = Byte() % (longest + 1);
        std::string text;
        // The loop counts the characters kept, not the bytes read: a NUL is consumed but does not
        // count towards the length. The test for the end is needed because Byte would otherwise
        // return zeros for ever and the text would never grow.
        while (text.size() < length && !Empty()) {
            char c = static_cast<char>(Byte());
            if (c != '\0') text.push_back(c);
        }
        return text;
    }
    // A name from the pool, or (rarely) any text.
    std::string Name(const char *const *pool, size_t count) {
        uint8_t pick = Byte();
        // 224 of the 256 byte values pick from the pool: with ten antennas, 13 gives index 3,
        // DELTA. The other 32 values lead to the text below, which may be empty or longer than the
        // 40 characters a section name keeps.
        if (pick < 224) return pool[pick % count];
        return Text(48);
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// Binary mode keeps line ends as they are on disk, which the byte for byte comparison in OneCall
// depends on. A file that cannot be opened reads as empty, the same as a file without content.
inline std::string ReadWhole(const std::string &path) {
    std::string text;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char block[8192];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
    std::fclose(file);
    return text;
}

inline void WriteWhole(const std::string &path, const char *text) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fputs(text, file) >= 0);
    // The close is checked as well, because buffered text may reach the disk only here and a full
    // disk would show no earlier.
    Require(std::fclose(file) == 0);
}

inline bool SameNoCase(const std::string &a, const std::string &b) {
    // Equal sizes are settled first, so the index into b below stays in range.
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n)
        if (ut_ToLower(a[n]) != ut_ToLower(b[n])) return false;
    return true;
}

// Everything the API reads of one antenna, as one text.
inline std::string AntennaState(const char *antenna) {
    // The status goes in beside each value, so an attribute that turns from an empty text into a
    // failure, or the reverse, changes the result. OneCall compares these texts as a whole.
    std::string out;
    char text[400];
    for (uint32_t attribute : kTextAttributes) {
        // Cleared for each attribute, so nothing of the previous one's text can show up under this
        // one.
        std::memset(text, 0, sizeof text);
        int status = ant_GetAntennaAttribute(antenna, attribute, text);
        out += std::to_string(status) + ":" + (status == 0 ? text : "") + "|";
    }
    for (uint32_t attribute : kNumberAttributes) {
        int16_t number = 0;
        int status = ant_GetAntennaAttribute(antenna, attribute, &number);
        // After a failure a fixed 0 is recorded, so the text does not depend on what the call left
        // in the variable.
        out += std::to_string(status) + ":" + std::to_string(status == 0 ? number : 0) + "|";
    }
    for (uint32_t attribute : kFlagAttributes) {
        int32_t flag = 0;
        int status = ant_GetAntennaAttribute(antenna, attribute, &flag);
        out += std::to_string(status) + ":" + std::to_string(status == 0 ? flag : 0) + "|";
    }
    // Numbers 0 to 7 are the same range that OP_SET_METHOD and OP_DELETE_METHOD draw from. Numbers
    // without a method are recorded too, by their status, so one that appears or vanishes is
    // noticed.
    for (int16_t number = 0; number < 8; ++number) {
        AntMethod method{};
        int status = ant_GetAntennaMethod(antenna, number, &method);
        char line[200];
        // The lengths are printed with five decimals, as kDatabase writes them. A description too
        // long for the line is cut by snprintf, not written past its end.
        std::snprintf(line, sizeof line, "%d:%.5f,%.5f,%.5f,%s|", status,
                      status == 0 ? method.radius : 0.0, status == 0 ? method.verticalOffset : 0.0,
                      status == 0 ? method.slantOffset : 0.0,
                      status == 0 ? method.description : "");
        out += line;
    }
    return out;
}

struct Entry {
    std::string name;
    int32_t defaultMethod;
};
struct Group {
    std::string name;
    std::vector<Entry> entries;
};

// Every group and its entries. The enumeration ends with 1 (or -4 for a
// group without a section), never with a failure of the library.
inline std::vector<Group> Groups() {
    std::vector<Group> groups;
    uint16_t cursor = 0;
    // Room for 40 characters and the terminator.
    char name[41];
    int status;
    while ((status = ant_GetNextAntennaGroup(&cursor, name)) == 0) {
        Group group{name, {}};
        uint16_t entryCursor = 0;
        AntNextEntry entry;
        int entryStatus;
        while ((entryStatus = ant_GetNextAntennaEntry(name, &entryCursor, &entry)) == 0)
            group.entries.push_back({entry.name, entry.defaultMethod});
        // The group is recorded even when its entries end with -4, so a listed group without a
        // section still counts in the comparison of groups.
        Require(entryStatus != -1 && entryStatus != -2);
        groups.push_back(group);
        // Stops an enumeration that never reaches its end, for instance one whose cursor no longer
        // advances.
        Require(groups.size() < 10000);
    }
    Require(status == 1);
    return groups;
}

// Ignores case, so after a call that names "rover" the listed "Rover" is found.
inline bool HasGroup(const std::vector<Group> &groups, const std::string &name) {
    for (const Group &group : groups)
        if (SameNoCase(group.name, name)) return true;
    return false;
}

// The folder is what ant_Initialize receives; the path is the antenna.ini inside it, which is
// rewritten for every input and compared around every call.
struct Session {
    std::string folder, path;
};

// Whether an Ant%d key of the group's section names the antenna, as the
// file holds it (the enumeration stops early at an antenna without section).
inline bool HasEntry(const std::string &group, const std::string &antenna, const Session &session) {
    char key[GROUP_ENTRY_SIZE] = "Ant*";
    ProfileKeyEnum context;
    // The context holds bare pointers into the session, the group name and the local key buffer,
    // so these must stay unchanged in place until the enumeration is over.
    context.file = session.path.c_str();
    context.section = group.c_str();
    context.key = key;
    context.keySize = sizeof key;
    char value[GROUP_ENTRY_SIZE];
    for (int status = prof_FindFirstKey(&context, value, sizeof value); status == 0;
         status = prof_FindNextKey(&context, value, sizeof value)) {
        char name[64];
        // The value carries more than the name, as in "ALPHA,0,1,2,3,default=1", so the name is
        // taken out before it is compared.
        db_GroupEntryName(value, name, sizeof name);
        if (SameNoCase(name, antenna)) return true;
    }
    return false;
}

// A value as the store gives it back after a save and a load: white space
// at both ends removed, then one pair of enclosing quotes.
inline std::string ReadBack(std::string value) {
    // A writable copy for the trimming. The texts passed here have at most 60 characters, so 256
    // bytes hold them uncut. Since trimming comes before the quotes are removed, blanks inside the
    // quotes stay: a quoted " x" with blanks around it gives " x". The result becomes a
    // std::string before the buffer goes away.
    char buffer[256];
    ut_CopyText(buffer, sizeof buffer, value.c_str());
    return ut_StripQuotes(ut_Trim(buffer));
}

// The files of a session in `folder`: the calibration table beside the
// database. The caller points GNSSANT_CUSTOM_DIR at a folder without a
// database and leaves GNSSANT_PCV_DIR unset.
inline Session MakeSession(const std::string &folder) {
    Session s;
    s.folder = folder;
    s.path = s.folder + "/antenna.ini";
    // Written once per session, whereas the database is written anew by Exercise for each input.
    WriteWhole(s.folder + "/alpha.tbl", kTable);
    return s;
}

// OneCall takes a byte modulo OP_COUNT as the operation, so OP_COUNT must stay last. With eleven
// operations a byte of 15 means OP_CREATE_ANTENNA. Reordering or adding entries changes what
// existing seed inputs do.
enum Operation {
    OP_SET_TEXT,
    OP_SET_NUMBER,
    OP_CREATE_GROUP,
    OP_DELETE_GROUP,
    OP_CREATE_ANTENNA,
    OP_DELETE_ANTENNA,
    OP_UPDATE_ENTRY,
    OP_REMOVE_ENTRY,
    OP_CREATE_METHOD,
    OP_SET_METHOD,
    OP_DELETE_METHOD,
    OP_COUNT
};

// Gives a radius of 0 to 0.199, a vertical offset of -0.128 to 0.127 and a slant offset of 0 to
// 0.099. Whole thousandths fit into the five decimals used in the file, which is why OP_SET_METHOD
// can expect them back almost exactly.
inline AntMethod MethodFrom(Input &in) {
    AntMethod method{};
    method.radius = (in.Byte() % 200) / 1000.0;
    method.verticalOffset = (static_cast<int8_t>(in.Byte())) / 1000.0;
    method.slantOffset = (in.Byte() % 100) / 1000.0;
    std::string description = in.Text(90);
    ut_CopyText(method.description, sizeof method.description, description.c_str());
    return method;
}

// What the file read afresh holds: the groups and every pool antenna.
struct State {
    std::vector<Group> groups;
    // Entry n is the AntennaState of kAntennas[n].
    std::vector<std::string> antennas;
};

inline State ReadState() {
    // Without this the reads below could be answered from the cached copy instead of the file on
    // disk.
    prof_ReleaseCache();
    State state;
    state.groups = Groups();
    for (const char *antenna : kAntennas) state.antennas.push_back(AntennaState(antenna));
    return state;
}

// One call, decoded from the input; checks what it promised. `state` is what
// the file held before the call, and afterwards what it holds now.
inline void OneCall(Input &in, const Session &session, State &state) {
    // These two refer into `state` and do not copy it, so `state` must keep its old content until
    // the last comparison is done.
    const std::vector<Group> &groupsBefore = state.groups;
    const std::vector<std::string> &statesBefore = state.antennas;
    const std::string before = ReadWhole(session.path);

    const int operation = in.Byte() % OP_COUNT;
    std::vector<std::string> named;  // antennas the call may change
    std::string antenna, group, text;
    int status = 0;
    bool failureMayWrite = false;
    switch (operation) {
    case OP_SET_TEXT: {
        antenna = in.Name(kAntennas, kAntennaCount);
        // Gives 0 to 30, which also covers numbers outside the lists above, such as 0, 13 and 30,
        // and the attributes that are numbers or flags.
        const uint32_t attribute = in.Byte() % 31;
        text = in.Text(60);
        named.push_back(antenna);
        char value[128] = {};  // room for a number read from any attribute
        ut_CopyText(value, sizeof value, text.c_str());
        status = ant_SetAntennaAttribute(antenna.c_str(), attribute, value);
        // A calibration file is written first and opened afterwards.
        failureMayWrite = attribute == ANT_ATTR_PHASE_FILE && status == -8;
        if (status == 0) {
            prof_ReleaseCache();
            char back[400] = {};
            // The longest text expected back for the attribute. The input is cut to it before the
            // comparison: for attribute 5, "ABC" must read back as "AB".
            const int width = attribute == 5                                        ? 2
                              : attribute == 3 || attribute == 4 || attribute == 27 ? 20
                              : attribute == 28                                     ? 4
                              : attribute == 29                                     ? 10
                                                                                    : 40;
            // Attributes 8, 10 and 23 are texts as well, but their value is not compared here.
            if (attribute == 1 || attribute == 2 || attribute == 3 || attribute == 4 ||
                attribute == 12 || attribute == 27 || attribute == 28 || attribute == 29 ||
                attribute == 5) {
                // A text that is empty once cut, trimmed and stripped of quotes, such as two
                // blanks, passes both checks whatever the read gives. For any other text the read
                // must succeed and return exactly the expected value.
                Require(ant_GetAntennaAttribute(antenna.c_str(), attribute, back) == 0 ||
                        ReadBack(text.substr(0, static_cast<size_t>(width))).empty());
                Require(back == ReadBack(text.substr(0, static_cast<size_t>(width))) ||
                        ReadBack(text.substr(0, static_cast<size_t>(width))).empty());
            }
        }
        break;
    }
    case OP_SET_NUMBER: {
        antenna = in.Name(kAntennas, kAntennaCount);
        const uint32_t attribute = kNumberAttributes[in.Byte() % 4];
        // Sign extended from one byte, so the range is -128 to 127 and negative numbers are
        // written too.
        const int16_t number = static_cast<int16_t>(static_cast<int8_t>(in.Byte()));
        const uint32_t flag = kFlagAttributes[in.Byte() % 3];
        // Both the number attribute and the flag have already been drawn, so the bytes used by
        // this operation do not depend on which kind is written.
        const bool asFlag = in.Byte() & 1;
        // The remainder keeps the sign, so the values run from -2 to 2.
        const int32_t flagValue = static_cast<int8_t>(in.Byte()) % 3;
        named.push_back(antenna);
        if (asFlag) {
            status = ant_SetAntennaAttribute(antenna.c_str(), flag, &flagValue);
            if (status == 0) {
                prof_ReleaseCache();
                // A start value that the comparison below never accepts, so a read that reports
                // success without storing anything is caught.
                int32_t back = -5;
                Require(ant_GetAntennaAttribute(antenna.c_str(), flag, &back) == 0);
                // 1 reads back as 1, and the other values tried, -2, -1, 0 and 2, read back as 0.
                Require(back == (flagValue == 1 ? 1 : 0));
            }
        } else {
            status = ant_SetAntennaAttribute(antenna.c_str(), attribute, &number);
            // A negative number is not compared after the write; the checks after the switch still
            // apply to the call.
            if (status == 0 && number >= 0) {
                prof_ReleaseCache();
                int16_t back = -5;
                Require(ant_GetAntennaAttribute(antenna.c_str(), attribute, &back) == 0);
                Require(back == number);
            }
        }
        break;
    }
    case OP_CREATE_GROUP:
        group = in.Name(kGroups, kGroupCount);
        status = ant_CreateAntennaGroup(group.c_str());
        if (status == 0) {
            prof_ReleaseCache();
            Require(HasGroup(Groups(), group));
        }
        break;
    case OP_DELETE_GROUP:
        group = in.Name(kGroups, kGroupCount);
        status = ant_DeleteAntennaGroup(group.c_str());
        if (status == 0) {
            prof_ReleaseCache();
            Require(!HasGroup(Groups(), group));
        }
        break;
    case OP_CREATE_ANTENNA: {
        antenna = in.Name(kAntennas, kAntennaCount);
        named.push_back(antenna);
        status = ant_CreateAntenna(antenna.c_str());
        // A positive result is the Type given to the new antenna, which must be the one its
        // section now holds. It is then set to 0, the success value of the other calls.
        if (status > 0) {
            // The section is named by the name cut to 40 characters.
            const std::string section = antenna.substr(0, 40);
            // Both the full and the cut name count as named, since a name from free text can have
            // up to 48 characters and the section changed is the one with the cut name.
            named.push_back(section);
            prof_ReleaseCache();
            int16_t type = 0;
            Require(ant_GetAntennaAttribute(section.c_str(), ANT_ATTR_TYPE, &type) == 0);
            Require(type == status);
            status = 0;
        }
        break;
    }
    case OP_DELETE_ANTENNA:
        antenna = in.Name(kAntennas, kAntennaCount);
        named.push_back(antenna);
        status = ant_DeleteAntenna(antenna.c_str());
        if (status == 0) {
            prof_ReleaseCache();
            int16_t type = 0;
            // Type serves as the sign that the section exists: after a successful deletion it must
            // no longer be readable.
            Require(ant_GetAntennaAttribute(antenna.c_str(), ANT_ATTR_TYPE, &type) != 0);
        }
        break;
    case OP_UPDATE_ENTRY: {
        group = in.Name(kGroups, kGroupCount);
        AntNextEntry entry{};
        antenna = in.Name(kAntennas, kAntennaCount);
        // The field may cut a long name, so the check below looks for entry.name and not for the
        // name drawn from the input.
        ut_CopyText(entry.name, sizeof entry.name, antenna.c_str());
        // Gives -11 to 11, so negative methods and methods the antenna does not have are tried as
        // well.
        entry.defaultMethod = static_cast<int8_t>(in.Byte()) % 12;
        // Between 0 and 10 slots take a byte from the input; the remaining slots are set to -1
        // without consuming any.
        const int listed = in.Byte() % 11;
        for (int slot = 0; slot < 10; ++slot)
            entry.methods[slot] = slot < listed ? static_cast<int8_t>(in.Byte()) % 12 : -1;
        named.push_back(antenna);
        status = ant_UpdateGroupEntry(group.c_str(), &entry);
        // Any section takes an entry; a listed group shows it.
        if (status == 0 && HasGroup(groupsBefore, group)) {
            prof_ReleaseCache();
            Require(HasEntry(group, entry.name, session));
        }
        break;
    }
    case OP_REMOVE_ENTRY:
        group = in.Name(kGroups, kGroupCount);
        antenna = in.Name(kAntennas, kAntennaCount);
        named.push_back(antenna);
        status = ant_RemoveAntennaFromGroup(group.c_str(), antenna.c_str());
        if (status == 0 && HasGroup(groupsBefore, group)) {
            prof_ReleaseCache();
            // HasEntry goes through the section's keys until one matches, so a second entry for
            // the same antenna left behind would be caught.
            Require(!HasEntry(group, antenna, session));
        }
        break;
    case OP_CREATE_METHOD: {
        antenna = in.Name(kAntennas, kAntennaCount);
        AntMethod method = MethodFrom(in);
        named.push_back(antenna);
        // The new method is not read back here; this call is held to the checks after the switch.
        status = ant_CreateMethod(antenna.c_str(), &method);
        break;
    }
    case OP_SET_METHOD: {
        antenna = in.Name(kAntennas, kAntennaCount);
        const int16_t number = in.Byte() % 8;
        AntMethod method = MethodFrom(in);
        named.push_back(antenna);
        status = ant_SetAntennaMethod(antenna.c_str(), number, &method);
        if (status == 0) {
            prof_ReleaseCache();
            AntMethod back{};
            Require(ant_GetAntennaMethod(antenna.c_str(), number, &back) == 0);
            // The values pass through decimal text in the file, so they are compared with a
            // tolerance, far below the thousandths that MethodFrom produces.
            Require(std::fabs(back.radius - method.radius) < 1e-9);
            Require(std::fabs(back.verticalOffset - method.verticalOffset) < 1e-9);
            Require(std::fabs(back.slantOffset - method.slantOffset) < 1e-9);
            // Compared with the description as it stands in the struct, already cut to the field's
            // size, so it must come back without further change.
            Require(std::strcmp(back.description, method.description) == 0);
        }
        break;
    }
    case OP_DELETE_METHOD: {
        antenna = in.Name(kAntennas, kAntennaCount);
        const int16_t number = in.Byte() % 8;
        named.push_back(antenna);
        status = ant_DeleteMethod(antenna.c_str(), number);
        break;
    }
    }

    // For operations without a group this adds an empty name, which matches no antenna of the pool
    // and so exempts nothing.
    named.push_back(group);  // a group's section may share an antenna's name
    const std::string after = ReadWhole(session.path);
    // A negative status is a failure. The exception is the calibration file case noted in
    // OP_SET_TEXT, where the database may already have changed.
    if (status < 0 && !failureMayWrite) Require(after == before);
    // The file as it now is on disk.
    State now = ReadState();
    const std::vector<Group> &groupsAfter = now.groups;
    // Other operations must leave the list of groups with the same names in the same order.
    // Entries are not compared here, since several operations change them.
    if (operation != OP_CREATE_GROUP && operation != OP_DELETE_GROUP) {
        Require(groupsAfter.size() == groupsBefore.size());
        for (size_t n = 0; n < groupsAfter.size(); ++n)
            Require(groupsAfter[n].name == groupsBefore[n].name);
    }
    for (size_t n = 0; n < kAntennaCount; ++n) {
        bool isNamed = false;
        // Case is ignored, so a call on ALPHA also exempts "alpha", whose state is read from a
        // name that differs in case alone.
        for (const std::string &name : named) isNamed = isNamed || SameNoCase(name, kAntennas[n]);
        // EPSILON has the same CharCode and RINEXName as ALPHA, so an edit of ALPHA that reached
        // the wrong section through one of these would show here.
        if (!isNamed) Require(now.antennas[n] == statesBefore[n]);
    }
    // Must come last: groupsBefore and statesBefore refer into `state` and would show the new
    // content from here on.
    state = std::move(now);
}

// Expects a session from MakeSession. Each input starts from the same database, so its outcome
// does not depend on the inputs run before it.
inline void Exercise(const uint8_t *data, size_t size, const Session &session) {
    // The library and its cache let go of the previous input's database before the file is
    // overwritten, so that nothing old is served for the new one.
    ant_Uninitialize();
    prof_ReleaseCache();
    WriteWhole(session.path, kDatabase);
    Require(ant_Initialize(session.folder.c_str()) == 0);
    Input in(data, size);
    // The state before the first call. It also checks that the untouched database enumerates
    // without failure, even for an empty input.
    State state = ReadState();
    // At most 24 calls, each of which rereads the whole file several times; bytes left after that
    // are ignored. Each call consumes at least its operation byte, so the loop also ends with the
    // input.
    for (int calls = 0; calls < 24 && !in.Empty(); ++calls) OneCall(in, session, state);
    ant_Uninitialize();
    prof_ReleaseCache();
}

}  // namespace edit_fuzz
