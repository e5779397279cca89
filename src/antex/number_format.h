// The check that a fixed-column field holds a number of a printf-style form
// ("%8.1f", "%6u", ...) before it is scanned.
#pragma once

// True when the first W characters of `text` (W the width of `format`) are a
// number of the format's kind with at most P digits after the point. False for
// a null text or format, for a text that is blank up to its terminator, and for
// an unknown kind letter. Never reads past the text's terminator.
bool MatchesNumberFormat(const char *text, const char *format);
