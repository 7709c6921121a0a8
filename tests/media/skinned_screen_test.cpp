// The game screen wears its adventure's skin: the background, the keypad
// plate and the result card's frame draw the skin's pictures, a picture the
// skin lacks stays built-in, and the next game screen starts built-in again.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/NumberInput.h"
#include "media_fixture.h"

namespace mediatest {
namespace {

// SetUp writes two adventures that differ in skinName, and Open plays one up to the end of its
// start sequence. Child then finds an image by its path and Drawn gives the size of its texture,
// which tells a skin picture from a built-in one.
class SkinnedScreenTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        Write("GameData/Locale/English/locale.json", R"({"language": "English", "localizations": {"ok": "OK"}})");
        for (const char* id : {"Cold", "Plain"})
            Write(std::string("GameData/") + id + "/Locale/English/locale.json",
                  R"({"language": "English", "localizations": {"title": "Skins"}})");
        Write("GameData/Cold/Cold.json", R"({"ID": "Cold", "maxTime": 600, "skinName": "Frost"})");
        Write("GameData/Plain/Plain.json", R"({"ID": "Plain", "maxTime": 600, "skinName": "Tuto"})");
        Picture("Skins/Frost/GameBackground.png", 54, 96);
        Picture("Skins/Frost/Keypad.png", 48, 60);  // no CardFrame.png: the built-in frame stays
    }

    // The two statics choose the adventure and its language, so they are set before the scene
    // loads. The start sequence gets up to 200 frames of 0.05 s, ten seconds of game time. The
    // adventure is returned even if the sequence has not ended by then, so a caller that depends
    // on it must check IsDone.
    kavrin::Adventure* Open(const std::string& id) {
        kavrin::Adventure::AdventureName = id;
        kavrin::Adventure::Language = "English";
        engine::SceneManager::LoadScene("Adventure");
        Step(2);
        kavrin::Adventure* adv = kavrin::Adventure::instance();
        if (!adv) return nullptr;
        for (int i = 0; i < 200 && !adv->startSequence().IsDone(); ++i) Step();
        return adv;
    }

    // Width and height of the texture an image draws.
    static std::pair<int, int> Drawn(const engine::Image* img) {
        // No texture has a negative size, so a missing link in the chain fails the comparison
        // instead of crashing the test.
        if (!img || !img->sprite || !img->sprite->texture) return {-1, -1};
        return {img->sprite->texture->width(), img->sprite->texture->height()};
    }
    static const engine::Image* Child(const engine::Component* c, const std::string& path) {
        engine::Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    }
};

TEST_F(SkinnedScreenTest, SkinPicturesShowAndTheNextScreenIsBuiltInAgain) {
    engine::LogCapture log;
    kavrin::Adventure* adv = Open("Cold");
    ASSERT_NE(adv, nullptr);
    ASSERT_TRUE(adv->startSequence().IsDone());
    const engine::Image* plate = Child(adv->ui.numberInput.get(), "Keypad");
    const engine::Image* frame = Child(adv->codeScreen(), "Frame/SkinFrame");
    EXPECT_EQ(Drawn(adv->ui.background.get()), std::make_pair(54, 96));
    EXPECT_EQ(Drawn(plate), std::make_pair(48, 60));
    EXPECT_EQ(Drawn(frame), std::make_pair(360, 520));  // the built-in frame
    // The capture covers both screens. This one line is still the whole count for "Skins/" at the
    // end, so the second screen added none.
    EXPECT_EQ(log.Count("Skins/Frost/CardFrame.png"), 1);

    adv = Open("Plain");
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(Drawn(adv->ui.background.get()), std::make_pair(1080, 1920));
    EXPECT_EQ(Drawn(Child(adv->ui.numberInput.get(), "Keypad")), std::make_pair(960, 1200));
    EXPECT_EQ(log.Count("Skins/"), 1) << "the default skin reads no picture";
}

}  // namespace
}  // namespace mediatest
