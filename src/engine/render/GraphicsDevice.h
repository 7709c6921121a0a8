#pragma once
// The renderer behind cameras and read-back. The desktop backend installs a
// GL device; without one, cameras draw nothing and read-back is transparent.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RenderTexture;
class Texture;

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual void RenderCamera(Camera& cam) = 0;
    // RGBA rows bottom-up of a rectangle of `src` (null: the screen's last frame).
    virtual bool ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;
    virtual void ForgetTexture(const Texture& /*t*/) {}

    static GraphicsDevice* current();  // null on the headless backend
    static void SetCurrent(GraphicsDevice* d);
};

// Picture decoding and encoding. The desktop backend installs real codecs;
// the built-in one reads PNG/JPEG sizes (no pixels) and encodes baseline JPEG.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom-up; empty when only the size is known
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) = 0;
    virtual std::vector<uint8_t> EncodeJPG(int w, int h, const std::vector<uint8_t>& rgbaBottomUp, int quality) = 0;
    virtual std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgbaBottomUp) = 0;
    // Called on a thread of our own that used the codec, just before it
    // ends: a codec whose library keeps per-thread state frees it here.
    virtual void ThreadEnds() {}

    static ImageCodec& current();
    static void SetCurrent(std::unique_ptr<ImageCodec> c);  // null: the built-in one
};

}  // namespace engine
