/*
 * Decides by a chain of tests whether a name may be used for a section, and looks a name up among
 * the sections that have another role.
 */
#include "section_names.h"

#include <strings.h>
#include <cctype>

#include "antenna_groups.h"
#include "field_text.h"
#include "phase_sets.h"
#include "words.h"

bool check_name(const std::string &name, const char *what, std::string &problem) {
    const std::string the = std::string("the ") + what + " name ";
    // The first failing rule sets the message, and a valid name leaves problem untouched.
    // Emptiness is tested first because front() and back() need at least one character.
    if (name.empty())
        problem = the + "is empty";
    else if (name.size() > 40)
        problem = the + "has more than 40 characters";
    else if (name == "none")
        problem = std::string("\"none\" cannot name a ") + what;
    else if (std::isspace(static_cast<unsigned char>(name.front())) ||
             std::isspace(static_cast<unsigned char>(name.back())))
        problem = the + "begins or ends with a blank";
    else if (name.find_first_of("[]=,;\"'") != std::string::npos)
        problem = the + "holds one of the characters [ ] = , ; \" '";
    else if (!plain_text(name))
        problem = the + "holds a control character";
    else
        return true;
    return false;
}

std::string section_role(const std::string &name) {
    static const struct {
        const char *section;
        const char *role;
    } kOwnSections[] = {
        {"AntennaGroup", "the list of groups"},
        {"PhaseCorrTables", "the list of phase-correction sets"},
        {"AntDatabaseInfo", "the database information"},
    };
    // Names compare here without regard to case, so "antennagroup" finds the list of groups. The
    // database's own sections win over a group or model of the same name.
    for (const auto &own : kOwnSections)
        if (strcasecmp(own.section, name.c_str()) == 0) return own.role;
    if (is_group(name)) return "a group";
    for (const auto &set : phase_sets())
        if (strcasecmp(field_text(set.model).c_str(), name.c_str()) == 0)
            return "the section of the phase-correction model " + field_text(set.model);
    return "";
}
