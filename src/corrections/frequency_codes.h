// The frequency codes of ANTEX calibrations and their carriers, and the
// frequency selectors of the extension functions: a code ("G01", "E05"), the
// L1 or L2 of the L1/L2 interface ("L1", "L2"), or the ionosphere-free
// combination of two of these ("IF:G01+G02").
#pragma once

#include <cstdint>

// The codes of ANTEX 1.4: a system letter and a frequency number.
enum { CORR_FREQUENCY_CODES = 26 };

// A code's text: three characters and a terminator ("G01").
enum { CORR_CODE_SIZE = 4 };

// The code of list position `index` (0 to CORR_FREQUENCY_CODES - 1), in the
// order of the format's list: G01 G02 G05, R01 R02 R04 R06, E01 E05 E06 E07
// E08, C01 C02 C05 C06 C07 C08, J01 J02 J05 J06, S01 S05, I05 I09. Null for
// any other index.
const char *corr_FrequencyCode(int index);

// The list position of a code given as its system letter and number; -1 when
// the pair is no code of the list.
int corr_FrequencyCodeOf(char system, unsigned number);

// The list position of a code text of three characters, the letter in any
// case; -1 for any other text.
int corr_FindFrequencyCode(const char *text);

// The carrier frequency of list position `index` in hertz (for the GLONASS
// frequency-division bands R01 and R02, the centre of the band, channel 0);
// 0.0 for an index outside the list.
double corr_CarrierFrequency(int index);

// One frequency a selector names: a code of the list, or the block the L1/L2
// interface takes as L1 or as L2.
struct CorrSignal {
    enum Kind : int32_t { Code = 0, L1 = 1, L2 = 2 };
    int32_t kind;
    int32_t code;  // the list position, for Code
};

// A parsed selector: one signal, or the ionosphere-free combination of two,
// (f1^2 X1 - f2^2 X2) / (f1^2 - f2^2) with f1, f2 their carriers.
struct CorrFrequencySelector {
    int32_t signals;  // 1, or 2 for a combination
    CorrSignal signal[2];
};

// Reads a selector: a code ("G01", any case), "L1" or "L2" (any case), or
// "IF:" followed by two of these joined by "+" (blanks around them allowed).
// ANT_OK, or ANT_E_ARGUMENT for any other text, and for a combination of a
// signal with itself.
int corr_ParseFrequencySelector(const char *text, CorrFrequencySelector *selector);
