#pragma once
// The face that draws what the Latin fonts cannot: Chinese texts need a face
// with their characters, and the bundled one is loaded only while a Chinese
// locale is current (no other table holds a Chinese character).
#include <string>

namespace Nolvarine {

class LocaleFont {
public:
    // The resource path of the fallback face of a locale; empty for none.
    static std::string FallbackFor(const std::string& locale);
    // Makes that face the text fallback (engine::Font::SetFallback), or drops
    // it. A missing face is logged once by the font loader; texts then show
    // boxes, nothing worse.
    static void Apply(const std::string& locale);
};

}  // namespace Nolvarine
