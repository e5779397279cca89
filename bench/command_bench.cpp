// The gnssant command's batch work: 100,000 and 1,000,000 lines of
// "elevation azimuth" on standard input to "gnssant pcv ANTENNA -", on the
// example database, output thrown away (both frequencies: two results a
// line). The floor of the million lines: awk '{print $1*2}' on the same
// input, what any program pays to read the lines and print a number for each.
// The programs are started without a shell.
//
// The import of a whole ANTEX file of 400 receiver antennas (the example
// excerpt's entries under other names, as large as a file of the IGS) into a
// copy of the example database: "gnssant import FILE --db COPY". Target: at
// most 3 times its floor, written inline below: one read of the ANTEX file,
// its copy beside the database, and one safe save of the new antenna.ini
// (written, synced, renamed).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "antex_text.h"
#include "bench_folder.h"

extern char **environ;

namespace {

#if defined(GNSSANT_COMMAND) && defined(GNSSANT_EXAMPLES)

// Runs the program with standard input from `input` and output to /dev/null;
// its exit status, or -1 when it could not be started.
int RunWithInput(const std::vector<std::string> &words, const std::string &input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const auto &word : words) argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The input of `lines` directions, written once into `folder`.
std::string Directions(const BenchFolder &folder, int lines) {
    const std::string input = folder.path() + "/directions_" + std::to_string(lines) + ".txt";
    std::ofstream out(input);
    for (int k = 0; k < lines; ++k)
        out << (k * 37) % 91 + 0.25 * (k % 4) << ' ' << (k * 53) % 360 + 0.5 * (k % 2) << '\n';
    return input;
}

BenchFolder &Folder() {
    static BenchFolder folder("gnssant_command_bench");
    return folder;
}

void RunEach(benchmark::State &state, const std::vector<std::string> &words,
             const std::string &input) {
    for (auto _ : state) {
        if (RunWithInput(words, input) != 0) {
            state.SkipWithError((words[0] + " failed").c_str());
            return;
        }
    }
}

void BatchPcv(benchmark::State &state, int lines) {
    static std::string inputs[2];
    std::string &input = inputs[lines > 100000 ? 1 : 0];
    if (input.empty()) input = Directions(Folder(), lines);
    RunEach(state, {GNSSANT_COMMAND, "pcv", "TRM57971.00", "-", "--db", GNSSANT_EXAMPLES}, input);
}

void BM_BatchPcv100kLines(benchmark::State &state) { BatchPcv(state, 100000); }
BENCHMARK(BM_BatchPcv100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchPcv1MLines(benchmark::State &state) { BatchPcv(state, 1000000); }
BENCHMARK(BM_BatchPcv1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AwkOf1MLines(benchmark::State &state) {
    static const std::string input = Directions(Folder(), 1000000);
    if (access("/usr/bin/awk", X_OK) != 0) {
        state.SkipWithError("/usr/bin/awk is not there");
        return;
    }
    RunEach(state, {"/usr/bin/awk", "{print $1*2}"}, input);
}
BENCHMARK(BM_AwkOf1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();
// The whole file, in one read.
std::string ReadAll(const std::string &path) {
    std::string text;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
    return text;
}

void WriteAll(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

constexpr int kImportedAntennas = 400;

// An ANTEX file of the example excerpt's header and 400 receiver antennas: its
// entries again and again, each under a model name of its own.
std::string WholeAntexFile() {
    const AntexText excerpt =
        SplitAntex(ReadAll(std::string(GNSSANT_EXAMPLES) + "/igs05_excerpt.atx"));
    const std::vector<std::string> &entries = excerpt.entries;
    std::string text = excerpt.header;
    for (int k = 0; k < kImportedAntennas; ++k) {
        std::string entry = entries[static_cast<size_t>(k) % entries.size()];
        const size_t type = entry.find("TYPE / SERIAL NO");
        const size_t start = entry.rfind('\n', type) + 1;
        char model[17];
        std::snprintf(model, sizeof model, "BENCH%04d       ", k);
        entry.replace(start, 16, model, 16);
        text += entry;
    }
    return text;
}

struct ImportFolders {
    BenchFolder folder{"gnssant_import_bench"};
    std::string antex = folder.Folder("source") + "/whole.atx";
    std::string custom = folder.Folder("custom");
    std::string examples = ReadAll(std::string(GNSSANT_EXAMPLES) + "/antenna.ini");
    int runs = 0;

    ImportFolders() { WriteAll(antex, WholeAntexFile()); }

    // A fresh copy of the example database.
    std::string FreshDatabase() {
        const std::string db = folder.Folder("db" + std::to_string(runs++));
        WriteAll(db + "/antenna.ini", examples);
        return db;
    }
};

void BM_ImportWholeFile(benchmark::State &state) {
    ImportFolders folders;
    setenv("GNSSANT_CUSTOM_DIR", folders.custom.c_str(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string db = folders.FreshDatabase();
        state.ResumeTiming();
        if (RunWithInput({GNSSANT_COMMAND, "import", folders.antex, "--db", db}, "/dev/null") !=
            0) {
            state.SkipWithError("gnssant import failed");
            return;
        }
    }
    state.counters["antennas"] = kImportedAntennas;
}
BENCHMARK(BM_ImportWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes text to a temporary file beside path, syncs it and renames it over path.
bool SafeSave(const std::string &path, const std::string &text) {
    const std::string temporary = path + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
              std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The floor: what any import must do at the least.
void BM_ImportFloor(benchmark::State &state) {
    ImportFolders folders;
    setenv("GNSSANT_CUSTOM_DIR", folders.custom.c_str(), 1);
    // The new antenna.ini as the command leaves it, to save as the floor saves.
    const std::string reference = folders.FreshDatabase();
    if (RunWithInput({GNSSANT_COMMAND, "import", folders.antex, "--db", reference}, "/dev/null") !=
        0) {
        state.SkipWithError("gnssant import failed");
        return;
    }
    const std::string imported = ReadAll(reference + "/antenna.ini");
    for (auto _ : state) {
        state.PauseTiming();
        const std::string db = folders.FreshDatabase();
        state.ResumeTiming();
        const std::string antex = ReadAll(folders.antex);
        if (!SafeSave(db + "/whole.atx", antex) || !SafeSave(db + "/antenna.ini", imported)) {
            state.SkipWithError("the floor's writes failed");
            return;
        }
        benchmark::DoNotOptimize(antex.data());
    }
}
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace
