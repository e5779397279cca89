// libFuzzer target: any bytes as the standard input of batch work, split into
// lines by the command's line reader: exactly the lines the bytes hold.
#include <cstddef>
#include <cstdint>

#include "batch_lines_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    batch_fuzz::Exercise(data, size);
    return 0;
}
