#pragma once
// A sprite in the world: its size is the sprite's pixels / pixelsPerUnit.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
