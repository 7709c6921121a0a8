#pragma once
// A picture with its pixels on the CPU. Loaded by resource path, from bytes
// (content covers read through the file loader), or made empty to read a
// rendered image back.
#include <functional>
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
    // A whole PNG or JPEG file is not decoded here: its size comes from the
    // header and its pixels are decoded when first needed (drawn, read or
    // changed), so pictures that are loaded but never shown cost their file
    // bytes only. Should that decoding fail (a file damaged inside), one log
    // line names `source`, the picture draws nothing, and what was given to
    // OnUndecodable runs; the same bytes loaded again under that name are
    // then refused at once.
    bool LoadImage(const std::vector<uint8_t>& bytes, const std::string& source = {});
    bool LoadImage(std::vector<uint8_t>&& bytes, const std::string& source = {});  // keeps them without a copy
    static std::shared_ptr<Texture2D> FromFile(const std::string& file);

    Color GetPixel(int x, int y) const;   // x, y from the bottom-left; clamped
    void SetPixel(int x, int y, Color c);
    void Resize(int width, int height);   // clears the pixels
    void Apply() { Touch(); }
    // Writing through pixels() makes them this texture's own: the file bytes
    // are forgotten and the pixels stay on the CPU from then on.
    std::vector<uint8_t>& pixels();
    const std::vector<uint8_t>& pixels() const;
    // False for a texture whose pixels the codec could not provide (the
    // headless codec reads sizes only): it draws white. Asked of a picture
    // not decoded yet, it decodes it to know.
    bool hasPixels() const;
    // Loaded from file bytes and not decoded yet.
    bool decodePending() const { return _pending; }
    // Its file bytes failed to decode when the pixels were first needed.
    bool undecodable() const { return _undecodable; }
    // What the owner of a picture does when the picture cannot be loaded
    // at all (another picture, none), for when this one turns out not to
    // decode after all: `fallback` then runs once, at the start of the next
    // frame (the failure is found while a frame is drawn). Runs at the next
    // frame already when the picture is known not to decode.
    void OnUndecodable(std::function<void()> fallback);

    // A picture decoded from file bytes needs its pixels on the CPU only to
    // be uploaded: once the GPU holds them, the renderer drops the CPU copy
    // (a full-window picture is 4 MB) and keeps the far smaller file bytes.
    // Whatever reads the pixels later gets them decoded again, unseen.
    // Does nothing for pixels made or changed in code. True when dropped.
    bool ReleasePixels();
    bool pixelsReleased() const { return _released; }

    // Copies a rectangle of the active render target (RenderTexture::active,
    // or the screen when null) to (destX, destY). Headless: transparent.
    void ReadPixels(Rect source, int destX, int destY);
    // JPEG/PNG file bytes; empty when encoding failed.
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    std::vector<uint8_t> EncodeToPNG() const;

private:
    void EnsurePixels() const;  // decodes the file bytes: the first time, or again after ReleasePixels
    void DecodePending() const;
    void Own();                 // the pixels are about to change: forget the file bytes

    mutable std::vector<uint8_t> _pixels;
    mutable std::vector<uint8_t> _encoded;  // the file bytes the pixels came from, if unchanged
    mutable bool _released = false;
    mutable bool _pending = false;  // _encoded not decoded yet; the size is the header's
    mutable bool _undecodable = false;
    std::string _source;            // the file named when a pending decode fails
    mutable std::function<void()> _onUndecodable;
};

}  // namespace engine
