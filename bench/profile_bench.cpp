// The Profile store: reads from a large cached file, and the parse of a large
// database. The files are generated at run time in a temporary folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"

namespace {

// The keys of one generated antenna section, about 20 as in a real database.
void AppendAntenna(std::string &text, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "ANTENNA %05d", index);
    text += "[" + std::string(name) + "]\n";
    text += "Name=" + std::string(name) + " display name\n";
    text += "DCName=" + std::string(name) + "\n";
    text += "Manufacturer=Generated Antennas Ltd\n";
    text += "Class=Geodetic\n";
    text += "PartNumber=PN-" + std::to_string(index) + "\n";
    text += "CharCode=" + std::to_string(index % 100) + "\n";
    text += "DCID=" + std::to_string(index + 1000) + "\n";
    text += "Type=" + std::to_string(index) + "\n";
    text += "PhaseCorrTable=ant" + std::to_string(index) + ".pct\n";
    text += "RINEXMethod=0\n";
    text += "RINEXName=GEN" + std::to_string(index) + "          NONE\n";
    text += "RINEXName=GEN" + std::to_string(index) + "          SCIS\n";
    text += "Freq=2\n";
    text += "GraphicsFile=ant" + std::to_string(index) + ".bmp\n";
    text += "SerialNumber=\n";
    text += "L5Capable=1\n";
    text += "WCapable=0\n";
    text += "MeasMethod0=0.0000,0.0000,0.0000,\"Vertical to ARP\"\n";
    text += "MeasMethod1=0.1000,0.0350,0.0000,\"Slant to edge\"\n";
    text += "IGSNames=GEN" + std::to_string(index) + "\n";
    text += "\n";
}

std::string Database(int antennas) {
    std::string text = "; generated antenna database\n\n[AntDatabaseInfo]\nVersion=1\n\n";
    for (int i = 0; i < antennas; ++i) AppendAntenna(text, i);
    return text;
}

// A temporary folder holding the generated files, removed at exit.
class Files {
public:
    std::string Make(const std::string &name, const std::string &content) {
        std::string path = folder_.path() + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

private:
    BenchFolder folder_{"gnssant_bench"};
};

Files &TheFiles() {
    static Files files;
    return files;
}

// prof_GetString of a key in the last section: the section index makes the
// time independent of the number of sections.
void BM_GetStringInLastSection(benchmark::State &state) {
    int sections = static_cast<int>(state.range(0));
    std::string path =
        TheFiles().Make("sections" + std::to_string(sections) + ".ini", Database(sections));
    char section[32];
    std::snprintf(section, sizeof section, "antenna %05d", sections - 1);
    char out[64];
    prof_ReleaseCache();
    if (prof_GetString(section, "IGSNames", "", out, sizeof out, path.c_str()) == 0) {
        state.SkipWithError("the generated file did not load");
        return;
    }
    for (auto _ : state) {
        int length = prof_GetString(section, "IGSNames", "none", out, sizeof out, path.c_str());
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(out);
    }
    prof_ReleaseCache();
}
BENCHMARK(BM_GetStringInLastSection)->Arg(100)->Arg(10000);

// Loading a database of 10,000 antennas of about 20 keys each: one read of
// the whole file, then the parse.
void BM_LoadDatabase(benchmark::State &state) {
    std::string text = Database(10000);
    std::string path = TheFiles().Make("database.ini", text);
    for (auto _ : state) {
        prof_ReleaseCache();
        benchmark::DoNotOptimize(prof_SectionExists("ANTENNA 09999", path.c_str()));
    }
    prof_ReleaseCache();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// The parse alone, from the text in memory.
void BM_ParseDatabase(benchmark::State &state) {
    std::string text = Database(10000);
    for (auto _ : state) {
        ProfileFile *file = prof_NewFile("/parsed.ini");
        benchmark::DoNotOptimize(prof_ParseText(file, text.data(), text.size()));
        prof_ClearFile(file);
        plat_Free(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
