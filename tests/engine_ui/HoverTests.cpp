// What the mouse shows before a click: every control lights up or darkens
// under it, and a picture-only button says its words, for the mouse after a
// short rest and at once for the keyboard's focus ring.
#include "UIFixture.h"

#include "engine/input/InputFeed.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Tooltip.h"

using namespace engine;
using namespace kavrin::scenes;

namespace uitest {

namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class HoverTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        root = MakeCanvas("Canvas", {1080, 1920})->gameObject();
        Tooltip::resolve = nullptr;  // the built-in words
    }
    void MouseTo(Vector2 p) {
        InputFeed::PointerMove(kMousePointer, p);
        backend.Step();
    }
    GameObject* root = nullptr;
};

TEST_F(HoverTest, EveryButtonShowsThePointerOverIt) {
    struct Case {
        const char* name;
        Color background;
        bool lighter;
    };
    const Case cases[] = {
        {"DarkKey", {0.22f, 0.24f, 0.30f, 1}, true},
        {"CreamCard", {0.96f, 0.90f, 0.81f, 1}, false},
        {"WhitePicture", {1, 1, 1, 1}, false},
    };
    float y = 600;
    for (const Case& c : cases) {
        ButtonLook look;
        look.background = c.background;
        Button* b = MakeButton(root, c.name, "", [] {}, Place::Center({300, 200}, {0, y}), look);
        y -= 400;
        backend.Step();
        MouseTo({10, 10});
        const float before = Luminance(b->targetGraphic->EffectiveColor());
        MouseTo(VirtualInput::ScreenCenter(b->gameObject()));
        const float over = Luminance(b->targetGraphic->EffectiveColor());
        if (c.lighter) EXPECT_GT(over, before * 1.3f) << c.name;
        else EXPECT_LT(over, before * 0.85f) << c.name;
        MouseTo({10, 10});
        EXPECT_FLOAT_EQ(Luminance(b->targetGraphic->EffectiveColor()), before) << c.name << ": back when it leaves";
    }
    // A surface drawn almost clear (a cell that is its picture) glows.
    ButtonLook faint;
    faint.background = {1, 1, 1, 0.03f};
    Button* cell = MakeButton(root, "Cell", "", [] {}, Place::Center({300, 200}, {300, -600}), faint);
    backend.Step();
    MouseTo(VirtualInput::ScreenCenter(cell->gameObject()));
    EXPECT_GE(cell->targetGraphic->EffectiveColor().a, 0.15f);
}

TEST_F(HoverTest, APictureButtonSaysItsWordsToTheMouseAndToTheFocusRing) {
    Button* music = MakeButton(root, "Music", "", [] {}, Place::Anchored({0, 1}, {124, 124}, {30, -38}));
    AddTooltip(music, "ui_tip_music_off", "Music off");
    Button* other = MakeButton(root, "Other", "Other", [] {}, Place::Center({300, 200}));
    AddKeys(root, nullptr, nullptr);
    backend.Step();

    MouseTo(VirtualInput::ScreenCenter(music->gameObject()));
    EXPECT_EQ(Tooltip::ShownWords(), "") << "not before the mouse rests";
    backend.RunFor(0.5f);
    EXPECT_EQ(Tooltip::ShownWords(), "Music off");
    ASSERT_EQ(Tooltip::ShownFor(), music->gameObject());
    // Beside the button and on the screen (the button is in the top corner).
    const GameObject* box = GameObject::Find("Tooltips")->transform()->Find("Box")->gameObject();
    const Rect r = dynamic_cast<const RectTransform*>(box->transform())->worldRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, Screen::width);
    EXPECT_LE(r.y + r.height, Screen::height);
    const Rect b = dynamic_cast<RectTransform*>(music->transform())->worldRect();
    EXPECT_LE(r.y + r.height, b.y) << "under the button";

    // Pressed, the players know what it does: no words until the mouse moves on.
    const Vector2 at = VirtualInput::ScreenCenter(music->gameObject());
    InputFeed::PointerDown(kMousePointer, at, 0);
    backend.Step();
    InputFeed::PointerUp(kMousePointer, at, 0);
    backend.RunFor(1);
    EXPECT_EQ(Tooltip::ShownWords(), "");
    MouseTo(at + Vector2{10, 0});
    backend.RunFor(0.5f);
    EXPECT_EQ(Tooltip::ShownWords(), "Music off");

    MouseTo(VirtualInput::ScreenCenter(other->gameObject()));
    backend.RunFor(0.5f);
    EXPECT_EQ(Tooltip::ShownWords(), "") << "a button with its own words needs none";

    // The keyboard: the ring on the button says the same words at once.
    KeyScope::SetFocus(music);
    backend.Step();
    EXPECT_EQ(Tooltip::ShownWords(), "Music off");
    KeyScope::SetFocus(other);
    backend.Step();
    EXPECT_EQ(Tooltip::ShownWords(), "");
}

}  // namespace
}  // namespace uitest
