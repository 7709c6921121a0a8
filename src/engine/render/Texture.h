#pragma once
// Base of textures. Pixels (when kept on the CPU) are RGBA bytes with the
// first row at the bottom, like GL and like ReadPixels rectangles.
#include <cstdint>
#include <string>

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t uid() const { return _uid; }
    // Bumped whenever the pixels change (the GPU copy is refreshed then).
    uint64_t version() const { return _version; }
    void Touch() { ++_version; }

protected:
    int _width = 0;
    int _height = 0;
    uint64_t _version = 1;
private:
    uint32_t _uid;
};

}  // namespace engine
