// The screens as the players use them: a paused game that says so wherever
// they look, keys that reach what they name, a press that does nothing
// saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ObjectPath.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/NumberInput.h"
#include "machines/MachineOstravel_39.h"

namespace fs = std::filesystem;
using engine::KeyCode;
using kavrin::tools::ScreenDriver;

namespace {

// Runs the game's screens through a ScreenDriver on a headless backend and checks the texts shown,
// the objects active and the place of the focus ring. A test enters a state, sends keys, clicks or
// waits, then reads the outcome, often through TextOf, which rests on Shown. An empty string from
// the driver's calls means the step worked, so it is asserted before anything that builds on it.
// TabStops makes one walk with Tab over the listed states at two window sizes, and the language
// test opens a single state in three locales. The assets are found from KAVRIN_SOURCE_DIR or, when
// that is not set, from the working directory.
fs::path Source() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// The shown text whose object's path ends so, or null.
engine::Text* Shown(const std::string& pathEnd) {
    // Canvases are brought up to date first, so that a change made just before the call counts in
    // the visibility test below.
    engine::Canvas::ForceUpdateCanvases();
    // The active scene is searched before the scene of objects kept across loads, so a text in the
    // active scene wins when both hold a path with the same end. A null scene is skipped.
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects())
                for (auto* t : r->GetComponentsInChildren<engine::Text>(false))
                    if (t->IsVisible() && kavrin::tools::EndsWithPath(kavrin::tools::PathOf(t->gameObject()), pathEnd)) return t;
    return nullptr;
}

// A text that is not found gives "(not shown)" rather than an empty string, so a single comparison
// can tell a hidden text from one that is shown but empty.
std::string TextOf(const std::string& pathEnd) {
    engine::Text* t = Shown(pathEnd);
    return t ? t->text : "(not shown)";
}

class ScreenPlay : public ::testing::Test {
protected:
    void SetUp() override { kavrin::tools::UseRealTextMeasure(); }
    // GoogleTest calls TearDown after a failed assertion too, and before the members are
    // destroyed, so the driver and its backend still exist when the screen is left.
    void TearDown() override { driver.Leave(); }

    // A fresh process on the tutorial, playing (or only ready).
    void Tutorial(bool play) {
        // The flag is captured by value, so the step stored in the state keeps its own copy. With
        // false the game is opened but its countdown has never been started.
        kavrin::tools::ScreenState state{"tuto", [play](ScreenDriver& d) { return d.OpenGame("Tuto", play); }};
        ASSERT_EQ(driver.Enter(state, "English", {540, 960}), "");
        driver.Wait(1);
    }
    kavrin::Adventure* game() { return driver.adventure(); }
    // Reads only the alpha of the group on the timer itself. Without a CanvasGroup nothing dims it
    // at this level, so it counts as fully opaque, 1.
    float CountdownAlpha() {
        auto* group = game()->ui.timerText->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1;
    }

    // The backend must stay declared above the driver: members are built in this order and
    // destroyed in reverse, and the driver is constructed from the backend.
    engine::HeadlessBackend backend{540, 960};
    ScreenDriver driver{backend, Source() / "assets/content", Source() / "assets/resources"};
};

TEST_F(ScreenPlay, APausedGameDimsItsCountdownAndSaysSo) {
    Tutorial(true);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "(not shown)");
    EXPECT_FLOAT_EQ(CountdownAlpha(), 1);

    ASSERT_EQ(driver.Click(game()->ui.buttonPause.get()), "");
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "Paused");
    // The bound asks for a clear dimming, not for one exact alpha, so the shade can be tuned below
    // one half without touching the test.
    EXPECT_LT(CountdownAlpha(), 0.5f);

    // Playing again proves that both signs of the pause are undone, not only that they can appear.
    ASSERT_EQ(driver.Click(game()->ui.buttonPlay.get()), "");
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "(not shown)");
    EXPECT_FLOAT_EQ(CountdownAlpha(), 1);
}

