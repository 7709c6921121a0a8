#pragma once
// Pictures through SDL2_image: PNG/JPEG decoding with pixels, JPEG at a
// quality and PNG encoding.
#include "engine/render/GraphicsDevice.h"

namespace engine {

class SdlImageCodec : public ImageCodec {
public:
    bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) override;
    std::vector<uint8_t> EncodeJPG(int w, int h, const std::vector<uint8_t>& rgba, int quality) override;
    std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) override;
};

}  // namespace engine
