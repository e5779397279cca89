// libFuzzer target: arbitrary lines for every ANTEX record class.
#include <cstddef>
#include <cstdint>

#include "antex_records_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    antex_fuzz::Exercise(data, size);
    return 0;
}