// What does nothing while the game waits for play says what to press: a
// digit, H, M, a press on an action; before the first play it says "start".
TEST_F(ScreenPlay, AKeyOrAPressThatDoesNothingSaysWhatToPress) {
    Tutorial(false);
    driver.Key(static_cast<int>(KeyCode::Alpha4));
    EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to start the countdown");
    // The digit must only explain itself: had it also opened the keypad, the message alone would
    // not show it.
    EXPECT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy());
    driver.Wait(4);
    EXPECT_EQ(TextOf("PauseWords/Why"), "(not shown)") << "the line goes after a while";

    // One play followed by a pause gets past the "start the countdown" wording, which belongs to a
    // game that has not been played yet.
    ASSERT_EQ(driver.Click(game()->ui.buttonPlay.get()), "");
    ASSERT_EQ(driver.Click(game()->ui.buttonPause.get()), "");
    driver.Wait(0.5f);
    for (KeyCode k : {KeyCode::H, KeyCode::M, KeyCode::Alpha7}) {
        // The wait lets the line of the key before it go away. Without it a key that says nothing
        // would pass on the message left by the previous one.
        driver.Wait(4);
        driver.Key(static_cast<int>(k));
        EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to play on") << static_cast<int>(k);
    }
    driver.Wait(4);
    ASSERT_EQ(driver.Press("GameCanvas/Hint"), "");
    EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to play on") << "a press on a greyed action";
    EXPECT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy());
}

TEST_F(ScreenPlay, HAndMOpenTheHintAndMachineKeypads) {
    Tutorial(true);
    struct Case {
        KeyCode key;
        const char* mode;
    };
    // Escape closes the keypad at the end of each round, so the next key starts from the game
    // again and the mode read is the one that key brought up.
    for (Case c : {Case{KeyCode::H, "Hint"}, Case{KeyCode::M, "Machine"}, Case{KeyCode::C, "Code"}}) {
        driver.Key(static_cast<int>(c.key));
        driver.Wait(0.5f);
        ASSERT_TRUE(game()->ui.numberInput->gameObject()->activeInHierarchy()) << c.mode;
        EXPECT_EQ(TextOf("NumberInput/Keypad/Mode"), c.mode);
        driver.Key(static_cast<int>(KeyCode::Escape));
        driver.Wait(0.5f);
        ASSERT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy()) << c.mode;
    }
}

// The focus ring comes back where it was once a panel opened from it closes.
TEST_F(ScreenPlay, TheRingComesBackWhereItWasAfterAPanel) {
    Tutorial(true);
    engine::Selectable* hint = nullptr;
    // Tab is pressed until the hint button has the focus, 20 times at most, so a button that
    // cannot be reached ends in the assertion below and not in an endless loop. The order of the
    // stops is left open.
    for (int i = 0; i < 20 && !hint; ++i) {
        driver.Key(static_cast<int>(KeyCode::Tab));
        engine::Selectable* f = engine::KeyScope::focused();
        if (f && f == game()->ui.buttonHint.get()) hint = f;
    }
    ASSERT_TRUE(hint) << "Tab never reached the hint button";
    driver.Key(static_cast<int>(KeyCode::Return));  // the hint keypad
    driver.Wait(0.5f);
    ASSERT_TRUE(game()->ui.numberInput->gameObject()->activeInHierarchy());
    // The digits 1 and 5 followed by Return confirm card 15, the number the hint screen is then
    // expected to name.
    for (KeyCode k : {KeyCode::Alpha1, KeyCode::Alpha5, KeyCode::Return}) driver.Key(static_cast<int>(k));
    driver.Wait(1);
    ASSERT_EQ(TextOf("HintScreen/Number"), "Hint for card 15");
    driver.Key(static_cast<int>(KeyCode::Tab));  // the ring moves onto the hint screen
    // The ring has to leave the button first. If it had stayed there, the final check would hold
    // even if closing the panel restored nothing.
    ASSERT_NE(engine::KeyScope::focused(), hint);
    driver.Key(static_cast<int>(KeyCode::Escape));  // back from the hint
    driver.Wait(1);
    EXPECT_EQ(engine::KeyScope::focused(), hint);
    EXPECT_TRUE(engine::KeyScope::RingShown());
}

