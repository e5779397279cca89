// One fuzz input as an ANTEX file that 'gnssant import' reads into a small
// valid catalogue, once as it is and once more with --replace. Each import
// ends in 0 or 1 (never a crash, a hang or another status); afterwards every
// receiver antenna that it created, updated or found is the one that its RINEX
// name (and serial number) leads to; the catalogue loads again from its file
// and still leads there; and an edit of an imported antenna is saved and read
// back after another load. Shared by the fuzz target and by the test that
// replays the seeds, both built with the command's own import code.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tools/antex_file.h"
#include "../tools/commands.h"
#include "../tools/field_text.h"
#include "../tools/import.h"
#include "../tools/options.h"
#include "../tools/rinex_name.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"

// The command's messages name the subcommand; the exercise runs import alone.
const Command &current_command() {
    static const Command kImport = {"import", "", "", "", "", true, nullptr};
    return kImport;
}

namespace import_fuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

// The catalogue every input is imported into: an antenna of a common model
// under its RINEX name, one whose section name is a bare model with another
// radome, an individual calibration, and a group to take the new antennas.
const char kDatabase[] =
    "[AntDatabaseInfo]\n"
    "Version=1.0\n"
    "\n"
    "[AntennaGroup]\n"
    "Group1=Others\n"
    "\n"
    "[PhaseCorrTables]\n"
    "Active=Set1\n"
    "Set1=IFE,PhaseCorrIFE,\"absolute calibrations\"\n"
    "Set2=REL,PhaseCorrTable,\"relative calibrations\"\n"
    "\n"
    "[Others]\n"
    "Name=Other antennas\n"
    "Ant1=LEIAT504GG\n"
    "Ant2=LEIAR25.R3\n"
    "Ant3=TRM57971.00 12345\n"
    "\n"
    "[LEIAT504GG]\n"
    "Type=10\n"
    "RINEXName=LEIAT504GG      NONE\n"
    "RINEXMethod=0\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "PhaseCorrIFE=own.atx\n"
    "\n"
    "[LEIAR25.R3]\n"
    "Type=11\n"
    "RINEXName=LEIAR25.R3      LEIT\n"
    "RINEXMethod=0\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "\n"
    "[TRM57971.00 12345]\n"
    "Type=12\n"
    "SerialNumber=12345\n"
    "RINEXName=TRM57971.00     NONE\n"
    "RINEXMethod=0\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n";

struct Session {
    std::string folder;    // the catalogue's folder
    std::string database;  // its antenna.ini
    std::string input;     // where the input is written: another folder, so it is copied
};

inline void WriteFile(const std::string &path, const void *data, size_t size) {
    FILE *file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    Require(std::fclose(file) == 0);
}

inline Session MakeSession(const std::string &root) {
    Session session;
    session.folder = root + "/db";
    Require(mkdir(session.folder.c_str(), 0700) == 0);
    const std::string elsewhere = root + "/elsewhere";
    Require(mkdir(elsewhere.c_str(), 0700) == 0);
    session.database = session.folder + "/antenna.ini";
    session.input = elsewhere + "/input.atx";
    return session;
}

// Runs 'gnssant import INPUT [--replace]' on the open catalogue.
inline int RunImport(const Session &session, bool replace, ImportRun &run) {
    std::vector<std::string> words = {"gnssant", "import", session.input};
    if (replace) words.push_back("--replace");
    std::vector<char *> argv;
    for (auto &word : words) argv.push_back(&word[0]);
    CommandLine line;
    std::string error;
    Require(parse_command_line(static_cast<int>(argv.size()), argv.data(), line, error));
    Context context;
    context.line = &line;
    context.arguments = line.arguments;
    return import_antennas(context, run);
}

// The name under which the catalogue indexes the outcome's antenna.
inline std::string KeyOf(const ImportOutcome &outcome) {
    AntexEntry entry;
    entry.type = outcome.rinexName;
    const RinexName name = {entry.model(), entry.radome() == "NONE" ? "" : entry.radome()};
    return rinex_key(name) + outcome.serial;
}

// Every antenna of the run is the one its RINEX name leads to.
inline void RequireFound(const ImportRun &run) {
    for (const ImportOutcome &outcome : run.outcomes) {
        if (outcome.action == "failed") continue;
        char found[41] = {0};
        Require(ant_GetAntennaByRinexName(KeyOf(outcome).c_str(), found) == ANT_OK);
        Require(strcasecmp(field_text(found).c_str(), outcome.antenna.c_str()) == 0);
    }
}

// The catalogue read afresh from its file.
inline void Reload(const Session &session) {
    ant_Uninitialize();
    prof_ReleaseCache();
    Require(ant_Initialize(session.folder.c_str()) == ANT_OK);
}

inline void Exercise(const std::uint8_t *data, size_t size, const Session &session) {
    ant_Uninitialize();
    prof_ReleaseCache();
    // Each input starts as a fresh process does: the highest type code, which
    // the library never lowers, would otherwise climb over the inputs until no
    // code is left and every later input could create nothing.
    g_lib.highestType = 0;
    WriteFile(session.database, kDatabase, sizeof kDatabase - 1);
    unlink((session.folder + "/input.atx").c_str());
    WriteFile(session.input, data, size);
    Require(ant_Initialize(session.folder.c_str()) == ANT_OK);

    for (bool replace : {false, true}) {
        ImportRun run;
        const int status = RunImport(session, replace, run);
        Require(status == 0 || status == 1);
        RequireFound(run);
        Reload(session);
        RequireFound(run);
        // An edit of an imported antenna is saved, and read back after a load.
        for (const ImportOutcome &outcome : run.outcomes) {
            if (outcome.action != "created") continue;
            char name[41] = {0};
            Require(ant_GetAntennaAttribute(outcome.antenna.c_str(), ANT_ATTR_NAME, name) ==
                    ANT_OK);
            Require(ant_SetAntennaAttribute(outcome.antenna.c_str(), ANT_ATTR_MANUFACTURER,
                                            "fuzz") == ANT_OK);
            Reload(session);
            char maker[41] = {0};
            Require(ant_GetAntennaAttribute(outcome.antenna.c_str(), ANT_ATTR_MANUFACTURER,
                                            maker) == ANT_OK);
            Require(std::strcmp(maker, "fuzz") == 0);
            RequireFound(run);
            break;
        }
    }
    ant_Uninitialize();
}

}  // namespace import_fuzz
