#pragma once
// A font resource: a TrueType file found by resource path ("Fonts/DejaVuSans").
// The desktop backend rasterises it; the headless backend measures with an
// average glyph width.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font {
public:
    std::string name;      // resource path or file stem
    std::string filePath;  // the .ttf/.otf file

    // Finds "<resources>/<path>.ttf|.otf". Missing: null and one log line.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The bundled default (Fonts/DejaVuSans, else the system copy); never null.
    static std::shared_ptr<Font> Default();
    // An explicit file (absolute path).
    static std::shared_ptr<Font> FromFile(const std::string& file);

    // A second face for texts with characters that their own font does not
    // draw (Chinese in a Latin face): the renderer draws such a text in it
    // whole, so that one line keeps one set of metrics. Null: none.
    static void SetFallback(std::shared_ptr<Font> f);
    static std::shared_ptr<Font> Fallback();

    // Text measurement used by preferred sizes and layout. The desktop
    // backend installs a real one; the default uses 0.55 em per glyph.
    // Returns the size of `text` at `fontSize` wrapped at `wrapWidth` (<=0: no wrap).
    using Measurer = std::function<Vector2(const Font&, const std::string& text, int fontSize, float wrapWidth, float lineSpacing)>;
    static void SetMeasurer(Measurer m);
    Vector2 Measure(const std::string& text, int fontSize, float wrapWidth, float lineSpacing = 1) const;

    // The lines a text is drawn on at `fontSize` wrapped at `wrapWidth`, as
    // the renderer breaks them (the default estimates, like the measurer).
    using LineBreaker = std::function<std::vector<std::string>(const Font&, const std::string& text, int fontSize, float wrapWidth)>;
    static void SetLineBreaker(LineBreaker b);
    // Changes whenever the measurer or the line breaker is replaced (caches key on it).
    static unsigned Generation();
    std::vector<std::string> Lines(const std::string& text, int fontSize, float wrapWidth) const;

    // The widest word of `text` that must not be broken (letters between
    // spaces; Chinese, Japanese and Korean runs may break anywhere), at `fontSize`.
    float WidestWord(const std::string& text, int fontSize) const;
    // Whether a code point belongs to a script written without spaces.
    static bool IsWide(uint32_t codePoint);
};

}  // namespace engine
