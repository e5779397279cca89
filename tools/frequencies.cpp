#include "frequencies.h"

#include "report.h"

int parse_frequencies(const Context &context, std::vector<int> &frequencies) {
    frequencies.clear();
    if (!context.has("freq")) {
        frequencies = {1, 2};
        return 0;
    }
    const std::string text = context.value("freq");
    int frequency = 0;
    if (!parse_frequency(text, frequency))
        return usage_error("--freq takes 1 (L1) or 2 (L2), not " + quoted(text));
    frequencies = {frequency};
    return 0;
}

bool parse_frequency(const std::string &text, int &frequency) {
    if (text == "1" || text == "L1" || text == "l1")
        frequency = 1;
    else if (text == "2" || text == "L2" || text == "l2")
        frequency = 2;
    else
        return false;
    return true;
}

const char *frequency_name(int frequency) { return frequency == 1 ? "L1" : "L2"; }

std::vector<int> frequencies_to_print(const Context &context, const std::vector<int> &asked,
                                      const AntPhaseTable &table) {
    std::vector<int> list;
    for (int f : asked)
        if (f == 1 || table.hasL2 || context.has("freq")) list.push_back(f);
    return list;
}
