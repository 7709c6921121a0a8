/*
 * Decodes a list of pictures on one worker thread and hands each result to the caller that brings
 * the same file bytes. Start launches the worker, Take joins it and searches by content, and Stop
 * joins it and frees the rest. The shared list has no lock; the join before each access keeps the
 * threads apart. In the browser build the list stays empty, so Take returns false.
 */
#include "engine/render/DecodeAhead.h"

#include <algorithm>
#include <exception>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

#include "engine/render/ImageSize.h"

namespace engine::DecodeAhead {
namespace {

struct Picture {
    std::vector<uint8_t> bytes;
    DecodedImage image;
};

struct State {
#if !defined(__EMSCRIPTEN__)
    std::thread worker;
#endif
    std::vector<Picture> pictures;  // the worker's until it is joined
#if !defined(__EMSCRIPTEN__)
    // Destroying a joinable std::thread ends the program, so the worker is joined here, while the
    // list it writes to still exists.
    ~State() {
        if (worker.joinable()) worker.join();
    }
#endif
};

State& state() {
    static State s;
    return s;
}

void Join() {
#if !defined(__EMSCRIPTEN__)
    if (state().worker.joinable()) state().worker.join();
#endif
}

[[maybe_unused]] void Work(const std::vector<std::string>& files, ImageCodec& codec, std::vector<Picture>& out) {
    for (const std::string& file : files) {
        Picture p;
        p.bytes = ReadPictureFile(file).value_or(std::vector<uint8_t>{});
        // Only what a texture would keep undecoded is worth decoding ahead;
        // anything else is decoded (or refused, with its message) at load.
        if (!LooksWholePngOrJpeg(p.bytes)) continue;
        // A codec may succeed with the size alone; such a result has no pixels to hand out.
        if (!codec.Decode(p.bytes, p.image) || p.image.rgba.empty()) continue;
        out.push_back(std::move(p));
    }
}

}  // namespace

void Start(std::vector<std::string> files, std::unique_ptr<ImageCodec> codec) {
    // Assigning over a joinable thread would also end the program, so the old worker must be
    // joined first.
    Stop();
#if !defined(__EMSCRIPTEN__)
    if (!codec || files.empty()) return;
    std::vector<Picture>* out = &state().pictures;
    state().worker = std::thread([files = std::move(files), codec = std::move(codec), out] {
        // Whatever goes wrong here only costs the head start.
        try {
            Work(files, *codec, *out);
        } catch (const std::exception&) {
            out->clear();
        }
        codec->ThreadEnds();
    });
#else
    (void)files;
    (void)codec;
#endif
}

bool Take(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    Join();
    auto& pictures = state().pictures;
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.bytes == bytes; });
    if (it == pictures.end()) return false;
    out = std::move(it->image);
    pictures.erase(it);
    return true;
}

void Stop() {
    Join();
    state().pictures.clear();
    state().pictures.shrink_to_fit();
}

}  // namespace engine::DecodeAhead
