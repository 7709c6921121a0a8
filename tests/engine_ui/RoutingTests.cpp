// Presses reach the topmost target; groups, toggles and drags behave like
// they do under a finger.
#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace kavrin::scenes;

namespace uitest {

// Gives each test one fresh canvas on the 1080 x 1920 screen. Both pointers are plain references
// into the engine, so they are only good until the next engine reset.
class RoutingTest : public UITest {
protected:
    // The base SetUp comes first because it resets the engine, and the canvas must be built in the
    // engine the test then uses.
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas", {1080, 1920});
        root = canvas->gameObject();
    }
    // The listener holds the counter by reference, so the counter must live as long as the button
    // can be clicked. Buttons made with the default place share one centre and cover each other
    // completely, which the layering tests rely on.
    Button* CountingButton(GameObject* parent, const std::string& name, int& counter, Place p = Place::Center({300, 100})) {
        return MakeButton(parent, name, name, [&counter] { ++counter; }, p);
    }
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
};

// Click presses at the centre of the element it is given and reports whether that element was the
// one hit. The counters show who really received the press.
TEST_F(RoutingTest, TopmostTargetTakesTheClick) {
    int below = 0, above = 0, other = 0;
    Button* a = CountingButton(root, "Below", below);
    Button* b = CountingButton(root, "Above", above);  // later sibling: drawn on top
    EXPECT_TRUE(input.Click(b));
    // Both buttons share a centre, so this press lands on b: the call returns false, yet above
    // goes from 1 to 2.
    EXPECT_FALSE(input.Click(a));  // covered by b
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b->gameObject());

    // A higher canvas wins over hierarchy order.
    Canvas* top = MakeCanvas("Overlay", {1080, 1920}, 0.5f, 5);
    Button* c = CountingButton(top->gameObject(), "Overlay button", other);
    // As first sibling the overlay would lose on hierarchy order alone, so its win over b can only
    // come from the canvas order.
    top->transform()->SetAsFirstSibling();
    EXPECT_TRUE(input.Click(c));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(above, 2);

    // A full-screen image with raycastTarget blocks; without it, presses pass.
    top->gameObject()->SetActive(false);
    // The veil is added to root after both buttons, so it lies over them. Once the overlay is
    // inactive, it alone keeps the press from b.
    Image* veil = MakePanel(root, "Veil", Place::Fill(), {0, 0, 0, 0.5f});
    EXPECT_FALSE(input.Click(b));
    EXPECT_EQ(above, 2);
    veil->raycastTarget = false;
    EXPECT_TRUE(input.Click(b));
    EXPECT_EQ(above, 3);
}

// Both buttons share a centre, so each press goes to the same point and only the flags decide
// which one receives it. The flags are changed on the group, never on its children, until ok gets
// its own turn.
TEST_F(RoutingTest, CanvasGroupsBlockOrLetThroughUpTheTree) {
    int back = 0, front = 0;
    Button* behind = CountingButton(root, "Behind", back);
    CanvasGroup* dialog = MakeGroup(root, "Dialog");
    MakePanel(dialog->gameObject(), "Shade", Place::Fill(), {0, 0, 0, 0.6f});
    Button* ok = CountingButton(dialog->gameObject(), "Ok", front);

    dialog->interactable = false;  // still catches presses, clicks nothing
    // True here means the press reached ok, not that ok acted on it. That is why the counters are
    // checked separately.
    EXPECT_TRUE(input.Click(ok));
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0);

    dialog->blocksRaycasts = false;  // presses fall through to what is behind
    EXPECT_TRUE(input.Click(behind));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 0);

    dialog->interactable = true;
    dialog->blocksRaycasts = true;
    // With both group flags on again, only the button's own flag is left to stop the click.
    ok->interactable = false;
    input.Click(ok);
    EXPECT_EQ(front, 0);
    // A disabled group does not count.
    ok->interactable = true;
    dialog->interactable = false;
    // The group still says not interactable, so front can reach 1 only if a disabled group is
    // skipped altogether.
    dialog->SetEnabled(false);
    input.Click(ok);
    EXPECT_EQ(front, 1);
}

// The buttons are 100 high with centres 600 apart, so they never overlap and moving the finger
// clearly leaves one for the other.
TEST_F(RoutingTest, ClickNeedsReleaseOverThePressedButton) {
    int n = 0, m = 0;
    Button* b = CountingButton(root, "B", n, Place::Center({300, 100}, {0, 300}));
    Button* other = CountingButton(root, "Other", m, Place::Center({300, 100}, {0, -300}));
    Vector2 cb = VirtualInput::ScreenCenter(b->gameObject());
    Vector2 co = VirtualInput::ScreenCenter(other->gameObject());

    input.TouchDown(3, cb);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    input.TouchMove(3, co);
    EXPECT_NE(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    input.TouchUp(3, co);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m, 0);  // the release does not click what it was not pressed on

    input.TouchDown(3, cb);
    input.TouchMove(3, co);
    // Leaving the button does not end the press. A shift of 5 stays well within the half height of
    // 50, so this release counts as a click.
    input.TouchMove(3, cb + Vector2(5, 5));  // back inside
    input.TouchUp(3, cb + Vector2(5, 5));
    EXPECT_EQ(n, 1);
}