// Walking the galleries: a turn pressed while a step is under way is taken
// once the step ends, not lost.
TEST_F(ScreenPlay, KeysPressedDuringAWalkWaitTheirTurn) {
    // Makes one walk and returns the direction faced at its end. The checks inside are EXPECT
    // because a GoogleTest ASSERT returns without a value, which a lambda returning a vector does
    // not allow.
    auto walk = [this](bool turnDuringTheStep) {
        // Each walk enters the adventure again, so the two differ only in the extra key.
        kavrin::tools::ScreenState state{"galleries", [](ScreenDriver& d) { return d.OpenGame("Ostravel", true); }};
        EXPECT_EQ(driver.Enter(state, "English", {540, 960}), "");
        EXPECT_EQ(driver.Keypad("machine", "39"), "");
        driver.Wait(1.5f);
        auto* m = game()->GetComponentInChildren<kavrin::MachineOstravel_39>(false);
        EXPECT_TRUE(m && m->player());
        // The failure is already recorded by the line above; leaving here keeps the null pointers
        // from being used.
        if (!m || !m->player()) return engine::Vector3{0, 0, 0};
        const int start = m->waypoint();
        driver.Key(static_cast<int>(KeyCode::UpArrow));
        // No wait stands between the two keys, which is what puts the turn inside the step.
        if (turnDuringTheStep) driver.Key(static_cast<int>(KeyCode::LeftArrow));  // the step has just begun
        // Long enough for the step and for the turn held back behind it.
        driver.Wait(6);
        EXPECT_NE(m->waypoint(), start) << "the step was not taken";
        return m->player()->forward();
    };
    const engine::Vector3 straight = walk(false), turned = walk(true);
    // For directions of length 1, the same heading twice gives 0 and a quarter turn gives about
    // 1.41, so 0.5 separates a lost turn from a taken one while leaving room for small
    // differences.
    EXPECT_GT(glm::length(turned - straight), 0.5f) << "the turn pressed during the step was lost";
}

TEST_F(ScreenPlay, APausedGameInsideAMachineIsCoveredUntilPlayed) {
    Tutorial(true);
    ASSERT_EQ(driver.Keypad("machine", "21"), "");
    driver.Wait(1.5f);
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "(not shown)");
    game()->OnButtonPlay(false);  // as a game resumed paused inside its machine
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "Paused");
    // Enter plays on, as the button does.
    driver.Key(static_cast<int>(KeyCode::Return));
    driver.Wait(0.5f);
    EXPECT_TRUE(game()->playing());
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "(not shown)");
    // Playing on must lift the cover only. A machine closed along with it would also hide the
    // "Paused" title, so the header is checked as well.
    EXPECT_TRUE(Shown("MachineScreen/HeaderCountdown")) << "the machine is still open";
}

TEST_F(ScreenPlay, TheHintScreenSaysPausedUnderItsCountdown) {
    Tutorial(true);
    ASSERT_EQ(driver.Keypad("hint", "15"), "");
    driver.Wait(1);
    EXPECT_EQ(TextOf("HintScreen/HeaderPaused"), "(not shown)");
    game()->OnButtonPlay(false);
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("HintScreen/HeaderPaused"), "Paused");
    // The hint screen has a countdown of its own, so its group is fetched here; CountdownAlpha
    // looks at the game's timer instead.
    auto* group = Shown("HintScreen/HeaderCountdown")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_LT(group->alpha, 0.5f);
}

}  // namespace

