// libFuzzer target: any bytes as a profile file, read, saved and read again.
#include <cstddef>
#include <cstdint>

#include "profile_store_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    store_fuzz::Exercise(data, size, store_fuzz::ProcessFolder());
    return 0;
}
