// The forms under which an antenna's RINEX names are indexed, so that an antenna
// is found by its RINEX antenna type with or without the "NONE" radome.
#pragma once

#include <string>
#include <vector>

enum {
    RINEX_NAME_LENGTH = 20,        // a RINEXName value: 16-character model + 4-character radome
    RINEX_SERIAL_LENGTH = 20,      // SerialNumber as read for the index
    RINEX_FORM_SIZE = 41,          // a form followed by the serial number, with terminator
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

// Every form, not blank, of every RINEXName line of the antenna's section in the
// current database, with the antenna's SerialNumber, in file order (duplicates
// kept). This is what initialisation enters in the RINEX-name index.
std::vector<std::string> db_CollectRinexForms(const char *antenna);
// The same forms handed one by one to `visit`, without collecting them.
void db_ForEachRinexForm(const char *antenna, void (*visit)(const char *form, void *context),
                         void *context);
