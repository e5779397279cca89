// The store with both databases held and compared with the disk: reads that
// switch between the main and the custom database, the identity check of a
// call, single edits of a large database against a plain rewrite of its file,
// the memory that initialisation takes, and initialisation by group shape.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue.h"
#include "database/lifecycle.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"

namespace {

const int kMainAntennas = 10000;
const int kCustomAntennas = 100;

const std::string &MainFolder() { return TheCatalogues().Of(kMainAntennas); }
const std::string &CustomFolder() { return TheCatalogues().Of(kCustomAntennas, 100, "CST", 20001); }

// Initialises on the 10,000-antenna main database, with or without the custom one.
bool Open(bool withCustom, const std::string &folder = MainFolder()) {
    ant_Uninitialize();
    prof_ReleaseCache();
    if (withCustom)
        TheCatalogues().UseCustom(CustomFolder());
    else
        TheCatalogues().UseNoCustom();
    bool ok = ant_Initialize(folder.c_str()) == 0;
    TheCatalogues().UseNoCustom();
    return ok;
}

void ReadTwice(benchmark::State &state, bool alternate) {
    if (!Open(true)) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    const std::string main = CatalogueAntenna("GEN", 5000);
    const std::string custom = CatalogueAntenna("CST", 50);
    const std::string &second = alternate ? custom : main;
    char text[41];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ant_GetAntennaAttribute(main.c_str(), ANT_ATTR_DISPLAY_NAME, text));
        benchmark::DoNotOptimize(
            ant_GetAntennaAttribute(second.c_str(), ANT_ATTR_DISPLAY_NAME, text));
    }
    ant_Uninitialize();
}

// Two reads from the main database per iteration.
void BM_ReadsFromOneDatabase(benchmark::State &state) { ReadTwice(state, false); }
BENCHMARK(BM_ReadsFromOneDatabase);

// One attribute read with both databases held, in step with the disk: the
// measure against BM_CallWithoutDatabase, a call that touches no database.
void BM_AttributeReadWithDatabasesHeld(benchmark::State &state) {
    if (!Open(true)) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    const std::string antenna = CatalogueAntenna("GEN", 5000);
    char text[41];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ant_GetAntennaAttribute(antenna.c_str(), ANT_ATTR_DISPLAY_NAME, text));
    ant_Uninitialize();
}
BENCHMARK(BM_AttributeReadWithDatabasesHeld);

// A read from the main and one from the custom database per iteration.
void BM_ReadsAlternatingDatabases(benchmark::State &state) { ReadTwice(state, true); }
BENCHMARK(BM_ReadsAlternatingDatabases);

// The comparison with the disk that a call makes: one per database (1 or 2).
void BM_IdentityCheckOfACall(benchmark::State &state) {
    if (!Open(state.range(0) == 2)) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    for (auto _ : state) {
        prof_BeginCall();
        benchmark::DoNotOptimize(db_Refresh(false));
        prof_EndCall();
    }
    ant_Uninitialize();
}
BENCHMARK(BM_IdentityCheckOfACall)->Arg(1)->Arg(2);

// The bare call around it: a call answered from the index alone.
void BM_CallWithoutDatabase(benchmark::State &state) {
    if (!Open(true)) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ant_IsInitialized());
    ant_Uninitialize();
}
BENCHMARK(BM_CallWithoutDatabase);

// The editing benchmarks work on a copy of their own.
const std::string &EditFolder() { return TheCatalogues().Of(kMainAntennas, 100, "EDT"); }

// What a save cannot do with less: read the file, write it anew, sync, rename.
void BM_PlainRewriteOfTheFile(benchmark::State &state) {
    const std::string path = EditFolder() + "/antenna.ini";
    const std::string temporary = path + ".plain";
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor < 0 ||
            write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            fsync(descriptor) != 0) {
            state.SkipWithError("cannot write");
            break;
        }
        close(descriptor);
        if (rename(temporary.c_str(), path.c_str()) != 0) {
            state.SkipWithError("cannot rename");
            break;
        }
    }
}
BENCHMARK(BM_PlainRewriteOfTheFile)->Unit(benchmark::kMillisecond);

