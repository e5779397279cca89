/*
 * Counts up from method 0 through the library to list an antenna's methods, picks a default one,
 * and reads method numbers from the command line, with -1 standing for no method.
 */
#include "measurement_methods.h"

#include <climits>

#include "attribute_reads.h"
#include "number_words.h"
#include "report.h"

std::vector<NumberedMethod> antenna_methods(const std::string &antenna) {
    std::vector<NumberedMethod> methods;
    // An int counter can step past INT16_MAX and end the loop; an int16_t could not.
    for (int number = 0; number <= INT16_MAX; ++number) {
        NumberedMethod m;
        m.number = number;
        if (ant_GetAntennaMethod(antenna.c_str(), static_cast<int16_t>(number), &m.method) !=
            ANT_OK)
            break;
        // Ends the fixed-size text inside its array, so it can be read as a C string even when
        // every byte was filled.
        m.method.description[sizeof m.method.description - 1] = '\0';
        methods.push_back(m);
    }
    return methods;
}

bool is_vertical(const AntMethod &method) {
    return method.radius == 0.0 && method.slantOffset == 0.0;
}

int16_t default_method(const std::string &antenna, std::string &chosenBy) {
    int16_t number = -1;
    if (read_number(antenna, ANT_ATTR_RINEX_METHOD, number) == ANT_OK) {
        chosenBy = "the antenna's RINEX method";
        return number;
    }
    AntMethod method;
    if (ant_GetAntennaMethod(antenna.c_str(), 0, &method) == ANT_OK) {
        chosenBy = "the antenna's first method";
        return 0;
    }
    chosenBy = "none defined";
    return -1;
}

int parse_method_option(const Context &context, int16_t &number) {
    // A refused -2 has already been stored in number, so callers must go by the status.
    if (!parse_int16(context.value("method"), number) || number < -1)
        return usage_error("--method takes a method number (0, 1, ...; -1 for none)");
    return 0;
}

int parse_method_number(const std::string &text, int16_t &number) {
    if (!parse_int16(text, number) || number < 0)
        return usage_error("a method number is 0 or more, not " + quoted(text));
    return 0;
}
