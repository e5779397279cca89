// libFuzzer target: arbitrary bytes read as a whole ANTEX file, through the
// antenna index and by the scan from the start. The library is initialised
// on the calibration test database.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "antex_scan_exercise.h"
#include "api/process.h"
#include "gnssant.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    api_ProcessAttach(nullptr);
    unsetenv("GNSSANT_PCV_DIR");
    ant_EnableCustomINI(0);
    if (ant_Initialize(GNSSANT_FUZZ_DATA "/calibration") != 0) {
        std::fprintf(stderr, "the calibration test database cannot be initialised\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    antex_scan_fuzz::Exercise(data, size);
    return 0;
}