void BM_SetAntennaAttribute(benchmark::State &state) {
    if (!Open(false, EditFolder())) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    const std::string antenna = CatalogueAntenna("EDT", 5000);
    int round = 0;
    for (auto _ : state) {
        const char *value = ++round % 2 == 0 ? "Maker A" : "Maker B";
        if (ant_SetAntennaAttribute(antenna.c_str(), ANT_ATTR_MANUFACTURER, value) != 0) {
            state.SkipWithError("ant_SetAntennaAttribute failed");
            break;
        }
    }
    ant_Uninitialize();
}
BENCHMARK(BM_SetAntennaAttribute)->Unit(benchmark::kMillisecond);

void BM_CreateAndDeleteAntenna(benchmark::State &state) {
    if (!Open(false, EditFolder())) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    for (auto _ : state) {
        if (ant_CreateAntenna("BENCH NEW ANTENNA") <= 0 ||
            ant_DeleteAntenna("BENCH NEW ANTENNA") != 0) {
            state.SkipWithError("create or delete failed");
            break;
        }
    }
    ant_Uninitialize();
}
BENCHMARK(BM_CreateAndDeleteAntenna)->Unit(benchmark::kMillisecond);

// The resident size (VmRSS), or its peak since the last reset (VmHWM), in bytes.
long StatusBytes(const char *field) {
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kilobytes = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, length) == 0) kilobytes = std::atol(line + length);
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// Makes the peak resident size (VmHWM) the present one.
bool ResetPeak() {
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (refs == nullptr) return false;
    const bool ok = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && ok;
}

double FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<double>(in.tellg());
}

// The peak resident size that initialisation adds with both databases held,
// measured in a fresh child process, against the two files' size.
void BM_InitialisationMemory(benchmark::State &state) {
    const double fileBytes =
        FileBytes(MainFolder() + "/antenna.ini") + FileBytes(CustomFolder() + "/antenna.ini");
    double growth = 0, atRest = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) break;
        ant_Uninitialize();
        prof_ReleaseCache();
        pid_t child = fork();
        if (child == 0) {
            // What the parent freed is handed back first, so that the growth
            // is the initialisation's own.
            malloc_trim(0);
            long grown[2] = {-1, -1};
            if (ResetPeak()) {
                const long before = StatusBytes("VmRSS:");
                const bool ok = Open(true);
                if (ok) {
                    grown[0] = StatusBytes("VmHWM:") - before;
                    grown[1] = StatusBytes("VmRSS:") - before;
                }
            }
            ssize_t written = write(channel[1], grown, sizeof grown);
            _exit(written == sizeof grown ? 0 : 1);
        }
        long grown[2] = {-1, -1};
        if (read(channel[0], grown, sizeof grown) != sizeof grown) grown[0] = -1;
        waitpid(child, nullptr, 0);
        close(channel[0]);
        close(channel[1]);
        if (grown[0] < 0) {
            state.SkipWithError("the child could not measure");
            break;
        }
        growth = static_cast<double>(grown[0]);
        atRest = static_cast<double>(grown[1]);
    }
    state.counters["files_MB"] = fileBytes / 1e6;
    state.counters["peak_growth_MB"] = growth / 1e6;
    state.counters["peak_per_file_byte"] = growth / fileBytes;
    state.counters["rest_per_file_byte"] = atRest / fileBytes;
}
BENCHMARK(BM_InitialisationMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

void InitializeShape(benchmark::State &state, int antennas, int groupSize, double units) {
    InitializeFromFileRuns(state, TheCatalogues().Of(antennas, groupSize));
    ant_Uninitialize();
    state.counters["per_unit"] =
        benchmark::Counter(units * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Groups of one antenna each: the time per group from 2,000 to 32,000 groups.
void BM_InitializeOneAntennaGroups(benchmark::State &state) {
    int groups = static_cast<int>(state.range(0));
    InitializeShape(state, groups, 1, groups);
}
BENCHMARK(BM_InitializeOneAntennaGroups)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);

// 10,000 antennas in groups of the given size: 100 groups of 100, or one group.
void BM_InitializeByGroupSize(benchmark::State &state) {
    InitializeShape(state, 10000, static_cast<int>(state.range(0)), 10000);
}
BENCHMARK(BM_InitializeByGroupSize)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
