// Calibrations: the first load of the last receiver antenna of igs05.atx (the
// scan reads nearly the whole file), against a plain line-by-line read of the
// same file; and a phase-centre variation query by code, name and type on a
// cached azimuth-dependent table, against a bare bilinear interpolation on the
// same grid written here, with no library call.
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
#include "plain_read.h"

namespace {

// The folder of igs05.atx: $GNSSANT_BENCH_DATA, else the one the build names.
const char *SharedData() {
    const char *folder = getenv("GNSSANT_BENCH_DATA");
    return folder != nullptr && folder[0] != '\0' ? folder : GNSSANT_BENCH_DATA;
}

// A catalogue of two antennas in a temporary folder: the last receiver
// antenna of igs05.atx (found through the calibration folder), and a generated
// antenna with a 5-degree azimuth grid in a file of its own.
class CalibrationSetup {
public:
    CalibrationSetup() {
        noCustom_ = folder_.Folder("no_custom");
        std::ofstream(root_ + "/antenna.ini")
            << "[AntennaGroup]\nGroup1=Bench\n[Bench]\nAnt1=LAST\nAnt2=GENERATED\n"
               "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PCV_IFE\n"
               "[LAST]\nType=1\nCharCode=LA\nRINEXName=TRMR8_GNSS3     NONE\nRINEXMethod=0\n"
               "MeasMethod0=0.00000,0.00000,0.00000,\"ARP\"\nPCV_IFE=igs05.atx\n"
               "[GENERATED]\nType=2\nCharCode=GE\nRINEXName=GENERATED ANT\nRINEXMethod=0\n"
               "MeasMethod0=0.00000,0.00000,0.00000,\"ARP\"\nPCV_IFE=generated.atx\n";
        WriteGeneratedAntex(root_ + "/generated.atx");
        igs05_ = std::string(SharedData()) + "/igs05.atx";
        haveIgs05_ = access(igs05_.c_str(), R_OK) == 0;
    }

    // Initialises the library on the catalogue; false on failure.
    bool Initialize() { return InitializeAlone(root_, noCustom_, SharedData()); }

    bool HaveIgs05() const { return haveIgs05_; }
    const std::string &Igs05() const { return igs05_; }

private:
    static void Line(std::ofstream &out, const std::string &data, const char *label) {
        char line[96];
        std::snprintf(line, sizeof line, "%-60s%-20s\n", data.c_str(), label);
        out << line;
    }
    static void WriteGeneratedAntex(const std::string &path) {
        std::ofstream out(path);
        Line(out, "     1.4            M", "ANTEX VERSION / SYST");
        Line(out, "A", "PCV TYPE / REFANT");
        Line(out, "", "END OF HEADER");
        Line(out, "", "START OF ANTENNA");
        Line(out, "GENERATED ANT       ", "TYPE / SERIAL NO");
        Line(out, "     5.0", "DAZI");
        Line(out, "     0.0  90.0   5.0", "ZEN1 / ZEN2 / DZEN");
        Line(out, "     2", "# OF FREQUENCIES");
        for (int f = 1; f <= 2; ++f) {
            char number[8];
            std::snprintf(number, sizeof number, "   G%02d", f);
            Line(out, number, "START OF FREQUENCY");
            Line(out, "      0.50     -0.20     60.00", "NORTH / EAST / UP");
            std::string noazi = "   NOAZI";
            for (int z = 0; z < 19; ++z) noazi += "    0.00";
            out << noazi << "\n";
            for (int az = 0; az <= 360; az += 5) {
                char field[16];
                std::snprintf(field, sizeof field, "%8.1f", static_cast<double>(az));
                std::string row = field;
                for (int z = 0; z < 19; ++z) {
                    std::snprintf(field, sizeof field, "%8.2f", (az % 40) * 0.05 - z * 0.3);
                    row += field;
                }
                out << row << "\n";
            }
            Line(out, number, "END OF FREQUENCY");
        }
        Line(out, "", "END OF ANTENNA");
    }

