// Editing measurement methods: create-method, set-method, delete-method.
#include <cstdio>
#include <cstring>

#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "changes.h"
#include "commands.h"
#include "measurement_methods.h"
#include "number_words.h"
#include "report.h"
#include "words.h"

namespace {

// A method value is read back with at most 159 characters: nothing longer is written.
constexpr size_t kLongestMethod = 159;

// --radius, --vertical, --slant and --description over the given method.
int method_from_options(const Context &context, AntMethod &method) {
    struct Length {
        const char *option;
        double *field;
    } lengths[] = {{"radius", &method.radius},
                   {"vertical", &method.verticalOffset},
                   {"slant", &method.slantOffset}};
    for (const auto &length : lengths) {
        if (!context.has(length.option)) continue;
        double value = 0.0;
        if (!parse_double(context.value(length.option), value) || value <= -1000.0 ||
            value >= 1000.0)
            return usage_error(std::string("--") + length.option +
                               " takes metres, less than 1000 either way");
        *length.field = value;
    }
    if (context.has("description")) {
        const std::string text = context.value("description");
        if (text.size() > 80) return usage_error("the description has more than 80 characters");
        if (!plain_text(text)) return usage_error("the description holds a control character");
        std::memset(method.description, 0, sizeof method.description);
        std::memcpy(method.description, text.data(), text.size());
    }
    char line[512];
    std::snprintf(line, sizeof line, "%.5f,%.5f,%.5f,\"%s\"", method.radius, method.verticalOffset,
                  method.slantOffset, method.description);
    if (std::strlen(line) > kLongestMethod)
        return usage_error("the method does not fit a database line; shorten the description");
    return 0;
}

// The method that a method command changes: named by the ANTENNA METHOD words,
// and as the antenna has it.
struct MethodTarget {
    std::string antenna;
    std::string word;  // the METHOD word
    int16_t number = 0;
    AntMethod method;
};

// The method the ANTENNA METHOD words of a method command name, read from the
// antenna. Returns an exit status.
int method_arguments(Context &context, MethodTarget &target) {
    if (int status = resolve_antenna(context, target.antenna)) return status;
    target.word = take_argument(context);
    if (target.word.empty()) return usage_error("missing METHOD");
    if (int status = no_more_arguments(context)) return status;
    if (int status = parse_method_number(target.word, target.number)) return status;

    std::memset(&target.method, 0, sizeof target.method);
    const int status = ant_GetAntennaMethod(target.antenna.c_str(), target.number, &target.method);
    if (status == ANT_E_METHOD)
        return fail(status, "antenna " + quoted(target.antenna) + " has no measurement method " +
                                target.word);
    if (status != ANT_OK)
        return fail_with_reason(
            status, "cannot read method " + target.word + " of " + quoted(target.antenna));
    return 0;
}

// The end of a change to a method, which a read-only group may list: the
// library's refusal or failure ("change", "delete"), or what was done
// ("changed", "deleted") in the command line's format. Returns an exit status.
int method_changed(const Context &context, int status, const MethodTarget &target,
                   const char *change, const char *done) {
    const std::string method = "method " + target.word + " of ";
    if (status == ANT_E_READ_ONLY)
        return fail(status, method + quoted(target.antenna) + " is listed by a read-only group");
    if (status != ANT_OK)
        return fail_with_reason(
            status, std::string("cannot ") + change + " " + method + quoted(target.antenna));
    Changes changes;
    changes.add(done, target.antenna, "", "method", Cell::integer(target.number),
                std::string(done) + " " + method + target.antenna);
    return changes.print(context);
}

}  // namespace

int cmd_create_method(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    AntMethod method;
    std::memset(&method, 0, sizeof method);
    if (int status = method_from_options(context, method)) return status;

    const size_t number = antenna_methods(antenna).size();  // the first free number
    select_database_of(antenna);
    const int status = ant_CreateMethod(antenna.c_str(), &method);
    if (status != ANT_OK)
        return fail_with_reason(status, "cannot create a method for " + quoted(antenna));
    Changes changes;
    changes.add("created", antenna, "", "method", Cell::integer(static_cast<long>(number)),
                "created method " + std::to_string(number) + " of " + antenna);
    return changes.print(context);
}

int cmd_set_method(Context &context) {
    MethodTarget target;
    if (int status = method_arguments(context, target)) return status;
    if (int status = method_from_options(context, target.method)) return status;
    select_database_of(target.antenna);
    const int status = ant_SetAntennaMethod(target.antenna.c_str(), target.number, &target.method);
    return method_changed(context, status, target, "change", "changed");
}

int cmd_delete_method(Context &context) {
    MethodTarget target;
    if (int status = method_arguments(context, target)) return status;
    const int status = ant_DeleteMethod(target.antenna.c_str(), target.number);
    return method_changed(context, status, target, "delete", "deleted");
}
