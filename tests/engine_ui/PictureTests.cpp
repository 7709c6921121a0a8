// Pictures load by path; rendered images encode to files even without a window.
#include "UIFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace uitest {

TEST_F(UITest, EncodedPicturesAreWellFormedAndKeepTheirSize) {
    Texture2D tex(37, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) tex.SetPixel(x, y, {x / 37.0f, y / 21.0f, 0.5f, 1});
    auto jpg = tex.EncodeToJPG(75);
    ASSERT_GT(jpg.size(), 100u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    EXPECT_EQ(jpg[jpg.size() - 2], 0xFF);
    EXPECT_EQ(jpg.back(), 0xD9);
    // Loading our own output finds its size (the built-in codec reads headers).
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(jpg));
    EXPECT_EQ(back.width(), 37);
    EXPECT_EQ(back.height(), 21);
    auto png = tex.EncodeToPNG();
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 37);
    // Garbage is refused and leaves the texture as it was.
    EXPECT_FALSE(back.LoadImage({1, 2, 3, 4, 5}));
    EXPECT_EQ(back.width(), 37);
    // ReadPixels without a renderer gives transparent pixels, not garbage.
    Texture2D shot(4, 4);
    shot.SetPixel(1, 1, Colors::red);
    shot.ReadPixels({0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(shot.GetPixel(1, 1), Colors::clear);
}

TEST_F(UITest, MissingPicturesLogAndGiveNull) {
    LogCapture log;
    EXPECT_FALSE(Sprite::Load("Flags/DoesNotExist"));
    EXPECT_TRUE(log.Contains("Flags/DoesNotExist"));
    Material m("UI/Grayscale");
    EXPECT_FALSE(m.HasProperty("_GrayscaleAmount"));
    m.SetFloat("_GrayscaleAmount", 1);
    Material copy(m);
    copy.SetFloat("_GrayscaleAmount", 0);
    EXPECT_EQ(m.GetFloat("_GrayscaleAmount"), 1);
    EXPECT_EQ(m.GetColor("_Color"), Colors::white);
}

}  // namespace uitest