    BenchFolder folder_{"gnssant_calibration_bench"};
    const std::string root_ = folder_.path();
    std::string noCustom_, igs05_;
    bool haveIgs05_ = false;
};

CalibrationSetup &Setup() {
    static CalibrationSetup setup;
    return setup;
}

// The first load: each iteration starts with an empty cache.
void BM_FirstLoadLastReceiverAntenna(benchmark::State &state) {
    if (!Setup().HaveIgs05()) {
        state.SkipWithError("igs05.atx is not available");
        return;
    }
    if (!Setup().Initialize()) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Setup().Initialize();  // no cache, no antenna index
        state.ResumeTiming();
        AntPhaseTable table;
        if (ant_ReadPhaseTable("LAST", &table) != 0) {
            state.SkipWithError("the table could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(table.l1Grid);
    }
    ant_Uninitialize();
}
BENCHMARK(BM_FirstLoadLastReceiverAntenna)->Unit(benchmark::kMillisecond);

// What any reader of the file pays: every line read once.
void BM_PlainLineReadOfIgs05(benchmark::State &state) {
    if (!Setup().HaveIgs05()) {
        state.SkipWithError("igs05.atx is not available");
        return;
    }
    PlainLineRead(state, Setup().Igs05());
}
BENCHMARK(BM_PlainLineReadOfIgs05)->Unit(benchmark::kMillisecond);

// Directions spread over the sky, the same for both variation benchmarks.
const std::vector<std::pair<double, double>> &Directions() {
    static std::vector<std::pair<double, double>> directions = [] {
        std::vector<std::pair<double, double>> list;
        for (int k = 0; k < 1024; ++k)
            list.emplace_back((k * 37) % 91 + 0.25 * (k % 4), (k * 53) % 360 + 0.5 * (k % 2));
        return list;
    }();
    return directions;
}

// A correction asked again and again for the same antenna, by code, name or
// type, from its cached table.
template <class Ask>
void PhaseCorrection(benchmark::State &state, Ask ask) {
    if (!Setup().Initialize()) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    double correction = 0.0;
    if (ask(&correction, 45.0, 0.0) != 0) {
        state.SkipWithError("the generated table could not be loaded");
        return;
    }
    const auto &directions = Directions();
    size_t k = 0;
    for (auto _ : state) {
        const auto &d = directions[k++ & 1023];
        ask(&correction, d.first, d.second);
        benchmark::DoNotOptimize(correction);
    }
    ant_Uninitialize();
}

void BM_PhaseCorrectionByCode(benchmark::State &state) {
    PhaseCorrection(state, [](double *c, double e, double a) {
        return ant_GetPhaseCorrectionByCode(c, e, a, "GE", 1);
    });
}
BENCHMARK(BM_PhaseCorrectionByCode);

void BM_PhaseCorrectionByName(benchmark::State &state) {
    PhaseCorrection(state, [](double *c, double e, double a) {
        return ant_GetPhaseCorrectionByName(c, e, a, "GENERATED", 1);
    });
}
BENCHMARK(BM_PhaseCorrectionByName);

void BM_PhaseCorrectionByType(benchmark::State &state) {
    PhaseCorrection(state, [](double *c, double e, double a) {
        return ant_GetPhaseCorrectionByType(c, e, a, 2, 1);
    });
}
BENCHMARK(BM_PhaseCorrectionByType);

// The floor of the correction queries: the interpolation itself, written
// inline over the grid of the same table, no library call.
void BM_BareBilinearInterpolation(benchmark::State &state) {
    if (!Setup().Initialize()) {
        state.SkipWithError("ant_Initialize failed");
        return;
    }
    AntPhaseTable table;
    if (ant_ReadPhaseTable("GENERATED", &table) != 0 || table.azimuthStep != 5) {
        state.SkipWithError("the generated table could not be loaded");
        return;
    }
    const BareGrid grid(table, table.l1Grid);
    const auto &directions = Directions();
    size_t k = 0;
    for (auto _ : state) {
        const auto &d = directions[k++ & 1023];
        double correction = grid.At(d.first, d.second);
        benchmark::DoNotOptimize(correction);
    }
    ant_Uninitialize();
}
BENCHMARK(BM_BareBilinearInterpolation);

}  // namespace
