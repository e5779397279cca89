// The subcommands of gnssant and what they share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "output.h"

struct Context {
    const CommandLine *line = nullptr;
    std::vector<std::string> arguments;  // the subcommand's own words
    Format format = Format::Table;
    bool bundledDatabase = false;  // the example database that comes with gnssant

    bool has(const char *option) const { return line->has(option); }
    std::string value(const char *option) const { return line->value(option); }
};

// Prints what a subcommand found, in the format the command line chose, to
// standard output. Returns exit status 0.
inline int print_document(const Context &context, const Document &document) {
    document.print(stdout, context.format);
    return 0;
}

struct Command {
    const char *name;
    const char *synopsis;  // the arguments after the name
    const char *summary;   // one line for the program's help
    const char *details;   // the rest of the subcommand's help
    const char *options;   // the subcommand's own options, separated by blanks
    bool edits;            // changes the database
    int (*run)(Context &context);
};

// Every subcommand returns the program's exit status: 0 on success, 1 when the
// library refused or failed, 2 for a command line it cannot use.
int cmd_groups(Context &context);
int cmd_list(Context &context);
int cmd_show(Context &context);
int cmd_info(Context &context);
int cmd_height(Context &context);
int cmd_offset(Context &context);
int cmd_pcv(Context &context);
int cmd_correction(Context &context);
int cmd_plot(Context &context);
int cmd_create_group(Context &context);
int cmd_delete_group(Context &context);
int cmd_create_antenna(Context &context);
int cmd_delete_antenna(Context &context);
int cmd_set(Context &context);
int cmd_add(Context &context);
int cmd_remove(Context &context);
int cmd_create_method(Context &context);
int cmd_set_method(Context &context);
int cmd_delete_method(Context &context);
int cmd_import(Context &context);
int cmd_check(Context &context);
int cmd_rinex(Context &context);
int cmd_init(Context &context);
int cmd_diff(Context &context);
int cmd_satellite(Context &context);

// Why the antenna's calibration does not load, as "step: detail" of the first
// step of 'gnssant check' that fails; "" when none does.
std::string calibration_failure(const std::string &antenna);

// The batch forms of height, offset, pcv and correction (cmd_batch.cpp).
int batch_height(Context &context);
int batch_offset(Context &context);
enum class BatchQuantity { Variation, LineOfSight };
int batch_directions(Context &context, const std::string &antenna, BatchQuantity quantity);

// The command being run, for usage messages.
const Command &current_command();
