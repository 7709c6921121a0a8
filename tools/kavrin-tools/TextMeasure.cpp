/*
 * Hands the engine's Font a measurer and a line breaker that both ask one shared rasterizer, each
 * packing its arguments into a TextRequest.
 */
#include "TextMeasure.h"

#include <memory>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/ui/Font.h"

namespace kavrin::tools {

void UseRealTextMeasure() {
    // The static makes repeated calls reuse the first rasterizer, and the pointer copies in both
    // lambdas share its ownership.
    static auto rasterizer = std::make_shared<engine::TextRasterizer>();
    engine::Font::SetMeasurer([r = rasterizer](const engine::Font& f, const std::string& text, int size, float wrap, float spacing) {
        engine::TextRequest q;
        q.fontFile = f.filePath;
        q.pixelSize = size;
        q.wrapWidth = wrap;
        q.lineSpacing = spacing;
        q.text = text;
        return r->Measure(q);
    });
    engine::Font::SetLineBreaker([r = rasterizer](const engine::Font& f, const std::string& text, int size, float wrap) {
        engine::TextRequest q;
        q.fontFile = f.filePath;
        q.pixelSize = size;
        q.wrapWidth = wrap;
        q.text = text;
        return r->Lines(q);
    });
}

}  // namespace kavrin::tools
