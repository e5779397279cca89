// libFuzzer target: a sequence of editing calls on a valid database.
#include <cstddef>
#include <cstdint>

#include "edit_sequence_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    edit_fuzz::Exercise(data, size, edit_fuzz::ProcessSession());
    return 0;
}
