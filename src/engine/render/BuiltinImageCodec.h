#pragma once
// The codec used without the desktop backend: it reads the size of PNG and
// JPEG files (no pixels) and writes baseline JPEG (fixed-length Huffman
// codes, 4:4:4) and uncompressed PNG, so pictures can be saved anywhere.
#include "engine/render/GraphicsDevice.h"

namespace engine {

class BuiltinImageCodec : public ImageCodec {
public:
    bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) override;
    std::vector<uint8_t> EncodeJPG(int w, int h, const std::vector<uint8_t>& rgba, int quality) override;
    std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) override;
};

}  // namespace engine
