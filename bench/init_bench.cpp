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
#include "gnssant.h"
#include "profile/profile.h"

namespace {

const int kGroupSize = 100;

std::string Code(int index) {
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code;
    code += digits[(index / 36) % 36];
    code += digits[index % 36];
    return code;
}

// One antenna section with the keys a real catalogue has.
void AppendAntenna(std::string &text, int index) {
    char name[32], rinex[32];
    std::snprintf(name, sizeof name, "GEN ANTENNA %05d", index);
    std::snprintf(rinex, sizeof rinex, "GEN%05d        NONE", index);
    text += "[" + std::string(name) + "]\n";
    text += "Name=Generated antenna " + std::to_string(index) + "\n";
    text += "Manufacturer=Generated Antennas Ltd\n";
    text += "Type=" + std::to_string(index + 1) + "\n";
    text += "CharCode=" + Code(index) + "\n";
    text += "DCID=" + std::to_string(index + 20000) + "\n";
    text += "RINEXName=" + std::string(rinex) + "\n";
    text += "SerialNumber=" + std::string(index % 10 == 0 ? "SN" + std::to_string(index) : "") +
            "\n";
    text += "RINEXMethod=0\n";
    text += "PhaseCorrIFE=gen" + std::to_string(index) + ".atx\n";
    text += "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical to the reference point\"\n";
    text += "MeasMethod1=0.00000,0.03500,0.00000,\"Vertical to the bottom of the mount\"\n";
    text += "MeasMethod2=0.12000,0.03500,0.00000,\"Slant to the edge of the ground plane\"\n";
    text += "\n";
}

std::string Catalogue(int antennas) {
    std::string text = "; generated antenna catalogue\n\n[AntDatabaseInfo]\nVersion=1.0\n\n";
    text += "[PhaseCorrTables]\nActive=Set1\nSet1=IFE, PhaseCorrIFE, \"Absolute\"\n\n";
    int groups = (antennas + kGroupSize - 1) / kGroupSize;
    text += "[AntennaGroup]\n";
    for (int g = 0; g < groups; ++g)
        text += "Group" + std::to_string(g + 1) + "=Group " + std::to_string(g) + "\n";
    text += "\n";
    for (int g = 0; g < groups; ++g) {
        text += "[Group " + std::to_string(g) + "]\nName=Generated group\n";
        for (int i = 0; i < kGroupSize && g * kGroupSize + i < antennas; ++i) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "Ant%d=GEN ANTENNA %05d%s\n", i + 1,
                          g * kGroupSize + i, i % 2 == 0 ? ",0,2,default=2" : "");
            text += entry;
        }
        text += "\n";
    }
    for (int i = 0; i < antennas; ++i) AppendAntenna(text, i);
    return text;
}

// One key "Ant1000009=A" in each of 1,000 groups (a 33 KB file): the entry
// number of a hostile file must not size anything the scan builds.
std::string HugeEntryNumbers() {
    const int groups = 1000;
    std::string text = "[AntennaGroup]\n";
    for (int g = 1; g <= groups; ++g) text += "Group" + std::to_string(g) + "=G" + std::to_string(g) + "\n";
    for (int g = 1; g <= groups; ++g) text += "\n[G" + std::to_string(g) + "]\nAnt1000009=A\n";
    text += "\n[A]\nName=A\nType=1\n";
    return text;
}

// One group listing `entries` antennas (the enumeration of a group reads its
// entries one number after the other).
std::string OneLargeGroup(int entries) {
    std::string text = "[AntennaGroup]\nGroup1=All\n\n[All]\n";
    for (int i = 1; i <= entries; ++i) text += "Ant" + std::to_string(i) + "=A" + std::to_string(i) + "\n";
    for (int i = 1; i <= entries; ++i)
        text += "\n[A" + std::to_string(i) + "]\nName=A\nType=" + std::to_string(i) + "\n";
    return text;
}

// The generated catalogues, one folder each, and an empty folder as the custom
// database's, removed at exit.
class Catalogues {
public:
    Catalogues() {
        noCustom_ = root_.Folder("no_custom");
        setenv("GNSSANT_CUSTOM_DIR", noCustom_.c_str(), 1);
    }
    // The folder of a catalogue of `antennas` antennas.
    const std::string &Of(int antennas) {
        return Made("catalogue" + std::to_string(antennas), [=] { return Catalogue(antennas); });
    }
    // The folder of a catalogue of one group of `entries` antennas.
    const std::string &LargeGroup(int entries) {
        return Made("large_group" + std::to_string(entries), [=] { return OneLargeGroup(entries); });
    }
    // The folder of the catalogue of huge entry numbers.
    const std::string &HugeNumbers() { return Made("huge_numbers", HugeEntryNumbers); }

private:
    // The folder `name`, holding the database `text()` makes, written once.
    template <class Text>
    const std::string &Made(const std::string &name, Text text) {
        std::string &folder = made_[name];
        if (folder.empty()) {
            folder = root_.Folder(name);
            std::ofstream(folder + "/antenna.ini", std::ios::binary | std::ios::trunc) << text();
        }
        return folder;
    }

    BenchFolder root_{"gnssant_init_bench"};
    std::string noCustom_;
    std::map<std::string, std::string> made_;
};

Catalogues &TheCatalogues() {
    static Catalogues catalogues;
    return catalogues;
}

void PerAntenna(benchmark::State &state, int antennas) {
    state.counters["per_antenna"] = benchmark::Counter(
        static_cast<double>(antennas) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs ant_Initialize on the folder's database from the file, each run from
// an uninitialised library and an empty store; the library stays initialised.
void InitializeFromFileRuns(benchmark::State &state, const std::string &folder) {
    for (auto _ : state) {
        state.PauseTiming();
        ant_Uninitialize();
        prof_ReleaseCache();
        state.ResumeTiming();
        if (ant_Initialize(folder.c_str()) != 0) {
            state.SkipWithError("ant_Initialize failed");
            break;
        }
    }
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
