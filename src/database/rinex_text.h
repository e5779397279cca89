// Finding an antenna from RINEX text, as a RINEX header, a user or a program
// gives it: one rule for every caller.
#pragma once

#include "gnssant.h"

// The RINEX name and serial number of a text. The forms:
//   - the 20 columns of a RINEX antenna type (a model field of 16 characters,
//     then the radome), optionally followed by the serial number, directly or
//     after blanks: "TRM57971.00     NONE", "TRM57971.00     NONE1441027211";
//     blank radome columns before a serial number read as NONE;
//   - words separated by blanks: the model alone (radome NONE), the model and
//     the radome, or the model, the radome and the serial number:
//     "TRM57971.00", "TRM57971.00 NONE", "TRM57971.00 NONE 1441027211".
// The text is taken as the 20 columns when its first 16 characters hold one
// word (the model, from the first character on, blank-padded) and either the
// model is shorter than 16 characters or the 17th character is no blank;
// otherwise as words. A model has at most 16 characters, a radome 4 and a
// serial number 20. Fills rinexName (the model padded to 16 characters, then
// the radome, "NONE" when none is given) and serial (empty when none is
// given). True, or false when the text is no RINEX name (both then empty).
bool db_ParseRinexText(const char *text, char rinexName[21], char serial[21]);

// Clears `match` and fills its rinexName and serialNumber from the text
// (db_ParseRinexText). ANT_OK, or ANT_E_ARGUMENT when the text is no RINEX
// name (the record stays cleared).
int db_ReadRinexText(const char *text, AntRinexMatch *match);

// The antenna of the RINEX name and serial number in `match`, looked up in the
// RINEX-name index: with the serial number, then (a serial number given)
// without it, then, the radome not being NONE, the same model with radome
// NONE, with the serial number first. ANT_OK with the antenna, the key that
// found it and the kind of match filled in; ANT_E_NO_ANTENNA with them empty.
int db_FindByRinexName(AntRinexMatch *match);
