#include "engine/backend/sdl/SdlImageCodec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/Log.h"
#include "engine/render/ImageSize.h"

namespace engine {
namespace {

// An SDL_RWops that appends to a vector.
struct VectorWriter {
    static size_t Write(SDL_RWops* ctx, const void* p, size_t size, size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        auto* b = static_cast<const uint8_t*>(p);
        v->insert(v->end(), b, b + size * n);
        // SDL counts objects here, not bytes: size 4 and n 10 append 40 bytes and return 10.
        return n;
    }
    static Sint64 Size(SDL_RWops* ctx) { return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size()); }
    // Nothing moves, whatever offset is asked for: the stream can only append, so its position is
    // its end.
    static Sint64 Seek(SDL_RWops* ctx, Sint64, int) { return Size(ctx); }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Frees the stream alone; the vector belongs to the caller.
    static int Close(SDL_RWops* ctx) {
        SDL_FreeRW(ctx);
        return 0;
    }
};

SDL_RWops* WriterFor(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = VectorWriter::Size;
    rw->seek = VectorWriter::Seek;
    rw->read = VectorWriter::Read;
    rw->write = VectorWriter::Write;
    rw->close = VectorWriter::Close;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps a bare pointer, so `out` must outlive it.
    rw->hidden.unknown.data1 = &out;
    return rw;
}

// A surface of the picture with rows top-down (file order).
SDL_Surface* SurfaceOf(int w, int h, const std::vector<uint8_t>& rgba, bool dropAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be wider than w * 4. With h = 3, surface
    // row 0 takes source row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    &rgba[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4);
    if (!dropAlpha) return s;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    // The RGBA surface is done with whether or not the conversion worked; a failed one returns
    // null to the caller.
    SDL_FreeSurface(s);
    return rgb;
}

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

}  // namespace

void SdlImageCodec::InitLibrary() {
    std::lock_guard<std::mutex> hold(Lock());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

namespace {

// The decoder of the format the size was read for, and no other: a file
// detected as one format by its first bytes but as another by the library's
// own guess (a text that is also a drawing, say) must not reach a decoder
// whose sizes were never looked at.
SDL_Surface* Load(ImageFormat format, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> hold(Lock());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    switch (format) {
    case ImageFormat::Png: s = IMG_LoadPNG_RW(rw); break;
    case ImageFormat::Jpeg: s = IMG_LoadJPG_RW(rw); break;
    default: break;  // not decoded (see ImageSize.h)
    }
    SDL_RWclose(rw);
    return s;
}

// Rows bottom-up, like textures. The decoders' usual formats (RGB from
// JPEG and opaque PNG, RGBA from PNG with alpha) are copied straight in:
// a converted copy first would cost another picture's worth of memory.
bool CopyOut(SDL_Surface* c, DecodedImage& out) {
    out.width = c->w;
    out.height = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    const size_t w = static_cast<size_t>(c->w);
    for (int y = 0; y < c->h; ++y) {
        const uint8_t* from = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
        uint8_t* to = &out.rgba[static_cast<size_t>(c->h - 1 - y) * w * 4];
        if (c->format->format == SDL_PIXELFORMAT_RGBA32) {
            std::memcpy(to, from, w * 4);
            continue;
        }
        for (size_t x = 0; x < w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    return true;
}

}  // namespace

bool SdlImageCodec::Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    out = {};
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    // The decoder allocates whatever the headers claim: look at them first.
    if (!MayDecode(bytes)) return false;
    SDL_Surface* s = Load(FormatOf(bytes), bytes);
    if (!s) return false;  // undecodable, or memory ran out inside the library
    const Uint32 format = s->format->format;
    SDL_Surface* c = format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (c != s) SDL_FreeSurface(s);
    if (!c) return false;
    // Memory running out for the copy is a picture refused, not the end
    // of the app.
    bool copied = false;
    try {
        copied = CopyOut(c, out);
    } catch (const std::bad_alloc&) {
        out = {};
    }
    SDL_FreeSurface(c);
    return copied;
}

std::vector<uint8_t> SdlImageCodec::EncodeJPG(int w, int h, const std::vector<uint8_t>& rgba, int quality) {
    std::vector<uint8_t> out;
    // SurfaceOf reads w * h * 4 bytes unchecked, so a shorter vector is refused here: 2 x 2 needs
    // 16 bytes. Surplus bytes are ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return out;
    SDL_Surface* s = SurfaceOf(w, h, rgba, true);
    if (!s) return out;
    std::lock_guard<std::mutex> hold(Lock());
    if (IMG_SaveJPG_RW(s, WriterFor(out), 1, quality) != 0) {
        Log::Warning(std::string("JPEG encoding failed: ") + IMG_GetError());
        // A failed encoder may have appended part of a file; an empty result is how the caller
        // learns of the failure.
        out.clear();
    }
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint8_t> SdlImageCodec::EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return out;
    // Unlike the JPEG path, alpha is kept, as PNG can store it.
    SDL_Surface* s = SurfaceOf(w, h, rgba, false);
    if (!s) return out;
    std::lock_guard<std::mutex> hold(Lock());
    if (IMG_SavePNG_RW(s, WriterFor(out), 1) != 0) {
        Log::Warning(std::string("PNG encoding failed: ") + IMG_GetError());
        out.clear();
    }
    SDL_FreeSurface(s);
    return out;
}

void SdlImageCodec::ThreadEnds() { SDL_TLSCleanup(); }

}  // namespace engine
