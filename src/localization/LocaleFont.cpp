#include "localization/LocaleFont.h"

#include "engine/ui/Font.h"

namespace Nolvarine {

namespace {
// Cut down to the characters of the Chinese tables by scripts/subset-cjk-font.py;
// it draws simplified and traditional characters alike.
constexpr const char* kChineseFace = "Fonts/NotoSansCJK-Subset";
}  // namespace

std::string LocaleFont::FallbackFor(const std::string& locale) {
    if (locale == "Chinese" || locale == "ChineseT") return kChineseFace;
    return {};
}

void LocaleFont::Apply(const std::string& locale) {
    const std::string path = FallbackFor(locale);
    if (path.empty()) {
        engine::Font::SetFallback(nullptr);
        return;
    }
    std::shared_ptr<engine::Font> current = engine::Font::Fallback();
    if (current && current->name == path) return;
    engine::Font::SetFallback(engine::Font::Load(path));
}

}  // namespace Nolvarine
