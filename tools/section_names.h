// Names of database sections: which a new antenna or group may take, and what
// a section is besides an antenna's. The library reads and writes any section
// as an antenna's or a group's, so the commands tell them apart before they write.
#pragma once

#include <string>

// Whether a name can name a database section and a group entry; when not,
// problem says why ("what" is "group" or "antenna").
bool check_name(const std::string &name, const char *what, std::string &problem);

// What a section of this name is besides an antenna's: "a group", one of the
// database's own sections, or the section of a phase-correction model; "" when
// it is none of them.
std::string section_role(const std::string &name);
