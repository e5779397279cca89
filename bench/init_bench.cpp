// Initialisation: ant_Initialize on generated catalogues of 1,000 and 10,000
// antennas, against the Profile store's parse of the same file. The time per
// antenna should stay flat from 1,000 to 10,000 antennas, and initialisation
// (which parses the file too) should cost at most a few parses.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "bench_folder.h"
#include "catalogue.h"
#include "gnssant.h"
#include "profile/profile.h"

namespace {

void PerAntenna(benchmark::State &state, int antennas) {
    state.counters["per_antenna"] =
        benchmark::Counter(static_cast<double>(antennas) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ant_Initialize from the file: the Profile store loads and parses it, then
// the scan reads every group and antenna.
void BM_InitializeFromFile(benchmark::State &state) {
    int antennas = static_cast<int>(state.range(0));
    InitializeFromFileRuns(state, TheCatalogues().Of(antennas));
    char name[41];
    if (ant_GetNameByType(static_cast<int16_t>(antennas), name) != 0)
        state.SkipWithError("the last antenna was not indexed");
    ant_Uninitialize();
    PerAntenna(state, antennas);
}
BENCHMARK(BM_InitializeFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The scan alone: the Profile store already holds the file.
void BM_InitializeCached(benchmark::State &state) {
    int antennas = static_cast<int>(state.range(0));
    const std::string folder = TheCatalogues().Of(antennas);
    ant_Initialize(folder.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        ant_Uninitialize();
        state.ResumeTiming();
        if (ant_Initialize(folder.c_str()) != 0) {
            state.SkipWithError("ant_Initialize failed");
            break;
        }
    }
    ant_Uninitialize();
    PerAntenna(state, antennas);
}
BENCHMARK(BM_InitializeCached)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ant_Initialize from the file of huge entry numbers: linear in the size of
// the file, it costs about what a catalogue of 1,000 antennas costs (or less:
// the file is smaller), never seconds.
void BM_InitializeHugeEntryNumbers(benchmark::State &state) {
    InitializeFromFileRuns(state, TheCatalogues().HugeNumbers());
    ant_Uninitialize();
}
BENCHMARK(BM_InitializeHugeEntryNumbers)->Unit(benchmark::kMillisecond);

// ant_Initialize on one group of 1,000 and 10,000 antennas: the scan walks a
// group's keys once, so the time per antenna stays flat.
void BM_InitializeLargeGroup(benchmark::State &state) {
    const int entries = static_cast<int>(state.range(0));
    InitializeFromFileRuns(state, TheCatalogues().LargeGroup(entries));
    ant_Uninitialize();
    PerAntenna(state, entries);
}
BENCHMARK(BM_InitializeLargeGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The enumeration of every entry of one group of 1,000 and 10,000 antennas
// (the store holds the file). Each entry is read by its key: the time per
// entry stays flat only when a key is found without walking the section.
void BM_EnumerateLargeGroup(benchmark::State &state) {
    const int entries = static_cast<int>(state.range(0));
    if (ant_Initialize(TheCatalogues().LargeGroup(entries).c_str()) != 0) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    for (auto _ : state) {
        uint16_t cursor = 0;
        AntNextEntry entry;
        int count = 0;
        while (ant_GetNextAntennaEntry("All", &cursor, &entry) == 0) ++count;
        if (count != entries) state.SkipWithError("not every entry was delivered");
    }
    ant_Uninitialize();
    PerAntenna(state, entries);
}
BENCHMARK(BM_EnumerateLargeGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The Profile store's load and parse of the same file.
void BM_ParseCatalogue(benchmark::State &state) {
    int antennas = static_cast<int>(state.range(0));
    const std::string file = TheCatalogues().Of(antennas) + "/antenna.ini";
    for (auto _ : state) {
        prof_ReleaseCache();
        benchmark::DoNotOptimize(prof_SectionExists("AntennaGroup", file.c_str()));
    }
    prof_ReleaseCache();
    PerAntenna(state, antennas);
}
BENCHMARK(BM_ParseCatalogue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
