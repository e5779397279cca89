// The gnssant command's batch work: 100,000 and 1,000,000 lines of
// "elevation azimuth" on standard input to "gnssant pcv ANTENNA -", on the
// example database, output thrown away (both frequencies: two results a
// line). The floor of the million lines: awk '{print $1*2}' on the same
// input, what any program pays to read the lines and print a number for each.
// The programs are started without a shell.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

#endif

}  // namespace
