#pragma once
// Pictures through SDL2_image: PNG/JPEG decoding with pixels, JPEG at a
// quality and PNG encoding.
#include "engine/render/GraphicsDevice.h"

namespace engine {

// Safe to use from a second thread beside the main one: every call into
// SDL2_image is made under one lock (its loaders set its global init flags).
class SdlImageCodec : public ImageCodec {
public:
    // SDL2_image's start-up, under the same lock.
    static void InitLibrary();

    bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) override;
    std::vector<uint8_t> EncodeJPG(int w, int h, const std::vector<uint8_t>& rgba, int quality) override;
    std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) override;
    // A failed decode leaves SDL's error text in the thread's own storage,
    // which SDL frees by itself only for threads it started.
    void ThreadEnds() override;
};

}  // namespace engine
