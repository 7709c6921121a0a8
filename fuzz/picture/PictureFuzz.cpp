// Arbitrary bytes as a picture file, through the size reader and, when it
// lets them through, the real decoder. The reader must never crash or loop,
// must never let a picture above the limit through, and must read the size
// the decoder allocates: a decoder asking for more than the reader said
// (beyond its small bookkeeping) means the two read the file differently.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageSize.h"

namespace {

size_t g_largest = 0;
size_t g_allowed = 0;
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;

// SDL's allocations are noted; one beyond what the reader allows is refused
// (so a discrepancy is found without taking the memory).
bool Note(size_t n) {
    if (n > g_largest) g_largest = n;
    return n <= g_allowed;
}
void* Malloc(size_t n) { return Note(n) ? g_malloc(n) : nullptr; }
void* Calloc(size_t k, size_t n) { return Note(k * n) ? g_calloc(k, n) : nullptr; }
void* Realloc(void* p, size_t n) { return Note(n) ? g_realloc(p, n) : nullptr; }

void Check(bool holds) {
    if (!holds) std::abort();
}

// Decoding is tried for pictures up to this many pixels: enough for every
// format's structure, small enough to keep each run quick.
constexpr int64_t kDecodeAtMost = 512 * 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, g_free);
        g_allowed = ~size_t(0);
        return true;
    }();
    (void)ready;
    const std::vector<uint8_t> bytes(data, data + size);
    const auto size2 = engine::ReadImageSize(bytes);
    const bool may = engine::MayDecode(bytes);
    const std::string problem = engine::ImageSizeProblem(bytes, "fuzz.png");
    (void)engine::LooksWholePngOrJpeg(bytes);
    Check(!may || (size2 && engine::WithinImageLimit(*size2) && problem.empty()));
    Check(!size2 || engine::FormatOf(bytes) != engine::ImageFormat::Unknown);
    if (!may || size2->width * size2->height > kDecodeAtMost) return 0;

    // The decoder's largest request: the picture at 4 bytes a pixel (the
    // converted copy), plus room for rows and tables.
    g_largest = 0;
    g_allowed = static_cast<size_t>(size2->width * size2->height * 4) + (1u << 20);
    engine::SdlImageCodec codec;
    engine::DecodedImage out;
    const bool decoded = codec.Decode(bytes, out);
    Check(g_largest <= g_allowed);
    // The reader gives the largest picture by pixels (a GIF's frames may be
    // wider or taller one by one, each within the limit).
    if (decoded)
        Check(engine::WithinImageLimit({out.width, out.height}) &&
              int64_t(out.width) * out.height <= size2->width * size2->height);
    g_allowed = ~size_t(0);
    return 0;
}
