#pragma once
// A picture with its pixels on the CPU. Loaded by resource path, from bytes
// (content covers read through the file loader), or made empty to read a
// rendered image back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height);  // transparent black

    // png/jpg/jpeg under the resources folder; missing or broken: null and one log line.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    // Replaces size and pixels from PNG/JPEG bytes; false (pixels unchanged)
    // when undecodable, or when the header claims more pixels than the limit
    // of ImageSize.h (one log line naming `source`).
    bool LoadImage(const std::vector<uint8_t>& bytes, const std::string& source = {});
    static std::shared_ptr<Texture2D> FromFile(const std::string& file);

    Color GetPixel(int x, int y) const;   // x, y from the bottom-left; clamped
    void SetPixel(int x, int y, Color c);
    void Resize(int width, int height);   // clears the pixels
    void Apply() { Touch(); }
    std::vector<uint8_t>& pixels() { return _pixels; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // False for a texture whose pixels the codec could not provide (the
    // headless codec reads sizes only): it draws white.
    bool hasPixels() const { return !_pixels.empty(); }

    // Copies a rectangle of the active render target (RenderTexture::active,
    // or the screen when null) to (destX, destY). Headless: transparent.
    void ReadPixels(Rect source, int destX, int destY);
    // JPEG/PNG file bytes; empty when encoding failed.
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    std::vector<uint8_t> EncodeToPNG() const;

private:
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
