// An antenna with 25 calibrated frequencies (the IGS20 calibration of
// TRM57971.00 NONE): its first load from an empty cache, file index included.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "gnssant.h"

namespace {

const char kFile[] = GNSSANT_BENCH_TEST_DATA "/calibration/ngs20_TRM57971.00_NONE.atx";

// A catalogue of the one antenna, its calibration in the folder of the test data.
class FrequencySetup {
public:
    FrequencySetup() {
        noCustom_ = folder_.Folder("no_custom");
        std::ofstream(folder_.path() + "/antenna.ini")
            << "[AntennaGroup]\nGroup1=Bench\n[Bench]\nAnt1=TRM57971\n"
               "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PCV_IFE\n"
               "[TRM57971]\nType=1\nCharCode=TR\nRINEXName=TRM57971.00     NONE\nRINEXMethod=0\n"
               "MeasMethod0=0.00000,0.00000,0.00000,\"ARP\"\n"
               "PCV_IFE=ngs20_TRM57971.00_NONE.atx\n";
        ready_ = access(kFile, R_OK) == 0;
    }

    bool Initialize() {
        setenv("GNSSANT_PCV_DIR", GNSSANT_BENCH_TEST_DATA "/calibration", 1);
        setenv("GNSSANT_CUSTOM_DIR", noCustom_.c_str(), 1);
        ant_EnableCustomINI(0);
        return ready_ && ant_Initialize(folder_.path().c_str()) == 0;
    }

private:
    BenchFolder folder_{"gnssant_frequency_bench"};
    std::string noCustom_;
    bool ready_ = false;
};

FrequencySetup &Setup() {
    static FrequencySetup setup;
    return setup;
}

// Each iteration starts from an empty cache and no index of the file.
void BM_FirstLoadOf25FrequencyAntenna(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!Setup().Initialize()) {
            state.SkipWithError("ant_Initialize failed");
            break;
        }
        state.ResumeTiming();
        AntPhaseTable table;
        if (ant_ReadPhaseTable("TRM57971", &table) != 0) {
            state.SkipWithError("the table could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(table.l1Grid);
    }
    ant_Uninitialize();
}
BENCHMARK(BM_FirstLoadOf25FrequencyAntenna)->Unit(benchmark::kMicrosecond);

}  // namespace
