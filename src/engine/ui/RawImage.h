#pragma once
// A texture drawn with a uv rectangle; uvs outside 0..1 repeat when the
// texture's wrap mode is Repeat.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    Color LookColor() const override;  // a picture stays as drawn
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
};

}  // namespace engine
