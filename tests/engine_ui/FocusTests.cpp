// Keyboard play through the front-most key panel: Tab order and its ring,
// Enter and Escape defaults, modal panels, keypad keys by name.
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyScope.h"

using namespace engine;
using namespace kavrin::scenes;

namespace uitest {

// Buttons made by Key write their names into pressed, so a test sends keys and then compares that
// list, or the focused name, with what it expects. The panels hang under root, the canvas object.
class FocusTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        root = MakeCanvas("Canvas", {1080, 1920}, 0)->gameObject();
        backend.Step();
    }
    // A button that logs its name when it clicks.
    Button* Key(GameObject* parent, const std::string& name, Vector2 pos) {
        // The place is measured from the parent's top-left corner, so a more negative y lies
        // lower. The name is captured by value because the click comes long after this call has
        // returned.
        return MakeButton(parent, name, name, [this, name] { pressed.push_back(name); },
                          Place::Anchored({0, 1}, {200, 120}, pos));
    }
    // Gives an empty string when nothing has the focus, so tests can compare names without
    // checking for null.
    std::string Focused() const {
        Selectable* f = KeyScope::focused();
        return f ? f->gameObject()->name : "";
    }
    GameObject* root = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(FocusTest, TabFollowsReadingOrderWrapsAndShiftTabGoesBack) {
    GameObject* panel = MakePanel(root, "Panel")->gameObject();
    AddKeys(panel, nullptr, nullptr);
    // Built out of order: the ring reads rows from the top, left to right.
    Key(panel, "C", {100, -400});
    Key(panel, "B", {500, -100});
    Key(panel, "A", {100, -100});
    Button* off = Key(panel, "Off", {100, -700});
    off->interactable = false;  // skipped
    input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(KeyScope::RingShown());
    input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "B");
    input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "C");
    // Off lies below C and would be next in reading order; landing on A shows both the skip and
    // the wrap.
    input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A") << "wraps round";
    // PressKey lets its key go again, so Shift is fed by hand to stay down while Tab is pressed.
    // The step after KeyUp lets the release take effect before the next key.
    InputFeed::KeyDown(KeyCode::LeftShift);
    input.PressKey(KeyCode::Tab);
    InputFeed::KeyUp(KeyCode::LeftShift);
    backend.Step();
    EXPECT_EQ(Focused(), "C");
    input.PressKey(KeyCode::Space);
    // Space and Return both press the focused button, which is why C appears twice.
    input.PressKey(KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"C", "C"}));

    // A press with the mouse hides the ring; the next Tab brings it back.
    input.Click(off->gameObject());
    EXPECT_FALSE(KeyScope::RingShown());
    // This panel was given no default button, so with the ring hidden Return has nothing to press.
    // The click on the disabled Off added nothing either, and the count stays at 2.
    input.PressKey(KeyCode::Return);
    EXPECT_EQ(pressed.size(), 2u) << "no ring, no press";
}

TEST_F(FocusTest, TheFrontPanelTakesTheKeysAndItsDefaults) {
    GameObject* screen = MakePanel(root, "Screen")->gameObject();
    // The second argument is the button for Enter, the third the one for Escape. This panel has
    // none for Escape, so that key goes to onCancel instead.
    KeyScope* screenKeys = AddKeys(screen, Key(screen, "Play", {100, -100}), nullptr);
    screenKeys->onCancel = [this] { pressed.push_back("screen-escape"); };
    GameObject* dialog = MakePanel(root, "Dialog")->gameObject();
    Button* no = Key(dialog, "No", {500, -900});
    AddKeys(dialog, no, no);
    dialog->SetActive(false);

    input.PressKey(KeyCode::Return);
    input.PressKey(KeyCode::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "screen-escape"}));

    dialog->SetActive(true);  // drawn later: in front, and modal for the keys
    pressed.clear();
    input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "No") << "the ring stays on the front panel";
    input.PressKey(KeyCode::Escape);
    input.PressKey(KeyCode::KeypadEnter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"No", "No"}));

    // A panel that refuses interaction (fading in) swallows keys.
    auto* group = dialog->AddComponent<CanvasGroup>();
    // The blocked dialog still holds the keys: Return does not fall through to Play on the screen
    // behind it. Only hiding the dialog gives the screen its keys back.
    group->interactable = false;
    pressed.clear();
    input.PressKey(KeyCode::Return);
    EXPECT_TRUE(pressed.empty());
    dialog->SetActive(false);
    input.PressKey(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"Play"});
}

