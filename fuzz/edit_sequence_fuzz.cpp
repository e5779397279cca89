// libFuzzer target: a sequence of editing calls on a valid database.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "edit_sequence_exercise.h"

namespace {

// The session of the process: a folder of its own, a custom database folder
// without a database, no calibration folder.
const edit_fuzz::Session &ProcessSession() {
    static const edit_fuzz::Session session = [] {
        std::string pattern = "/tmp/gnssant_edit_fuzz_XXXXXX";
        edit_fuzz::Require(mkdtemp(&pattern[0]) != nullptr);
        std::string custom = pattern + "/custom";
        edit_fuzz::Require(mkdir(custom.c_str(), 0700) == 0);
        setenv("GNSSANT_CUSTOM_DIR", custom.c_str(), 1);
        unsetenv("GNSSANT_PCV_DIR");
        return edit_fuzz::MakeSession(pattern);
    }();
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    edit_fuzz::Exercise(data, size, ProcessSession());
    return 0;
}
