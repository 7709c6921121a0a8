#pragma once
// Text placed in the world (drawn by cameras): characterSize world units per
// 10 font pixels.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace engine {

class Font;

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 0;            // 0: 13
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color{1, 1, 1, 1};
};

}  // namespace engine
