// The antenna groups and their entries.
#pragma once

#include <string>
#include <vector>

#include "gnssant.h"
#include "output.h"

struct GroupInfo {
    std::string name;
    std::string displayName;
    bool readOnly = false;
};

std::vector<GroupInfo> groups();

// Whether a group of this name is listed, without regard to case.
bool is_group(const std::string &name);

// 0 when the group is listed and can be read (its database is then the current
// one), else an exit status with a message that the group is not found or
// cannot be read.
int group_must_exist(const std::string &group);

// group_must_exist of a group that must also take writes: an exit status with
// a message when it is read-only.
int group_must_be_writable(const std::string &group);

// The entries of a group, or with group empty every antenna by type code.
// Entries that cannot be read are reported on standard error and passed over.
std::vector<AntNextEntry> entries(const std::string &group);

// A group entry record that names the antenna (cut to 40 characters), all else zero.
AntNextEntry entry_naming(const std::string &antenna);

// A new group entry for the antenna: no methods of its own and no default.
AntNextEntry new_entry(const std::string &antenna);

// Lists the antenna in the group (which must exist) with a new entry. Returns
// an exit status, with a message when the group refuses it.
int add_to_group(const std::string &antenna, const std::string &group);

// "0,1,2" from a method list; "" when it lists none.
std::string method_list(const AntNextEntry &entry);

// The method list as a value: "0,1,2" in a table and CSV, an array in JSON;
// missing when it lists none.
Cell method_cell(const AntNextEntry &entry);
