// libFuzzer target: arbitrary bytes read as a whole phase table file.
#include <cstddef>
#include <cstdint>

#include "phase_table_file_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    phase_table_fuzz::Exercise(data, size);
    return 0;
}
