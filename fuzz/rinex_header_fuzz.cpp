// libFuzzer target: any bytes as a RINEX observation file, read as it is and
// gzip-compressed: the same result.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "rinex_header_exercise.h"

namespace {

// A folder of the process's own for the files under test.
const std::string &ProcessFolder() {
    static const std::string folder = [] {
        const char *shm = "/dev/shm";
        std::string pattern =
            std::string(access(shm, W_OK) == 0 ? shm : "/tmp") + "/gnssant_rinex_fuzz_XXXXXX";
        rinex_fuzz::Require(mkdtemp(&pattern[0]) != nullptr);
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    rinex_fuzz::Exercise(data, size, ProcessFolder());
    return 0;
}
