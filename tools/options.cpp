/*
 * Turns the words of argv into a CommandLine, checking each option against one table of known
 * names. Words that are not options fill the command first, then its arguments. Parsing stops at
 * the first bad option and leaves what was read before it in the line. Later lookups take either
 * the last value of a name or all of them in order.
 */
#include "options.h"

#include "number_words.h"

namespace {

struct OptionSpec {
    const char *name;
    bool takesValue;
    bool global;
};

// Names stand without dashes, as find_option compares them; a name not listed here is refused by
// parse_command_line.
const OptionSpec kOptions[] = {
    {"db", true, true},           {"no-custom", false, true},
    {"format", true, true},       {"model", true, true},
    {"help", false, true},        {"version", false, true},
    {"type", true, false},        {"code", true, false},
    {"rinex", true, false},       {"method", true, false},
    {"inverse", false, false},    {"freq", true, false},
    {"elev", true, false},        {"az", true, false},
    {"grid", false, false},       {"output", true, false},
    {"methods", true, false},     {"default", true, false},
    {"group", true, false},       {"radius", true, false},
    {"vertical", true, false},    {"slant", true, false},
    {"description", true, false}, {"set", true, false},
    {"antenna", true, false},     {"replace", false, false},
    {"minus", true, false},       {"epoch", true, false},
    {"atx", true, false},         {"nadir", true, false},
    {"list", false, false},       {"satellite-file", true, false},
};

const OptionSpec *find_option(const std::string &name) {
    for (const auto &spec : kOptions)
        if (name == spec.name) return &spec;
    return nullptr;
}

// Lets -5 or -1.5e3 be an argument. A lone dash fails the size test and is an argument anyway;
// -inf is not finite, so it ends as an unknown option.
bool looks_negative_number(const std::string &word) {
    double ignored;
    return word.size() > 1 && word[0] == '-' && parse_double(word, ignored);
}

}  // namespace

// An absent option and a flag both give an empty string; has() tells them apart.
std::string CommandLine::value(const std::string &name) const {
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

std::vector<std::string> CommandLine::values(const std::string &name) const {
    std::vector<std::string> list;
    for (const auto &option : given)
        if (option.first == name) list.push_back(option.second);
    return list;
}

bool is_global_option(const std::string &name) {
    const OptionSpec *spec = find_option(name);
    return spec && spec->global;
}

bool parse_command_line(int argc, char **argv, CommandLine &line, std::string &error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        const bool isOption =
            !optionsEnded && word.size() > 1 && word[0] == '-' && !looks_negative_number(word);
        if (!isOption) {
            if (line.command.empty())
                line.command = word;
            else
                line.arguments.push_back(word);
            continue;
        }
        // A second -- is no longer an option and becomes an ordinary word.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name, value;
        bool hasValue = false;
        if (word == "-o") {
            name = "output";
        } else if (word == "-h") {
            name = "help";
        } else if (word.compare(0, 2, "--") == 0) {
            name = word.substr(2);
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                // Splits at the first equals sign, so --description=a=b gives a=b; --db= gives an
                // empty value and does not take the next word.
                value = name.substr(eq + 1);
                name.erase(eq);
                hasValue = true;
            }
        } else {
            error = "unknown option '" + word + "'";
            return false;
        }
        const OptionSpec *spec = find_option(name);
        if (!spec) {
            error = "unknown option '" + word + "'";
            return false;
        }
        if (spec->takesValue && !hasValue) {
            if (i + 1 >= argc) {
                error = "option '--" + name + "' needs a value";
                return false;
            }
            // The next word is taken whatever it looks like: --method -1 gives -1, and --db --help
            // gives the folder --help.
            value = argv[++i];
        } else if (!spec->takesValue && hasValue) {
            error = "option '--" + name + "' takes no value";
            return false;
        }
        line.options[name] = value;
        line.given.emplace_back(name, value);
    }
    return true;
}
