/*
 * Turns the antenna named on the command line, by option or by word, into a section name and
 * checks that it can be worked on. The options are first translated to a name by the library or
 * the RINEX lookup; a word is taken as it stands. Both ways then meet in one read of the display
 * name and a test of the section's role, after which the antenna's database is selected.
 */
#include "antenna_selector.h"

#include "arguments.h"
#include "attribute_reads.h"
#include "field_text.h"
#include "gnssant.h"
#include "number_words.h"
#include "report.h"
#include "rinex_name.h"
#include "section_names.h"

namespace {

// The section name of the antenna with the type code; an exit status.
int antenna_of_type(int16_t type, const std::string &what, std::string &name) {
    char found[41] = {0};
    const int status = ant_GetNameByType(type, found);
    if (status != ANT_OK) return fail(status, "no antenna has " + what);
    name = field_text(found);
    return 0;
}

}  // namespace

int resolve_antenna(Context &context, std::string &name, bool mustExist) {
    const int selectors = context.has("type") + context.has("code") + context.has("rinex");
    if (selectors > 1) return usage_error("give only one of --type, --code and --rinex");

    if (context.has("type")) {
        int16_t type = 0;
        if (!parse_int16(context.value("type"), type))
            return usage_error("--type needs a type code from -32768 to 32767");
        if (int status = antenna_of_type(type, "the type code " + std::to_string(type), name))
            return status;
    } else if (context.has("code")) {
        const std::string code = context.value("code");
        // A negative result is itself the status to report; any other is a type code, which takes
        // the same way to the section name as --type.
        const int type = ant_GetTypeByCode(code.c_str());
        if (type < 0) return fail(type, "no antenna has the code " + quoted(code));
        if (int status =
                antenna_of_type(static_cast<int16_t>(type), "the code " + quoted(code), name))
            return status;
    } else if (context.has("rinex")) {
        if (int status = antenna_of_rinex_text(context.value("rinex"), name)) return status;
    } else {
        if (context.arguments.empty()) return usage_error("missing ANTENNA");
        name = take_argument(context);
        // Returns before the lookup, so the name may be unknown and no database has been selected
        // for it here.
        if (!mustExist) return 0;
    }

    std::string displayName;
    const int status = read_text(name, ANT_ATTR_DISPLAY_NAME, displayName);
    if (status == ANT_E_NO_ANTENNA) return fail(status, "antenna " + quoted(name) + " not found");
    if (status != ANT_OK) return fail_with_reason(status, "cannot read antenna " + quoted(name));
    // A section of another role can pass the read above, so success there does not yet prove an
    // antenna.
    const std::string role = section_role(name);
    if (!role.empty())
        return fail(ANT_E_NO_ANTENNA, quoted(name) + " is " + role + ", not an antenna");
    // Reading an attribute also makes the antenna's own database the current one,
    // which the writing functions rely on.
    select_database_of(name);
    return 0;
}
