// Loading every receiver antenna of an ANTEX file one after the other, each
// from an empty cache state of the library (the first load of the file builds
// its antenna index): for igs05.atx (against BM_PlainLineReadOfIgs05) and for
// a file of about 40 MB made of igs05.atx's receiver entries repeated under new
// antenna names (against a plain line-by-line read of that file).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "antex_text.h"
#include "bench_folder.h"
#include "gnssant.h"
#include "initialize.h"
#include "plain_read.h"

namespace {

const char *SharedData() {
    const char *folder = getenv("GNSSANT_BENCH_DATA");
    return folder != nullptr && folder[0] != '\0' ? folder : GNSSANT_BENCH_DATA;
}

// A catalogue of one antenna per receiver entry of an ANTEX file, in a
// temporary folder with the file.
class AntexCatalogue {
public:
    AntexCatalogue(const std::string &name, int copies) : folder_("gnssant_index_bench_" + name) {
        const std::string igs05 = std::string(SharedData()) + "/igs05.atx";
        std::ifstream original(igs05);
        if (!original) return;
        std::stringstream whole;
        whole << original.rdbuf();
        const AntexText file = SplitAntex(whole.str());
        const std::string &header = file.header;
        std::vector<std::string> entries;
        for (const std::string &entry : file.entries) {
            const std::string type = AntexLine(entry, "TYPE / SERIAL NO");
            if (type.find_first_not_of(' ', 20) >= 40)
                entries.push_back(entry);  // no serial number
        }
        path_ = folder_.path() + "/" + name + ".atx";
        std::ofstream out(path_);
        std::ostringstream ini;
        ini << "[AntennaGroup]\nGroup1=Bench\n[Bench]\n";
        std::ostringstream sections;
        std::set<std::string> seen;
        // One copy is igs05.atx itself; more are its header and its receiver
        // entries, repeated.
        out << (copies == 1 ? whole.str() : header);
        int number = 0;
        for (int copy = 0; copy < copies; ++copy) {
            for (std::string text : entries) {
                std::string type = text.substr(text.find('\n') + 1, 20);
                if (copy > 0) {
                    // A new name: a model made of the copy and entry numbers.
                    char model[32];
                    std::snprintf(model, sizeof model, "B%03d%05d       NONE", copy, number);
                    type = model;
                    text.replace(text.find('\n') + 1, 20, type);
                }
                if (copies > 1) out << text;
                if (!seen.insert(type).second) continue;
                const std::string antenna = "A" + std::to_string(number++);
                names_.push_back(antenna);
                ini << "Ant" << number << "=" << antenna << "\n";
                sections << "[" << antenna << "]\nType=" << number << "\nRINEXName=" << type
                         << "\nRINEXMethod=0\n"
                         << "MeasMethod0=0.00000,0.00000,0.00000,\"ARP\"\nPCV_IFE=" << name
                         << ".atx\n";
            }
        }
        ini << "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PCV_IFE\n" << sections.str();
        std::ofstream(folder_.path() + "/antenna.ini") << ini.str();
        noCustom_ = folder_.Folder("no_custom");
        ready_ = !entries.empty();
    }

    bool Ready() const { return ready_; }
    const std::string &Path() const { return path_; }
    const std::vector<std::string> &Names() const { return names_; }

    bool Initialize() { return InitializeAlone(folder_.path(), noCustom_, nullptr); }

private:
    BenchFolder folder_;
    std::string path_, noCustom_;
    std::vector<std::string> names_;
    bool ready_ = false;
};

AntexCatalogue &Igs05() {
    static AntexCatalogue catalogue("igs05", 1);
    return catalogue;
}

AntexCatalogue &Large() {
    static AntexCatalogue catalogue("large", 16);
    return catalogue;
}

void LoadEveryAntenna(benchmark::State &state, AntexCatalogue &catalogue) {
    if (!catalogue.Ready()) {
        state.SkipWithError("igs05.atx is not available");
        return;
    }
    long failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!catalogue.Initialize()) {  // no cache, no index
            state.SkipWithError("ant_Initialize failed");
            break;
        }
        state.ResumeTiming();
        for (const std::string &antenna : catalogue.Names()) {
            AntPhaseTable table;
            if (ant_ReadPhaseTable(antenna.c_str(), &table) != 0) ++failures;
            benchmark::DoNotOptimize(table.l1Grid);
        }
    }
    state.counters["antennas"] = static_cast<double>(catalogue.Names().size());
    state.counters["not_loaded"] =
        static_cast<double>(failures) / static_cast<double>(state.iterations());
    ant_Uninitialize();
}

void PlainRead(benchmark::State &state, AntexCatalogue &catalogue) {
    if (!catalogue.Ready()) {
        state.SkipWithError("igs05.atx is not available");
        return;
    }
    PlainLineRead(state, catalogue.Path());
}

void BM_LoadEveryReceiverAntennaOfIgs05(benchmark::State &state) {
    LoadEveryAntenna(state, Igs05());
}
BENCHMARK(BM_LoadEveryReceiverAntennaOfIgs05)->Unit(benchmark::kMillisecond);

void BM_LoadEveryAntennaOf40MBFile(benchmark::State &state) { LoadEveryAntenna(state, Large()); }
BENCHMARK(BM_LoadEveryAntennaOf40MBFile)->Unit(benchmark::kMillisecond);

void BM_PlainLineReadOf40MBFile(benchmark::State &state) { PlainRead(state, Large()); }
BENCHMARK(BM_PlainLineReadOf40MBFile)->Unit(benchmark::kMillisecond);

}  // namespace
