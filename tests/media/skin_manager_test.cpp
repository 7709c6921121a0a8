// The skin manager alone: which textures a skin replaces, what a missing or
// broken picture and a hostile skin name leave, and the built-in look coming
// back when the manager ends.
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "media/SkinManager.h"
#include "media_fixture.h"
#include "scenes/Builder.h"

namespace mediatest {
namespace {

using Size = std::array<int, 2>;
constexpr Size kBuiltIn{0, 0};  // "the texture kept its built-in picture"

class SkinTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        Picture("Skins/Full/GameBackground.png", 30, 50);
        Picture("Skins/Full/Keypad.png", 20, 25);
        Picture("Skins/Full/CardFrame.png", 9, 13);
        Picture("Skins/Part/GameBackground.png", 31, 51);
        Picture("Skins/Part/Keypad.png", 21, 26);
        Write("Skins/Broken/GameBackground.png", "not a picture");
        // A small file that claims 20000 x 20000 pixels (1.6 GB decoded).
        Write("Skins/Huge/GameBackground.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29) +
                                                   std::string(2048, 'x'));
        Picture("Skins/Huge/Keypad.png", 23, 28);
        Picture("Skins/Broken/Keypad.png", 22, 27);
        Picture("Skins/Broken/CardFrame.png", 10, 14);
        // Bait for names that try to leave the skins folder.
        Picture("GameBackground.png", 40, 40);
        Picture("Outside/Keypad.png", 41, 41);

        root = engine::GameObject::Create("Screen");
        skins = root->AddComponent<kavrin::SkinManager>();
        for (const char* name : {"GameBackground", "Keypad", "CardFrame"}) skins->AddElement(name);
        ASSERT_EQ(skins->elements.size(), 3u);
        for (size_t i = 0; i < 3; ++i) builtIn[i] = Dims(i);
    }

    Size Dims(size_t i) const { return {skins->elements[i].texture->width(), skins->elements[i].texture->height()}; }

    engine::GameObject* root = nullptr;
    kavrin::SkinManager* skins = nullptr;
    std::array<Size, 3> builtIn{};
};

TEST_F(SkinTest, ReplacesEachTextureItsFolderHasAndLogsWhatItCannotUse) {
    struct Case {
        const char* skin;
        std::array<Size, 3> expected;  // background, keypad, card frame
        int lines;                     // log lines written
        const char* logged;            // a fragment every one of them holds
    };
    const Case cases[] = {
        {"Tuto", {kBuiltIn, kBuiltIn, kBuiltIn}, 0, ""},
        {"", {kBuiltIn, kBuiltIn, kBuiltIn}, 0, ""},
        {"Full", {Size{30, 50}, Size{20, 25}, Size{9, 13}}, 0, ""},
        {"Part", {Size{31, 51}, Size{21, 26}, kBuiltIn}, 1, "Skins/Part/CardFrame.png"},
        {"Broken", {kBuiltIn, Size{22, 27}, Size{10, 14}}, 1, "Skins/Broken/GameBackground.png"},
        // The refusal and the skin's own line both name the file.
        {"Huge", {kBuiltIn, Size{23, 28}, kBuiltIn}, 3, "Skins/Huge/"},
        {"Nowhere", {kBuiltIn, kBuiltIn, kBuiltIn}, 3, "Skins/Nowhere/"},
        {"..", {kBuiltIn, kBuiltIn, kBuiltIn}, 1, "not a folder name"},
        {"../Outside", {kBuiltIn, kBuiltIn, kBuiltIn}, 1, "not a folder name"},
        {"Full/../..", {kBuiltIn, kBuiltIn, kBuiltIn}, 1, "not a folder name"},
        {"/tmp", {kBuiltIn, kBuiltIn, kBuiltIn}, 1, "not a folder name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("skin '") + c.skin + "'");
        engine::LogCapture log;
        skins->LoadSkin(c.skin);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Dims(i), c.expected[i] == kBuiltIn ? builtIn[i] : c.expected[i]) << "element " << i;
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.lines);
        EXPECT_EQ(log.Count(c.logged), c.lines);
        // Back to the built-in look for the next case.
        skins->OnDestroy();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Dims(i), builtIn[i]) << "element " << i << " not restored";
    }
}

TEST_F(SkinTest, WholePictureSpritesFollowTheSkinAndComeBackWhenTheManagerEnds) {
    auto texture = skins->elements[1].texture;  // the keypad plate
    engine::Image* plate = kavrin::scenes::MakeImage(root, "Plate", engine::Sprite::FromTexture(texture));
    plate->sprite->border = {60, 60, 60, 60};
    // A sprite cut from part of the picture is the author's choice: left alone.
    engine::Image* part = kavrin::scenes::MakeImage(root, "Part", engine::Sprite::Create(texture, {0, 0, 10, 10}));
    std::shared_ptr<engine::Sprite> plateSprite = plate->sprite, partSprite = part->sprite;
    const Size original = builtIn[1];

    skins->LoadSkin("Full");
    EXPECT_EQ(texture->width(), 20);
    EXPECT_EQ(plateSprite->rect.width, 20);
    EXPECT_EQ(plateSprite->rect.height, 25);
    EXPECT_NEAR(plateSprite->border.x, 60.0f * 20 / original[0], 1e-3);
    EXPECT_NEAR(plateSprite->border.w, 60.0f * 25 / original[1], 1e-3);
    EXPECT_EQ(partSprite->rect.width, 10);

    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(texture->width(), original[0]);
    EXPECT_EQ(texture->height(), original[1]);
    EXPECT_EQ(plateSprite->rect.width, original[0]);
    EXPECT_NEAR(plateSprite->border.x, 60, 1e-3);
    // The next screen asking for the built-in picture gets it, not the skin.
    auto again = engine::Texture2D::Load("Skin/Keypad");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), original[0]);
}

}  // namespace
}  // namespace mediatest