TEST_F(FocusTest, KeypadKeysPressTheButtonsOfTheirNamesInTheOrderTyped) {
    GameObject* pad = MakePanel(root, "Pad")->gameObject();
    // All the buttons share one position, since here they are found by name and not by place.
    for (const char* n : {"Key2", "Key7", "KeyB", "Clear", "Ok", "Quit", "Left", "Forward"}) Key(pad, n, {0, 0});
    AddKeys(pad, nullptr, nullptr)->onKey = [pad](KeyCode k) { return PressNamedKey(pad, k); };
    // Two digits within one frame still arrive in order.
    InputFeed::KeyDown(KeyCode::Alpha2);
    InputFeed::KeyDown(KeyCode::Keypad7);
    backend.Step();
    InputFeed::KeyUp(KeyCode::Alpha2);
    InputFeed::KeyUp(KeyCode::Keypad7);
    backend.Step();
    // Some names differ from their keys: Backspace presses Clear, Return presses Ok, Escape
    // presses Quit and the up arrow presses Forward.
    for (KeyCode k : {KeyCode::B, KeyCode::Backspace, KeyCode::Return, KeyCode::Escape, KeyCode::LeftArrow,
                      KeyCode::UpArrow, KeyCode::Alpha5})
        input.PressKey(k);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Key2", "Key7", "KeyB", "Clear", "Ok", "Quit", "Left", "Forward"}))
        << "a key without a button (5) does nothing";
}

TEST_F(FocusTest, FocusScrollsAListItemIntoViewAndSpaceFlipsASwitch) {
    GameObject* panel = MakePanel(root, "Panel")->gameObject();
    AddKeys(panel, nullptr, nullptr);
    // Items are 120 high with gaps of 10, so Item9 starts 9 * 130 = 1170 units down, far below a
    // view of 400.
    ScrollRect* list = MakeScrollList(panel, "List", 10, Place::Center({600, 400}));
    for (int i = 0; i < 12; ++i) Key(list->content->gameObject(), "Item" + std::to_string(i), {0, 0});
    Toggle* sw = MakeToggle(panel, "Switch", "", false, nullptr, Place::Anchored({0.5f, 0}, {300, 100}, {0, 50}));
    backend.Step();
    // Layout is brought up to date first, as the rectangles would otherwise be those from before
    // the scroll. Only the vertical extent is compared, with one pixel of slack at each end.
    auto inView = [list](const std::string& name) {
        Canvas::ForceUpdateCanvases();
        auto* item = dynamic_cast<RectTransform*>(list->content->transform()->Find(name));
        auto* view = list->viewport ? list->viewport.get() : dynamic_cast<RectTransform*>(list->transform());
        Rect r = item->worldRect(), v = view->worldRect();
        return r.y >= v.y - 1 && r.y + r.height <= v.y + v.height + 1;
    };
    EXPECT_FALSE(inView("Item9"));
    for (int i = 0; i < 10; ++i) input.PressKey(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Item9");
    EXPECT_TRUE(inView("Item9"));
    // Item10, Item11 and then the switch, which sits at the bottom of the panel and so follows the
    // whole list.
    for (int i = 0; i < 3; ++i) input.PressKey(KeyCode::Tab);
    ASSERT_EQ(Focused(), "Switch");
    input.PressKey(KeyCode::Space);
    EXPECT_TRUE(sw->isOn());
}

// The desktop shows a hand where the mouse would press something.
TEST_F(FocusTest, MouseHoverTellsWhatTakesAClick) {
    Button* on = Key(root, "On", {100, -100});
    Button* off = Key(root, "Off", {500, -100});
    off->interactable = false;
    // Visible but without a button, so merely being drawn under the mouse does not make something
    // clickable.
    MakePanel(root, "Plain", Place::Anchored({0, 1}, {200, 120}, {100, -500}), {1, 1, 1, 1});
    auto over = [this](GameObject* go) {
        // The pointer only moves and nothing is pressed; the step lets the event system take in
        // the new position before it is asked.
        InputFeed::PointerMove(kMousePointer, VirtualInput::ScreenCenter(go));
        backend.Step();
        return EventSystem::MouseOverClickable();
    };
    EXPECT_TRUE(over(on->gameObject()));
    EXPECT_TRUE(over(on->transform()->Find("Text")->gameObject())) << "its label belongs to it";
    EXPECT_FALSE(over(off->gameObject()));
    EXPECT_FALSE(over(root->transform()->Find("Plain")->gameObject()));
}

}  // namespace uitest
