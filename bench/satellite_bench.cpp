// Satellite antennas in a file of about 20 MB made of the satellite entries of
// the igs05.atx excerpt repeated under new codes and SVNs: the first look-up of
// a satellite from an empty library state (the file read and its satellites
// indexed) against a plain line-by-line read of the file; and later look-ups,
// each of another satellite of the file, of its variation at 1,000 nadir
// angles (and at one) against the bare linear interpolation of the same
// angles written inline.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "antex_text.h"
#include "bench_folder.h"
#include "gnssant.h"
#include "initialize.h"
#include "plain_read.h"

namespace {

const char kExcerpt[] = GNSSANT_BENCH_TEST_DATA "/antex/igs05_satellites.atx";

// The large file and a database whose active set names it.
class SatelliteFile {
public:
    SatelliteFile() : folder_("gnssant_satellite_bench") {
        std::ifstream in(kExcerpt);
        std::stringstream whole;
        whole << in.rdbuf();
        const AntexText excerpt = SplitAntex(whole.str());
        const std::string &header = excerpt.header;
        std::vector<std::string> entries;
        for (const std::string &entry : excerpt.entries) {
            const std::string type = AntexLine(entry, "TYPE / SERIAL NO");
            if (type.size() <= 50 || type[40] == ' ') continue;  // a receiver antenna
            // Without VALID UNTIL every copy is valid at the epoch of the look-ups.
            entries.push_back(WithoutAntexLines(entry, "VALID UNTIL"));
        }
        if (entries.empty()) return;
        path_ = folder_.path() + "/satellites.atx";
        std::ofstream out(path_);
        out << header;
        size_t written = header.size();
        const char letters[] = "GRECJ";
        for (long n = 0; written < (20u << 20); ++n) {
            std::string text = entries[static_cast<size_t>(n) % entries.size()];
            // A code of its own for every hundred copies, a new SVN for each.
            const size_t at = text.find("TYPE / SERIAL NO") - 60;
            char code[24], svn[32];
            const char letter = letters[(n / 100) % 5];
            std::snprintf(code, sizeof code, "%c%02ld", letter, n % 100);
            std::snprintf(svn, sizeof svn, "%c%06ld", letter, n);
            text.replace(at + 20, 3, code);
            std::string field = std::string(svn) + "          ";
            text.replace(at + 40, 10, field.substr(0, 10));
            svns_.push_back(svn);
            out << text;
            written += text.size();
        }
        out.close();
        std::ofstream(folder_.path() + "/antenna.ini")
            << "[AntennaGroup]\nGroup1=Bench\n[Bench]\n"
               "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PCV_IFE\n[IFE]\nSatelliteFile="
               "satellites.atx\n";
        noCustom_ = folder_.path() + "/no_custom";
        std::filesystem::create_directory(noCustom_);
        ready_ = true;
    }

    bool Ready() const { return ready_; }
    const std::string &Path() const { return path_; }
    const std::vector<std::string> &Svns() const { return svns_; }

    bool Initialize() const { return InitializeAlone(folder_.path(), noCustom_, nullptr); }

private:
    BenchFolder folder_;
    std::string path_, noCustom_;
    std::vector<std::string> svns_;
    bool ready_ = false;
};

SatelliteFile &Large() {
    static SatelliteFile file;
    return file;
}

constexpr double kEpoch = 60000.0;  // 2023-02-25: every copy is valid then

void BM_FirstSatelliteLookUpOf20MBFile(benchmark::State &state) {
    const SatelliteFile &file = Large();
    if (!file.Ready()) {
        state.SkipWithError("the satellite excerpt is not available");
        return;
    }
    const std::string &svn = file.Svns()[file.Svns().size() / 2];
    for (auto _ : state) {
        state.PauseTiming();
        if (!file.Initialize()) {  // no index
            state.SkipWithError("ant_Initialize failed");
            break;
        }
        state.ResumeTiming();
        double xyz[3];
        if (ant_GetSatelliteOffset(xyz, nullptr, svn.c_str(), kEpoch, "L1") != ANT_OK) {
            state.SkipWithError("the look-up failed");
            break;
        }
        benchmark::DoNotOptimize(xyz[2]);
    }
    ant_Uninitialize();
}
BENCHMARK(BM_FirstSatelliteLookUpOf20MBFile)->Unit(benchmark::kMillisecond);

void BM_PlainLineReadOf20MBSatelliteFile(benchmark::State &state) {
    if (!Large().Ready()) {
        state.SkipWithError("the satellite excerpt is not available");
        return;
    }
    PlainLineRead(state, Large().Path());
}
BENCHMARK(BM_PlainLineReadOf20MBSatelliteFile)->Unit(benchmark::kMillisecond);

// The nadir angles of a look-up: spread over the grid and a little beyond.
std::vector<double> Nadirs(int count) {
    std::vector<double> nadirs(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) nadirs[static_cast<size_t>(k)] = std::fmod(k * 0.7319, 15.0);
    return nadirs;
}

// Later look-ups: each iteration asks another satellite of the file for its
// variation at `state.range(0)` nadir angles, once every entry has been read;
// the file is the active set's satellite file, or with `state.range(1)` set
// given by its path (no name to read from the database, no path to resolve).
void BM_LaterSatelliteVariations(benchmark::State &state) {
    const SatelliteFile &file = Large();
    if (!file.Ready() || !file.Initialize()) {
        state.SkipWithError("the satellite file or its database is not available");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const char *atx = state.range(1) != 0 ? file.Path().c_str() : nullptr;
    const std::vector<double> nadirs = Nadirs(count);
    std::vector<double> values(nadirs.size());
    for (const std::string &svn : file.Svns())  // every entry read once
        ant_GetSatelliteVariations(values.data(), nadirs.data(), nullptr, count, nullptr,
                                   svn.c_str(), kEpoch, "L1");
    size_t next = 0;
    for (auto _ : state) {
        const std::string &svn = file.Svns()[next];
        next = (next + 7919) % file.Svns().size();
        const int status = ant_GetSatelliteVariations(values.data(), nadirs.data(), nullptr, count,
                                                      atx, svn.c_str(), kEpoch, "L1");
        if (status != ANT_OK) {
            state.SkipWithError(
                ("the look-up of " + svn + " failed: " + ant_StatusText(status)).c_str());
            break;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    ant_Uninitialize();
}
BENCHMARK(BM_LaterSatelliteVariations)
    ->Args({1000, 0})
    ->Args({1, 0})
    ->Args({1000, 1})
    ->Args({1, 1});

// The floor: the linear interpolation of the same angles in one nadir row of
// 15 values (0 to 14 degrees by 1), clamped, written inline; the row changes
// with each iteration as the satellite does.
void BM_BareNadirInterpolation(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<double> nadirs = Nadirs(count);
    std::vector<double> values(nadirs.size());
    std::vector<std::vector<double>> rows(64, std::vector<double>(15));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t k = 0; k < 15; ++k) rows[r][k] = std::sin(static_cast<double>(r * 15 + k));
    size_t next = 0;
    for (auto _ : state) {
        const double *row = rows[next].data();
        next = (next + 1) % rows.size();
        for (int k = 0; k < count; ++k) {
            double x = nadirs[static_cast<size_t>(k)];
            if (x < 0.0) x = 0.0;
            if (x > 14.0) x = 14.0;
            int i = static_cast<int>(x);
            if (i > 13) i = 13;
            const double u = x - i;
            values[static_cast<size_t>(k)] = (row[i] + u * (row[i + 1] - row[i])) / 1000.0;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareNadirInterpolation)->Arg(1000)->Arg(1);

}  // namespace