TEST_F(RoutingTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    int n = 0;
    Button* b = CountingButton(root, "B", n);
    b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->colors.disabledColor = {1, 1, 1, 0.25f};
    Vector2 c = VirtualInput::ScreenCenter(b->gameObject());
    input.TouchDown(0, c);
    // The tint goes to the renderer colour, a separate value from the graphic's own color, which
    // is checked at the end.
    EXPECT_FLOAT_EQ(b->targetGraphic->canvasRendererColor.r, 0.5f);
    input.TouchUp(0, c);
    EXPECT_FLOAT_EQ(b->targetGraphic->canvasRendererColor.r, b->colors.selectedColor.r);  // released, selected
    b->interactable = false;
    // The flag is a plain field, so a frame is run before the disabled look is checked.
    backend.Step();
    // The graphic's own alpha of 1 under a disabled tint of 0.25 gives 0.25.
    EXPECT_FLOAT_EQ(b->targetGraphic->EffectiveColor().a, 0.25f);
    EXPECT_EQ(b->targetGraphic->color.a, 1.0f);  // the screen's own colour is untouched
}

TEST_F(RoutingTest, ToggleGroupKeepsExactlyOneOn) {
    ToggleGroup* group = MakeToggleGroup(root, "Languages");
    Toggle* fr = MakeToggle(root, "French", "Français", true, group, Place::Center({400, 80}, {0, 200}));
    Toggle* en = MakeToggle(root, "English", "English", false, group, Place::Center({400, 80}, {0, 0}));
    Toggle* de = MakeToggle(root, "German", "Deutsch", false, group, Place::Center({400, 80}, {0, -200}));
    std::vector<std::string> changes;
    // Listeners are attached after the toggles are built, so French starting as on is not in the
    // list.
    for (Toggle* t : {fr, en, de})
        t->onValueChanged.AddListener([&changes, t](bool on) { changes.push_back(t->gameObject()->name + (on ? "+" : "-")); });

    EXPECT_TRUE(input.Click(en));
    EXPECT_FALSE(fr->isOn());
    EXPECT_TRUE(en->isOn());
    // The order matters to listeners: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"French-", "English+"}));
    EXPECT_TRUE(en->graphic->enabled());
    EXPECT_FALSE(fr->graphic->enabled());

    changes.clear();
    input.Click(en);  // the last one on stays on
    EXPECT_TRUE(en->isOn());
    // The refused switch-off must be silent as well; an off and on pair would leave the same state
    // but show up here.
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    input.Click(en);
    EXPECT_FALSE(group->AnyTogglesOn());

    // Without a group a toggle just flips.
    Toggle* solo = MakeToggle(root, "Music", "Music", true, nullptr, Place::Center({400, 80}, {0, 500}));
    input.Click(solo);
    EXPECT_FALSE(solo->isOn());
    input.Click(solo);
    EXPECT_TRUE(solo->isOn());
}

// Eight items of 150 make at least 1200 of content in a 600 high list, so there is room to scroll
// by 200.
TEST_F(RoutingTest, DragInsideScrollViewCancelsTheButtonPress) {
    int n = 0;
    ScrollRect* list = MakeScrollList(root, "List", 0, Place::Center({600, 600}));
    for (int i = 0; i < 8; ++i) CountingButton(list->content->gameObject(), "Item" + std::to_string(i), n, Place::Center({0, 150}));
    // Item positions come from the layout, which has to be up to date before a screen centre is
    // read.
    Canvas::ForceUpdateCanvases();
    GameObject* first = list->content->GetChild(0)->gameObject();
    Vector2 c = VirtualInput::ScreenCenter(first);
    input.Drag(1, c, c + Vector2(0, 200), 5);
    EXPECT_EQ(n, 0);
    // The content follows the finger one to one: 200 up on the screen moves it by 200.
    EXPECT_NEAR(list->content->anchoredPosition.y, 200, 0.5);
    // A tap still clicks the item under it.
    GameObject* third = list->content->GetChild(2)->gameObject();
    EXPECT_TRUE(input.Click(third));
    EXPECT_EQ(n, 1);
}

// The exception must stop at the bad listener. If it escaped from Click, the test would end before
// the second button was tried.
TEST_F(RoutingTest, ListenerErrorsAreLoggedAndRoutingGoesOn) {
    int n = 0;
    Button* bad = MakeButton(root, "Bad", "x", [] { throw std::runtime_error("boom"); }, Place::Center({200, 100}, {0, 300}));
    Button* good = CountingButton(root, "Good", n);
    LogCapture log;
    input.Click(bad);
    EXPECT_TRUE(log.Contains("boom"));
    input.Click(good);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutingTest, ClickOnInactiveOrDestroyedElementDoesNothing) {
    int n = 0;
    Button* b = CountingButton(root, "B", n);
    b->gameObject()->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(input.Click(b));
    EXPECT_TRUE(log.Contains("not active"));
    b->gameObject()->SetActive(true);
    // Destroyed between press and release: no click, no crash.
    Vector2 c = VirtualInput::ScreenCenter(b->gameObject());
    input.TouchDown(0, c);
    Object::Destroy(b->gameObject());
    // A frame runs between Destroy and the release, so the finger comes up with its pressed object
    // already gone. The point was taken beforehand because the button can no longer be asked for
    // it.
    backend.Step();
    input.TouchUp(0, c);
    EXPECT_EQ(n, 0);
}

}  // namespace uitest
