// libFuzzer target: any bytes as an ANTEX file that 'gnssant import' reads into
// a small valid catalogue, as it is and with --replace.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "import_exercise.h"

namespace {

// The session of the process: a folder of its own, a custom database folder
// without a database, no calibration folder.
const import_fuzz::Session &ProcessSession() {
    static const import_fuzz::Session session = [] {
        std::string pattern = "/tmp/gnssant_import_fuzz_XXXXXX";
        import_fuzz::Require(mkdtemp(&pattern[0]) != nullptr);
        std::string custom = pattern + "/custom";
        import_fuzz::Require(mkdir(custom.c_str(), 0700) == 0);
        setenv("GNSSANT_CUSTOM_DIR", custom.c_str(), 1);
        unsetenv("GNSSANT_PCV_DIR");
        return import_fuzz::MakeSession(pattern);
    }();
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    import_fuzz::Exercise(data, size, ProcessSession());
    return 0;
}
