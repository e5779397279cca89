// Generated antenna catalogues for the benchmarks: groups of antennas with the
// keys a real catalogue has, written once per shape into a temporary folder.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "gnssant.h"
#include "profile/profile.h"

inline std::string CatalogueCode(int index) {
    const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code;
    code += digits[(index / 36) % 36];
    code += digits[index % 36];
    return code;
}

// The section name of antenna `index` of a catalogue whose names start with `prefix`.
inline std::string CatalogueAntenna(const std::string &prefix, int index) {
    char name[48];
    std::snprintf(name, sizeof name, "%s ANTENNA %05d", prefix.c_str(), index);
    return name;
}

// One antenna section with the keys a real catalogue has.
inline void AppendCatalogueAntenna(std::string &text, const std::string &prefix, int index,
                                   int type) {
    char rinex[32];
    std::snprintf(rinex, sizeof rinex, "%.3s%05d        NONE", prefix.c_str(), index);
    text += "[" + CatalogueAntenna(prefix, index) + "]\n";
    text += "Name=Generated antenna " + std::to_string(index) + "\n";
    text += "Manufacturer=Generated Antennas Ltd\n";
    text += "Type=" + std::to_string(type) + "\n";
    text += "CharCode=" + CatalogueCode(index) + "\n";
    text += "DCID=" + std::to_string(index + 20000) + "\n";
    text += "RINEXName=" + std::string(rinex) + "\n";
    text +=
        "SerialNumber=" + std::string(index % 10 == 0 ? "SN" + std::to_string(index) : "") + "\n";
    text += "RINEXMethod=0\n";
    text += "PhaseCorrIFE=gen" + std::to_string(index) + ".atx\n";
    text += "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical to the reference point\"\n";
    text += "MeasMethod1=0.00000,0.03500,0.00000,\"Vertical to the bottom of the mount\"\n";
    text += "MeasMethod2=0.12000,0.03500,0.00000,\"Slant to the edge of the ground plane\"\n";
    text += "\n";
}

// A catalogue of `antennas` antennas in groups of `groupSize`; type codes from
// `firstType` on.
inline std::string Catalogue(int antennas, int groupSize = 100, const std::string &prefix = "GEN",
                             int firstType = 1) {
    std::string text = "; generated antenna catalogue\n\n[AntDatabaseInfo]\nVersion=1.0\n\n";
    text += "[PhaseCorrTables]\nActive=Set1\nSet1=IFE, PhaseCorrIFE, \"Absolute\"\n\n";
    int groups = (antennas + groupSize - 1) / groupSize;
    text += "[AntennaGroup]\n";
    for (int g = 0; g < groups; ++g)
        text +=
            "Group" + std::to_string(g + 1) + "=" + prefix + " group " + std::to_string(g) + "\n";
    text += "\n";
    for (int g = 0; g < groups; ++g) {
        text += "[" + prefix + " group " + std::to_string(g) + "]\nName=Generated group\n";
        for (int i = 0; i < groupSize && g * groupSize + i < antennas; ++i) {
            text += "Ant" + std::to_string(i + 1) + "=" +
                    CatalogueAntenna(prefix, g * groupSize + i) +
                    (i % 2 == 0 ? ",0,2,default=2" : "") + "\n";
        }
        text += "\n";
    }
    for (int i = 0; i < antennas; ++i) AppendCatalogueAntenna(text, prefix, i, firstType + i);
    return text;
}

// One key "Ant1000009=A" in each of 1,000 groups (a 33 KB file): the entry
// number of a hostile file must not size anything the scan builds.
inline std::string HugeEntryNumbers() {
    const int groups = 1000;
    std::string text = "[AntennaGroup]\n";
    for (int g = 1; g <= groups; ++g)
        text += "Group" + std::to_string(g) + "=G" + std::to_string(g) + "\n";
    for (int g = 1; g <= groups; ++g) text += "\n[G" + std::to_string(g) + "]\nAnt1000009=A\n";
    text += "\n[A]\nName=A\nType=1\n";
    return text;
}

// One group listing `entries` antennas (the enumeration of a group reads its
// entries one number after the other).
inline std::string OneLargeGroup(int entries) {
    std::string text = "[AntennaGroup]\nGroup1=All\n\n[All]\n";
    for (int i = 1; i <= entries; ++i)
        text += "Ant" + std::to_string(i) + "=A" + std::to_string(i) + "\n";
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
        UseNoCustom();
    }
    // The folder of a catalogue of `antennas` antennas in groups of `groupSize`.
    const std::string &Of(int antennas, int groupSize = 100, const std::string &prefix = "GEN",
                          int firstType = 1) {
        std::string &folder = made_[std::make_tuple(antennas, groupSize, prefix)];
        if (folder.empty()) {
            folder =
                root_.Folder(prefix + std::to_string(antennas) + "_" + std::to_string(groupSize));
            std::ofstream(folder + "/antenna.ini", std::ios::binary | std::ios::trunc)
                << Catalogue(antennas, groupSize, prefix, firstType);
        }
        return folder;
    }
    // The folder of a catalogue of one group of `entries` antennas.
    const std::string &LargeGroup(int entries) {
        return Written("large_group" + std::to_string(entries),
                       [=] { return OneLargeGroup(entries); });
    }
    // The folder of the catalogue of huge entry numbers.
    const std::string &HugeNumbers() { return Written("huge_numbers", HugeEntryNumbers); }
    // The next initialisation runs without a custom database, or with the one in `folder`.
    void UseNoCustom() const { setenv("GNSSANT_CUSTOM_DIR", noCustom_.c_str(), 1); }
    void UseCustom(const std::string &folder) const {
        setenv("GNSSANT_CUSTOM_DIR", folder.c_str(), 1);
    }

private:
    // The folder `name`, holding the database `text()` makes, written once.
    template <class Text>
    const std::string &Written(const std::string &name, Text text) {
        std::string &folder = written_[name];
        if (folder.empty()) {
            folder = root_.Folder(name);
            std::ofstream(folder + "/antenna.ini", std::ios::binary | std::ios::trunc) << text();
        }
        return folder;
    }

    BenchFolder root_{"gnssant_bench_catalogues"};
    std::string noCustom_;
    std::map<std::tuple<int, int, std::string>, std::string> made_;
    std::map<std::string, std::string> written_;
};

inline Catalogues &TheCatalogues() {
    static Catalogues catalogues;
    return catalogues;
}

// Runs ant_Initialize on the folder's database from the file, each run from
// an uninitialised library and an empty store; the library stays initialised.
inline void InitializeFromFileRuns(benchmark::State &state, const std::string &folder) {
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
