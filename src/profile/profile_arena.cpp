// The arena of a held file: items, sections and the texts read from the file
// are carved from a few large blocks instead of one heap block each, and all
// of them go at once when the file is released.
#include <cstring>

#include "profile/profile_cache.h"

struct ProfileArenaBlock {
    ProfileArenaBlock *next;  // the block made before this one
};

namespace {

const size_t kFirstBlock = 4096;
const size_t kLargestBlock = size_t(1) << 20;
const size_t kHeader = (sizeof(ProfileArenaBlock) + 7) & ~size_t(7);

}  // namespace

void *prof_ArenaAlloc(ProfileFile *file, size_t size) {
    size = (size + 7) & ~size_t(7);
    if (file->arena == nullptr || file->arenaUsed + size > file->arenaSize) {
        size_t blockSize = file->arena == nullptr ? kFirstBlock : file->arenaSize + kHeader;
        if (file->arena != nullptr && blockSize < kLargestBlock) blockSize *= 2;
        if (blockSize < size + kHeader) blockSize = size + kHeader;
        auto *block = static_cast<ProfileArenaBlock *>(plat_Alloc(blockSize));
        if (block == nullptr) return nullptr;
        block->next = file->arena;
        file->arena = block;
        file->arenaUsed = 0;
        file->arenaSize = blockSize - kHeader;
    }
    char *start = reinterpret_cast<char *>(file->arena) + kHeader + file->arenaUsed;
    file->arenaUsed += size;
    return start;
}

void prof_ArenaRelease(ProfileFile *file) {
    ProfileArenaBlock *block = file->arena;
    while (block != nullptr) {
        ProfileArenaBlock *next = block->next;
        plat_Free(block);
        block = next;
    }
    file->arena = nullptr;
    file->arenaUsed = 0;
    file->arenaSize = 0;
}
