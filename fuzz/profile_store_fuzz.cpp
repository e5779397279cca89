// libFuzzer target: any bytes as a profile file, read, saved and read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "profile_store_exercise.h"

namespace {

// A folder of the process's own for the file under test.
const std::string &ProcessFolder() {
    static const std::string folder = [] {
        const char *shm = "/dev/shm";
        std::string pattern =
            std::string(access(shm, W_OK) == 0 ? shm : "/tmp") + "/gnssant_store_fuzz_XXXXXX";
        store_fuzz::Require(mkdtemp(&pattern[0]) != nullptr);
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    store_fuzz::Exercise(data, size, ProcessFolder());
    return 0;
}
