// The command line of gnssant: options may stand anywhere, before or after the
// subcommand; "--name value" and "--name=value" are the same; "--" ends the
// options; a word that reads as a negative number is an argument.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    std::string command;                 // empty: none given
    std::vector<std::string> arguments;  // the words after the subcommand
    std::map<std::string, std::string>
        options;  // by name without dashes; flags hold ""; the last value
    std::vector<std::pair<std::string, std::string>> given;  // every option in order, repeats kept

    bool has(const std::string &name) const { return options.count(name) != 0; }
    std::string value(const std::string &name) const;
    // Every value of an option that may be repeated, in command-line order.
    std::vector<std::string> values(const std::string &name) const;
};

// Reads the words of the command line. On an unknown option or a missing value
// it returns false with a message in error.
bool parse_command_line(int argc, char **argv, CommandLine &line, std::string &error);

// Options that every subcommand takes.
bool is_global_option(const std::string &name);
