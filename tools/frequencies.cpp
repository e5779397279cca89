/*
 * Turns the frequency words of the command line into selectors for the library, and the library's
 * refusals into messages. The word of --freq goes through parse_frequency, which upper-cases it,
 * splits an IF: combination at its plus sign and has parse_signal judge the parts. A word that
 * passes may still be absent from an antenna's calibration; this shows when the library is asked,
 * and frequency_problem then words the status and names the codes the calibration does have.
 */
#include "frequencies.h"

#include <cctype>

#include "report.h"

const char *const kFrequencyWords =
    "1 (L1), 2 (L2), a frequency code of the calibration such as G01 or E05, or IF:G01+G02";

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 may have.
std::string upper(std::string text) {
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One frequency of a combination, or a frequency alone: L1, L2 or a code,
// with blanks around it.
bool parse_signal(const std::string &text, std::string &selector) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    // A text of blanks alone becomes the empty word, which the length test below refuses.
    const std::string word =
        first == std::string::npos ? "" : upper(text.substr(first, last - first + 1));
    if (word == "1" || word == "L1") {
        selector = "L1";
        return true;
    }
    if (word == "2" || word == "L2") {
        selector = "L2";
        return true;
    }
    // The call needs a place for the carrier frequency, but just its status counts here: the
    // library decides which codes exist.
    double hertz = 0.0;
    if (word.size() != 3 || ant_GetCarrierFrequency(word.c_str(), &hertz) != ANT_OK) return false;
    selector = word;
    return true;
}

}  // namespace

bool parse_frequency(const std::string &text, Frequency &frequency) {
    const std::string word = upper(text);
    if (word.compare(0, 3, "IF:") == 0) {
        // "if:1+g02" arrives as "IF:1+G02": the plus is at 4, so the parts are "1" and "G02" and
        // the selector is "IF:L1+G02". Selectors are compared, not the words typed, so IF:1+L1 is
        // refused.
        const size_t plus = word.find('+');
        std::string first, second;
        if (plus == std::string::npos || !parse_signal(word.substr(3, plus - 3), first) ||
            !parse_signal(word.substr(plus + 1), second) || first == second)
            return false;
        frequency.selector = frequency.name = "IF:" + first + "+" + second;
        frequency.l2 = false;
        return true;
    }
    if (!parse_signal(word, frequency.selector)) return false;
    frequency.name = frequency.selector;
    frequency.l2 = frequency.selector == "L2";
    return true;
}

int parse_frequencies(const Context &context, std::vector<Frequency> &frequencies) {
    frequencies.clear();
    Frequency frequency;
    if (!context.has("freq")) {
        parse_frequency("L1", frequency);
        frequencies.push_back(frequency);
        parse_frequency("L2", frequency);
        frequencies.push_back(frequency);
        return 0;
    }
    const std::string text = context.value("freq");
    if (!parse_frequency(text, frequency))
        return usage_error("--freq takes " + std::string(kFrequencyWords) + ", not " +
                           quoted(text));
    frequencies.push_back(frequency);
    return 0;
}

std::string calibrated_frequencies(const std::string &antenna) {
    char codes[ANT_FREQUENCY_LIST_SIZE] = {};
    int32_t count = 0;
    if (ant_GetCalibratedFrequencies(antenna.c_str(), codes, &count) != ANT_OK) return "";
    return codes;
}

std::string frequency_problem(const std::string &antenna, const Frequency &frequency, int status) {
    if (status == ANT_E_ABSENT) {
        const std::string codes = calibrated_frequencies(antenna);
        return "the calibration of antenna " + quoted(antenna) + " has no " +
               (frequency.l2 ? std::string("L2") : quoted(frequency.name)) +
               (frequency.name.compare(0, 3, "IF:") == 0 ? " (one of its two frequencies)" : "") +
               "; its calibrated frequencies are " + (codes.empty() ? "none" : codes) + " " +
               status_note(status);
    }
    // Two different codes can share a carrier, as G01 and E01 do; parse_frequency compares names
    // and lets such a pair through.
    if (status == ANT_E_ARGUMENT && frequency.name.compare(0, 3, "IF:") == 0)
        return "the combination " + quoted(frequency.name) +
               " needs two frequencies of different carriers " + status_note(status);
    return "cannot read " + quoted(frequency.name) + " of antenna " + quoted(antenna) + ": " +
           status_reason(status);
}

int frequency_failure(const std::string &antenna, const Frequency &frequency, int status) {
    notice(frequency_problem(antenna, frequency, status));
    return 1;
}

const char *frequency_name(int frequency) { return frequency == 1 ? "L1" : "L2"; }
