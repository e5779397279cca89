/*
 * Takes words off the front of the subcommand's list, so whatever still stands there at the end is
 * what no_more_arguments refuses.
 */
#include "arguments.h"

#include "report.h"

std::string take_argument(Context &context) {
    if (context.arguments.empty()) return "";
    std::string word = context.arguments.front();
    context.arguments.erase(context.arguments.begin());
    return word;
}

int no_more_arguments(const Context &context, size_t expected) {
    if (context.arguments.size() <= expected) return 0;
    return usage_error("unexpected argument " + quoted(context.arguments[expected]));
}
