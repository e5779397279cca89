// The forms under which an antenna's RINEX names are indexed, so that an antenna
// is found by its RINEX antenna type with or without the "NONE" radome; and,
// beside them, the name under which an ANTEX entry is looked up in that index,
// which has to meet one of those forms.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "profile/profile.h"

enum {
    RINEX_NAME_LENGTH = 20,    // a RINEXName value: 16-character model + 4-character radome
    RINEX_SERIAL_LENGTH = 20,  // SerialNumber as read for the index
    RINEX_FORM_SIZE = 41,      // a form followed by the serial number, with terminator
};

// The forms of one RINEXName value `value` (cut to 20 characters) for the
// RINEX-name index:
//   1. the value itself;
//   2. when the value is exactly 20 characters and ends in "NONE" (any case):
//      its first 15 characters without trailing white space (the bare model);
//      otherwise, when it is shorter than 16 characters or everything from its
//      16th character on is white space: the value padded with blanks (or cut)
//      to 16 characters followed by "NONE"; else there is no second form.
// Each form is followed directly by `serial` when that is not empty (serial may
// be null). Returns the number of forms written to `forms` (1 or 2).
int db_RinexNameForms(const char *value, const char *serial, char forms[2][RINEX_FORM_SIZE]);

// The name under which an ANTEX entry is looked up in the RINEX-name index,
// from its TYPE / SERIAL NO fields: the antenna type (cut to 20 characters)
// with a "NONE" radome (any case) and underscores reaching into the radome
// columns blanked out, trimmed, followed directly by the trimmed serial
// number. Cut to fit `out` (size bytes, room for RINEX_FORM_SIZE is enough).
void db_AntexLookupName(const char *antennaType, const char *serialNo, char *out, size_t size);

// The RINEXName lines of one antenna's section of `file`, in file order. First
// and Next deliver the next line's value (cut to valueSize-1; value may be null
// to only step) with the results of prof_FindFirstKey and prof_FindNextKey:
// 0 found, 1 no further line, -1 refused. `file` and `antenna` are not copied:
// they must stay valid for as long as the lines are walked.
class RinexNameLines {
public:
    RinexNameLines(const char *file, const char *antenna);
    RinexNameLines(const RinexNameLines &) = delete;
    RinexNameLines &operator=(const RinexNameLines &) = delete;

    int First(char *value, int valueSize);
    int Next(char *value, int valueSize);

private:
    char pattern_[16] = {};
    ProfileKeyEnum context_;
};

// Every form, not blank, of every RINEXName line of the antenna's section in the
// current database, with the antenna's SerialNumber, in file order (duplicates
// kept). This is what initialisation enters in the RINEX-name index.
std::vector<std::string> db_CollectRinexForms(const char *antenna);
// The same forms handed one by one to `visit`, without collecting them.
void db_ForEachRinexForm(const char *antenna, void (*visit)(const char *form, void *context),
                         void *context);