namespace {

using kavrin::tools::ScreenSize;

struct TabCase {
    ScreenSize size;
};
// GoogleTest finds this overload by the type of its argument and uses it to print the parameter in
// its messages; without it the raw bytes would be shown.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.size.Name(); }

class TabStops : public ::testing::TestWithParam<TabCase> {};

// The part two rectangles share. A control from x 500 to 600 on a screen 540 wide gives 500 to
// 540, width 40. One from 600 to 700 would give 540 - 600 = -60, which is cut to 0; otherwise two
// negative sides would multiply into a positive area.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The topmost object at a point may be a child of the control, such as its label, so the search
// climbs through the parents. With nothing at the point, top is null and the answer is false.
bool Under(const engine::GameObject* top, const engine::GameObject* control) {
    for (const engine::GameObject* g = top; g; g = g->parentObject())
        if (g == control) return true;
    return false;
}

// Tab through every state of every screen: each stop is a control the
// players see, not covered, its ring whole on the screen.
TEST_P(TabStops, EveryStopIsAVisibleControlWithItsRingOnScreen) {
    kavrin::tools::UseRealTextMeasure();
    const ScreenSize size = GetParam().size;
    engine::HeadlessBackend backend{size.width, size.height};
    ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    const engine::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        ASSERT_EQ(driver.Enter(state, "English", size), "") << state.name;
        std::map<const engine::Selectable*, int> seen;
        // Sixty stops is a ceiling for a screen whose focus keeps moving to new controls; the
        // breaks below normally end the walk earlier.
        for (int i = 0; i < 60; ++i) {
            driver.Key(static_cast<int>(KeyCode::Tab));
            engine::Selectable* f = engine::KeyScope::focused();
            if (!f) break;  // nothing to focus on this screen
            // The count is read before it is raised: 0 on a first visit, which goes on to the
            // checks, and 1 on the second, which stops. Any repeated control ends the walk, even
            // if it is not the first stop.
            if (seen[f]++) break;  // round once
            const std::string where = state.name + ": " + kavrin::tools::PathOf(f->gameObject());
            engine::Canvas::ForceUpdateCanvases();
            EXPECT_TRUE(engine::KeyScope::RingShown()) << where;
            auto* rt = dynamic_cast<engine::RectTransform*>(f->transform());
            ASSERT_TRUE(rt) << where;
            const engine::Rect r = rt->worldRect();
            const engine::Rect v = Intersect(r, screen);
            // A control may be cut by the screen's edge as long as half its area remains: one of
            // 100 by 40 needs at least 2000 of its 4000.
            EXPECT_GE(v.width * v.height, 0.5f * r.width * r.height) << where << " is mostly off the screen";
            // The probe goes to the middle of the visible part. For a control from x 500 to 600 on
            // a width of 540, its own middle, 550, is off the screen, while 520 can still be hit.
            engine::GameObject* top = engine::VirtualInput::TopmostAt({v.x + v.width / 2, v.y + v.height / 2});
            EXPECT_TRUE(Under(top, f->gameObject())) << where << " is covered by " << (top ? kavrin::tools::PathOf(top) : "nothing");
            if (engine::GameObject* ring = engine::GameObject::Find("FocusRing"))
                for (int b = 0; b < ring->transform()->childCount(); ++b) {
                    auto* bar = dynamic_cast<engine::RectTransform*>(ring->transform()->GetChild(b));
                    const engine::Rect br = bar->worldRect();
                    // Each child of the ring is measured by itself, with half a unit of slack for
                    // rounding at the edges.
                    EXPECT_TRUE(br.xMin() >= -0.5f && br.yMin() >= -0.5f && br.xMax() <= screen.width + 0.5f &&
                                br.yMax() <= screen.height + 0.5f)
                        << where << ": its ring leaves the screen";
                }
        }
    }
    driver.Leave();
}

// One upright and one wide window. The size's name ends the test's name, so the names must differ
// between the cases.
INSTANTIATE_TEST_SUITE_P(Keys, TabStops, ::testing::Values(TabCase{{540, 960}}, TabCase{{1280, 800}}),
                         [](const auto& i) { return i.param.size.Name(); });

}  // namespace

namespace {

// The language list opens with the language in use in its view, the last
// of the list too.
TEST(LanguageList, OpensWithTheLanguageInUseInView) {
    kavrin::tools::UseRealTextMeasure();
    engine::HeadlessBackend backend{540, 960};
    ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    kavrin::tools::ScreenState state;
    for (auto& s : kavrin::tools::ListScreenStates())
        if (s.name == "menu-languages") state = s;
    // If no listed state bears that name, the state keeps its empty reach and the test stops here
    // instead of entering nothing.
    ASSERT_TRUE(state.reach);
    for (const char* locale : {"English", "ChineseT", "Russian"}) {
        ASSERT_EQ(driver.Enter(state, locale, {540, 960}), "") << locale;
        engine::Canvas::ForceUpdateCanvases();
        engine::GameObject* scroll = engine::GameObject::Find("LanguageScroll");
        ASSERT_TRUE(scroll) << locale;
        auto* button = dynamic_cast<engine::RectTransform*>(scroll->transform()->Find(std::string("Content/") + locale));
        ASSERT_TRUE(button) << locale;
        const engine::Rect v = dynamic_cast<engine::RectTransform*>(scroll->transform())->worldRect();
        const engine::Rect r = button->worldRect();
        // Only the vertical extent matters, with one unit of slack at both ends. In a view from y
        // 100 to 500, a button may span 99 to 501.
        EXPECT_TRUE(r.y >= v.y - 1 && r.y + r.height <= v.y + v.height + 1) << locale << " is not in the list's view";
    }
    driver.Leave();
}

}  // namespace
