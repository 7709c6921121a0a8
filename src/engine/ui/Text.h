#pragma once
// A UTF-8 text block: font, size, alignment, wrapping, colour. "\n" breaks
// lines. The desktop backend caches the rasterised text by its content, so
// setting the same text every frame costs nothing.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    // Words: nearly white, or nearly black when drawn dark; on a colour the
    // look keeps (`backdrop`, when its alpha is not 0) whichever of the two
    // stands out more from it.
    Color LookColor() const override;
    Color backdrop{0, 0, 0, 0};
    std::string text;
    std::shared_ptr<Font> font;   // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();
    // Sets the text (same as assigning `text`).
    void SetText(const std::string& s) { text = s; }

    const Font& fontOrDefault() const;
    bool wordWrap() const { return horizontalOverflow == HorizontalWrapMode::Wrap; }
    // Size the text needs (unwrapped width; height wrapped at the rect width).
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size actually drawn (best fit shrinks within the rectangle).
    int EffectiveFontSize() const;

private:
    // The last best fit, kept while nothing it depends on changes (it is
    // asked every frame, and measuring every word at every size costs).
    struct Fit {
        std::string text;
        const Font* font = nullptr;
        float w = -1, h = -1, scale = -1, spacing = 0;
        int lo = 0, hi = 0, result = 0;
        unsigned generation = 0;
        bool wrap = true;
    };
    mutable Fit _fit;
};

}  // namespace engine
