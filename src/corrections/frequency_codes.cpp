/*
 * Maps frequency code texts to list positions and carriers, and parses selector texts into
 * signals. It all rests on one constant table: a position in it is the index that the searches
 * hand out and the text and carrier lookups take back. Selector parsing walks the text once from
 * left to right, each signal reporting how many characters it took, and finds codes through the
 * same search as the public lookup. No state is kept between calls, so they may come in any order.
 */
#include "corrections/frequency_codes.h"

#include <cctype>
#include <cstring>

#include "gnssant.h"

namespace {

struct FrequencyCode {
    const char *text;
    double hertz;
};

// The row order is the index callers hold, so moving a row changes what their positions mean. One
// row too few would still compile and leave a null text for the search to read.
const FrequencyCode kCodes[CORR_FREQUENCY_CODES] = {
    {"G01", 1575.42e6}, {"G02", 1227.60e6},  {"G05", 1176.45e6}, {"R01", 1602.00e6},
    {"R02", 1246.00e6}, {"R04", 1600.995e6}, {"R06", 1248.06e6}, {"E01", 1575.42e6},
    {"E05", 1176.45e6}, {"E06", 1278.75e6},  {"E07", 1207.14e6}, {"E08", 1191.795e6},
    {"C01", 1575.42e6}, {"C02", 1561.098e6}, {"C05", 1176.45e6}, {"C06", 1268.52e6},
    {"C07", 1207.14e6}, {"C08", 1191.795e6}, {"J01", 1575.42e6}, {"J02", 1227.60e6},
    {"J05", 1176.45e6}, {"J06", 1278.75e6},  {"S01", 1575.42e6}, {"S05", 1176.45e6},
    {"I05", 1176.45e6}, {"I09", 2492.028e6},
};

const char *SkipBlanks(const char *text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// One signal at the start of `text`: a code or L1 / L2, three or two
// characters. The characters it took, or 0.
int ParseSignal(const char *text, CorrSignal &signal) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // "L12" takes two characters here, and the selector parser then refuses the "2" left over.
    if (first == 'L' && (text[1] == '1' || text[1] == '2')) {
        signal.kind = text[1] == '1' ? CorrSignal::L1 : CorrSignal::L2;
        signal.code = -1;
        return 2;
    }
    // Tested from left to right, so nothing beyond the terminator is read. The three characters
    // are copied out because the search accepts only a text of exactly that length, not "G01+G02".
    if (text[0] == '\0' || text[1] == '\0' || text[2] == '\0') return 0;
    const char code[4] = {text[0], text[1], text[2], '\0'};
    const int index = corr_FindFrequencyCode(code);
    if (index < 0) return 0;
    signal.kind = CorrSignal::Code;
    signal.code = index;
    return 3;
}

// L1 and G01 differ here even when both lead to one carrier; that case can only be settled once
// the blocks are known.
bool SameSignal(const CorrSignal &a, const CorrSignal &b) {
    return a.kind == b.kind && (a.kind != CorrSignal::Code || a.code == b.code);
}

}  // namespace

const char *corr_FrequencyCode(int index) {
    return index >= 0 && index < CORR_FREQUENCY_CODES ? kCodes[index].text : nullptr;
}

int corr_FrequencyCodeOf(char system, unsigned number) {
    // A code has room for two digits; 100 would put a character beyond '9' in the tens place.
    if (number > 99) return -1;
    const char code[4] = {system, static_cast<char>('0' + number / 10),
                          static_cast<char>('0' + number % 10), '\0'};
    for (int i = 0; i < CORR_FREQUENCY_CODES; ++i)
        if (std::memcmp(kCodes[i].text, code, 3) == 0) return i;
    return -1;
}

int corr_FindFrequencyCode(const char *text) {
    if (text == nullptr || std::strlen(text) != 3) return -1;
    const char system = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!std::isdigit(static_cast<unsigned char>(text[1])) ||
        !std::isdigit(static_cast<unsigned char>(text[2])))
        return -1;
    return corr_FrequencyCodeOf(system,
                                static_cast<unsigned>((text[1] - '0') * 10 + text[2] - '0'));
}

double corr_CarrierFrequency(int index) {
    return index >= 0 && index < CORR_FREQUENCY_CODES ? kCodes[index].hertz : 0.0;
}

int corr_ParseFrequencySelector(const char *text, CorrFrequencySelector *selector) {
    if (text == nullptr || selector == nullptr) return ANT_E_ARGUMENT;
    // A later failure can leave the first signal filled in, so only the status tells whether the
    // selector is usable.
    std::memset(selector, 0, sizeof *selector);
    const char *at = SkipBlanks(text);
    const bool combination =
        (at[0] == 'I' || at[0] == 'i') && (at[1] == 'F' || at[1] == 'f') && at[2] == ':';
    if (combination) at = SkipBlanks(at + 3);
    int taken = ParseSignal(at, selector->signal[0]);
    if (taken == 0) return ANT_E_ARGUMENT;
    at = SkipBlanks(at + taken);
    selector->signals = 1;
    if (combination) {
        if (*at != '+') return ANT_E_ARGUMENT;
        at = SkipBlanks(at + 1);
        taken = ParseSignal(at, selector->signal[1]);
        if (taken == 0) return ANT_E_ARGUMENT;
        at = SkipBlanks(at + taken);
        selector->signals = 2;
        if (SameSignal(selector->signal[0], selector->signal[1])) return ANT_E_ARGUMENT;
    }
    return *at == '\0' ? ANT_OK : ANT_E_ARGUMENT;
}
