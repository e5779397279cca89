// Replays the seeds of the calibration file fuzz targets through the same
// checks as the targets, so that they run with every test run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../fuzz/antex_scan_exercise.h"
#include "../../fuzz/phase_table_file_exercise.h"
#include "corrections/calibration_fixture.h"

namespace {

std::filesystem::path Corpus(const char *target) {
    const char *data = std::getenv("GNSSANT_TEST_DATA");
    return std::filesystem::path(data && *data ? data : GNSSANT_TEST_DATA) / ".." / ".." / "fuzz" /
           "corpus" / target;
}

template <class Exercise>
int Replay(const char *target, Exercise exercise) {
    const std::filesystem::path corpus = Corpus(target);
    EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    if (!std::filesystem::is_directory(corpus)) return 0;
    int inputs = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        exercise(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        ++inputs;
    }
    return inputs;
}

TEST(FuzzSeeds, PhaseTableFilesRunCleanly) {
    EXPECT_GT(Replay("phase_table_file", phase_table_fuzz::Exercise), 0);
    std::remove(phase_table_fuzz::InputPath().c_str());
}

class AntexScanSeeds : public CalibrationDatabase {};

TEST_F(AntexScanSeeds, IndexedLoadsMatchTheScanFromTheStart) {
    EXPECT_GT(Replay("antex_scan", antex_scan_fuzz::Exercise), 0);
    std::remove(antex_scan_fuzz::InputPath().c_str());
}

}  // namespace
