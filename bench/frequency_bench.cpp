// An antenna with 25 calibrated frequencies (the IGS20 calibration of
// TRM57971.00 NONE): its first load from an empty cache, file index included;
// and the array forms of the variation and of the line-of-sight correction
// for 100,000 directions, against the bare interpolation written inline over
// the same grid for the same directions.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bare_interpolation.h"
#include "bench_folder.h"
#include "gnssant.h"
#include "initialize.h"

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
        return ready_ &&
               InitializeAlone(folder_.path(), noCustom_, GNSSANT_BENCH_TEST_DATA "/calibration");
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

constexpr int kDirections = 100000;

// Directions spread over the sky, in range: elevation 0 to 90, azimuth 0 to 360.
struct Directions {
    std::vector<double> elevations, azimuths;
    Directions() {
        unsigned state = 12345;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
        };
        for (int k = 0; k < kDirections; ++k) {
            elevations.push_back(90.0 * next());
            azimuths.push_back(360.0 * next());
        }
    }
};

const Directions &Sky() {
    static Directions directions;
    return directions;
}

template <class Ask>
void ArrayOf100kDirections(benchmark::State &state, Ask ask) {
    if (!Setup().Initialize()) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    std::vector<double> values(kDirections);
    const Directions &sky = Sky();
    if (ask(values.data(), sky) != 0) {
        state.SkipWithError("the antenna could not be loaded");
        return;
    }
    for (auto _ : state) {
        ask(values.data(), sky);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kDirections);
    ant_Uninitialize();
}

void BM_VariationArrayOf100kDirections(benchmark::State &state) {
    ArrayOf100kDirections(state, [](double *values, const Directions &sky) {
        return ant_GetFrequencyVariationsByName(values, sky.elevations.data(), sky.azimuths.data(),
                                                kDirections, "TRM57971", "G01");
    });
}
BENCHMARK(BM_VariationArrayOf100kDirections)->Unit(benchmark::kMicrosecond);

void BM_LineOfSightArrayOf100kDirections(benchmark::State &state) {
    ArrayOf100kDirections(state, [](double *values, const Directions &sky) {
        return ant_GetLineOfSightCorrectionsByName(
            values, sky.elevations.data(), sky.azimuths.data(), kDirections, "TRM57971", "G01");
    });
}
BENCHMARK(BM_LineOfSightArrayOf100kDirections)->Unit(benchmark::kMicrosecond);

// The floor of the array forms: the interpolation written inline, over the
// same grid (the L1 of the table, the G01 block) and the same directions.
void BM_BareInterpolationOf100kDirections(benchmark::State &state) {
    if (!Setup().Initialize()) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    AntPhaseTable table;
    if (ant_ReadPhaseTable("TRM57971", &table) != 0) {
        state.SkipWithError("the table could not be loaded");
        return;
    }
    const BareGrid grid(table, table.l1Grid);
    std::vector<double> values(kDirections);
    const Directions &sky = Sky();
    for (auto _ : state) {
        for (int k = 0; k < kDirections; ++k)
            values[static_cast<size_t>(k)] = grid.At(sky.elevations[static_cast<size_t>(k)],
                                                     sky.azimuths[static_cast<size_t>(k)]);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kDirections);
    ant_Uninitialize();
}
BENCHMARK(BM_BareInterpolationOf100kDirections)->Unit(benchmark::kMicrosecond);

}  // namespace
