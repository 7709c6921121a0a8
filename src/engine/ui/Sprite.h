#pragma once
// A picture (or part of one) for images and sprite renderers. Loaded by
// resource path without extension ("Flags/English" -> Flags/English.png).
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                  // pixels in the texture
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    float pixelsPerUnit = 100;
    Vector4 border{0, 0, 0, 0}; // left, bottom, right, top (sliced images)

    // png/jpg/jpeg under the resources folder; missing or broken: null and one log line.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> tex, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture as a sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> tex);

    Vector2 size() const { return {rect.width, rect.height}; }
};

}  // namespace engine
