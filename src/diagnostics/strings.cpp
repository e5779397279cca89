// The string resource lookup.
#include "diagnostics/strings.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

const int16_t kBufferCount = 7;
const int16_t kBufferSize = 256;

struct StringRing {
    void *instance = nullptr;
    int16_t count = kBufferCount;
    int16_t size = kBufferSize;
    char **buffers = nullptr;  // `count` buffers
    // Used when position equals count, which gives the ring count + 1 places.
    char *spare = nullptr;     // the eighth place of the ring
    int16_t position = 0;
    bool showNumbers = false;
};

StringRing g_ring;

// Also cleans up after a MakeBuffers that failed halfway, so either pointer may be null here.
// Nulling `buffers` makes the next vs_String build the ring again.
void FreeBuffers() {
    if (g_ring.buffers != nullptr) {
        for (int16_t i = 0; i < g_ring.count; ++i) plat_Free(g_ring.buffers[i]);
        plat_Free(g_ring.buffers);
    }
    plat_Free(g_ring.spare);
    g_ring.buffers = nullptr;
    g_ring.spare = nullptr;
    g_ring.position = 0;
}

bool EqualsNoCase(const char *a, const char *b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both strings must end together: "YES" matches "yes", but "yes1" leaves '1' against the
    // terminator and fails.
    return *a == *b;
}

// Makes the spare and ring buffers, zero-filled. False when memory runs out
// (nothing is then kept).
bool MakeBuffers(int16_t count, int16_t size) {
    // Read when the ring is built, so a later change of the variable has no effect until
    // vs_ReleaseStrings has run.
    const char *flag = plat_GetEnv("QELMARIS");
    g_ring.showNumbers = flag != nullptr && EqualsNoCase(flag, "yes");
    g_ring.count = count;
    g_ring.size = size;
    if (count < 1 || size < 2) return false;

    g_ring.spare = static_cast<char *>(plat_Calloc(1, static_cast<size_t>(size)));
    // Zero-filled so that slots not yet allocated are null if FreeBuffers runs after a failure.
    g_ring.buffers = static_cast<char **>(plat_Calloc(static_cast<size_t>(count), sizeof(char *)));
    bool ok = g_ring.spare != nullptr && g_ring.buffers != nullptr;
    for (int16_t i = 0; ok && i < count; ++i) {
        g_ring.buffers[i] = static_cast<char *>(plat_Calloc(1, static_cast<size_t>(size)));
        ok = g_ring.buffers[i] != nullptr;
    }
    if (!ok) FreeBuffers();
    return ok;
}

}  // namespace

void vs_RegisterInstance(void *instance) {
    g_ring.instance = instance;
    // A failure is not reported here; vs_String tries the allocation again.
    if (g_ring.buffers == nullptr) MakeBuffers(kBufferCount, kBufferSize);
}

const char *vs_String(uint16_t id) {
    if (g_ring.buffers == nullptr && !MakeBuffers(kBufferCount, kBufferSize)) return "";

    // The position moves before use: with count 7, calls one to six take buffers 1 to 6, the
    // seventh the spare and the eighth buffer 0; the ninth overwrites the first call's text.
    g_ring.position = static_cast<int16_t>((g_ring.position + 1) % (g_ring.count + 1));
    char *buffer = g_ring.position == g_ring.count ? g_ring.spare : g_ring.buffers[g_ring.position];
    size_t size = static_cast<size_t>(g_ring.size);

    if (g_ring.instance == nullptr) {
        snprintf(buffer, size, "%s",
                 "<Error: vs_RegisterInstance() not called before string retrieval>");
    } else if (g_ring.showNumbers) {
        snprintf(buffer, size, "<%ld>", static_cast<long>(id));
    } else if (plat_LoadString(g_ring.instance, id, buffer, g_ring.size) == 0) {
        snprintf(buffer, size, "vs_String(): %s: wStringID=%ld", "Missing String Resource",
                 static_cast<long>(id));
    }
    return buffer;
}

void vs_ReleaseStrings() {
    // Pointers that vs_String handed out dangle after this. A later vs_String makes new buffers
    // but returns the error text until an instance is registered again.
    FreeBuffers();
    g_ring.instance = nullptr;
}
