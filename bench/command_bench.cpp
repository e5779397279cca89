// The gnssant command's batch work: 100,000 lines of "elevation azimuth" on
// standard input to "gnssant pcv ANTENNA -", on the example database, output
// thrown away. Target: well under a second a run (both frequencies: 200,000
// results). The program is started without a shell.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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

void BM_BatchPcv100kLines(benchmark::State &state) {
    BenchFolder folder("gnssant_command_bench");
    const std::string input = folder.path() + "/directions.txt";
    {
        std::ofstream out(input);
        for (int k = 0; k < 100000; ++k)
            out << (k * 37) % 91 + 0.25 * (k % 4) << ' ' << (k * 53) % 360 + 0.5 * (k % 2) << '\n';
    }
    const std::vector<std::string> words = {GNSSANT_COMMAND, "pcv",           "TRM57971.00", "-",
                                            "--db",          GNSSANT_EXAMPLES};
    for (auto _ : state) {
        if (RunWithInput(words, input) != 0) {
            state.SkipWithError("gnssant pcv - failed");
            return;
        }
    }
}
BENCHMARK(BM_BatchPcv100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace
