// Texts with characters their own font lacks: drawn whole in the fallback
// face (the bundled Chinese one), with the line height of the Latin faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

std::string Fonts() { return std::string(std::getenv("KAVRIN_SOURCE_DIR")) + "/assets/resources/Fonts/"; }

class TextFallbackTest : public ::testing::Test {
protected:
    void TearDown() override { Font::SetFallback(nullptr); }

    TextRequest Request(const std::string& text, int size = 40) const {
        TextRequest r;
        r.fontFile = latin;
        r.pixelSize = size;
        r.text = text;
        return r;
    }
    std::vector<uint8_t> Pixels(const std::string& text) {
        TextPicture* p = raster.Get(Request(text), 1);
        return p ? p->rgba : std::vector<uint8_t>{};
    }

    const std::string latin = Fonts() + "DejaVuSans.ttf";
    const std::string chinese = Fonts() + "NotoSansCJK-Subset.otf";
    TextRasterizer raster;
};

TEST_F(TextFallbackTest, WithoutAFallbackChineseIsDrawnAsBoxes) {
    // The fault the fallback mends: every missing character is the same box.
    EXPECT_EQ(raster.FaceFor(Request("\xe4\xbd\xa0")), latin);
    EXPECT_EQ(Pixels("\xe4\xbd\xa0"), Pixels("\xe5\xa5\xbd")) << "two different characters, one picture";
}

TEST_F(TextFallbackTest, TextsTheirFontLacksAreDrawnWholeInTheFallback) {
    Font::SetFallback(Font::FromFile(chinese));
    struct Case { std::string text; bool fallback; };
    const Case cases[] = {
        {"Hello 0342", false},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", true},                       // 你好
        {"Code 0342: \xe5\xaf\x86\xe7\xa0\x81", true},            // one Chinese word in a Latin line
        {"\xd0\x9a\xd0\xbe\xd0\xb4", false},                      // Russian: the Latin face has it
        {"line\nbreak", false},
        {"\xf0\x9f\x82\xa1", false},                              // a playing card: neither face has it
        {"\xe4\xbd", false},                                      // cut UTF-8: no crash, no switch
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(raster.FaceFor(Request(c.text)), c.fallback ? chinese : latin) << c.text;

    EXPECT_NE(Pixels("\xe4\xbd\xa0"), Pixels("\xe5\xa5\xbd")) << "real glyphs, not boxes";
    // Ideographs are one em wide; the line keeps the Latin face's height, so
    // boxes sized for Latin lines hold Chinese ones.
    Vector2 two = raster.Measure(Request("\xe4\xbd\xa0\xe5\xa5\xbd"));
    Vector2 latinLine = raster.Measure(Request("Ag"));
    EXPECT_NEAR(two.x, 80, 4);
    EXPECT_NEAR(two.y, latinLine.y, 1);

    Font::SetFallback(nullptr);
    EXPECT_EQ(raster.FaceFor(Request("\xe4\xbd\xa0")), latin) << "leaving Chinese drops the fallback";
}

TEST_F(TextFallbackTest, ClosingMarksNeverStartALineNorOpeningOnesEndIt) {
    Font::SetFallback(Font::FromFile(chinese));
    const std::string stop = "\xe3\x80\x82", open = "\xe2\x80\x9c", close = "\xe2\x80\x9d";  // 。 “ ”
    const std::string ni = "\xe4\xbd\xa0", hao = "\xe5\xa5\xbd";                                 // 你 好
    const std::string cases[] = {
        ni + hao + ni + hao + ni + hao + stop,          // the full stop would open a line alone
        ni + hao + open + ni + hao + close,             // the opening quote would close a line
        ni + hao + ni + open + hao + ni + hao + close,  // both, on different lines
    };
    for (const std::string& text : cases) {
        TextRequest r = Request(text);
        r.wrapWidth = 130;  // three ideographs at 40 px
        const auto lines = raster.Lines(r);
        ASSERT_GE(lines.size(), 2u) << text;
        std::string joined;
        for (const std::string& l : lines) {
            ASSERT_FALSE(l.empty()) << text;
            EXPECT_NE(l.rfind(stop, 0), 0u) << "a line starts with the full stop: " << l;
            EXPECT_NE(l.rfind(close, 0), 0u) << "a line starts with a closing quote: " << l;
            EXPECT_FALSE(l.size() >= open.size() && l.compare(l.size() - open.size(), open.size(), open) == 0)
                << "a line ends with an opening quote: " << l;
            joined += l;
        }
        EXPECT_EQ(joined, text) << "nothing lost or repeated";
    }
}

TEST_F(TextFallbackTest, WrappedChineseBreaksBetweenCharacters) {
    Font::SetFallback(Font::FromFile(chinese));
    TextRequest r = Request("\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd");  // six ideographs, no space
    r.wrapWidth = 130;  // three fit on a line at 40 px
    Vector2 wrapped = raster.Measure(r);
    Vector2 one = raster.Measure(Request("A"));
    EXPECT_LE(wrapped.x, 130);
    EXPECT_GT(wrapped.y, 1.5f * one.y) << "two lines";
}

}  // namespace
