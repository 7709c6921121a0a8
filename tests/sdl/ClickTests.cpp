// Real SDL mouse and finger events through the window's routing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "scenes/Builder.h"
#include "TestWindow.h"

using namespace engine;
using namespace kavrin::scenes;

namespace {

// Each test builds widgets on a 200 by 200 canvas, puts SDL events on the real queue and calls
// Step so that the backend picks them up. Results are read from counters in the button callbacks,
// from toggle state or from Input.
class ClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 leaves a video driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Get().Reset();
        backend = OpenTestWindow();
        ASSERT_NE(backend, nullptr);
        root = MakeCanvas("Canvas", {200, 200})->gameObject();
    }
    void TearDown() override {
        // Scene objects go before the window they were shown in; root must not be used after this.
        Engine::Get().Reset();
        backend.reset();
    }
    // A click as the window delivers it: window coordinates, origin top-left.
    void Click(int x, int yFromTop) {
        // Press and release get a Step each, so the button sees them in separate frames, as with a
        // real click.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = yFromTop;
            // SDL copies the event into its queue, so the local one may go out of scope or be
            // reused.
            SDL_PushEvent(&e);
            backend->Step();
        }
        // One more frame after the release, so that work left for the next frame is done before
        // the test checks its counters.
        backend->Step();
    }
    void Tap(float x, float y) {  // normalised finger coordinates
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            // The same id on down and up makes the two events one finger's touch.
            e.tfinger.fingerId = 777;
            e.tfinger.x = x;
            e.tfinger.y = y;
            SDL_PushEvent(&e);
            backend->Step();
        }
        backend->Step();
    }
    std::unique_ptr<SdlBackend> backend;
    GameObject* root = nullptr;
};

TEST_F(ClickTest, TopmostWinsAndGroupsBlock) {
    int below = 0, above = 0;
    // Both cover the top-left quarter; "Above" is drawn later.
    MakeButton(root, "Below", "", [&below] { ++below; }, Place::Anchored({0, 1}, {100, 100}));
    // The group fills the canvas and is created after "Below", so its button lies on top at the
    // same place.
    CanvasGroup* group = MakeGroup(root, "Group", Place::Fill());
    MakeButton(group->gameObject(), "Above", "", [&above] { ++above; }, Place::Anchored({0, 1}, {100, 100}));
    Click(50, 50);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    group->interactable = false;  // still covers, clicks nothing
    Click(50, 50);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // The group is still not interactable, but it no longer stops the pointer, so the tap at
    // (0.25, 0.25), which is (50, 50) in the window, gets through to "Below".
    group->blocksRaycasts = false;
    Tap(0.25f, 0.25f);  // a finger reaches what is beneath
    EXPECT_EQ(below, 1);
    Click(150, 150);  // nothing there
    // The sum is still one click each, so the bottom-right quarter pressed neither button.
    EXPECT_EQ(above + below, 2);
}

TEST_F(ClickTest, ToggleGroupSwitchesAndKeysArrive) {
    ToggleGroup* g = MakeToggleGroup(root, "G");
    // Anchors count y upwards while clicks count it from the top: A covers window y 0 to 50 and B
    // covers 150 to 200, so a click at y 175 hits B.
    Toggle* a = MakeToggle(root, "A", "", true, g, Place::Anchored({0, 1}, {200, 50}));
    Toggle* b = MakeToggle(root, "B", "", false, g, Place::Anchored({0, 0}, {200, 50}));
    Click(100, 175);  // B, in the bottom strip
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    backend->Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Only the type changes; the key symbol set above is still in the event.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    backend->Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

// A touch screen on the desktop: SDL reports each finger, and may also send
// mouse events made from the first one; a tap presses once, and two fingers
// press two buttons at the same time.
class TouchTest : public ClickTest {
protected:
    // Unlike Tap, this only queues the event. The test calls Step itself and so decides which
    // events share a frame.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void SynthesisedMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // This id is how SDL marks mouse events it made from a touch, and it is what tells them
        // apart from a real mouse.
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(TouchTest, TouchAFingerPressesOnceAndTwoFingersPressTwoButtons) {
    int left = 0, right = 0;
    MakeButton(root, "Left", "", [&left] { ++left; }, Place::Anchored({0, 1}, {100, 100}));
    MakeButton(root, "Right", "", [&right] { ++right; }, Place::Anchored({1, 1}, {100, 100}));
    Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f);
    // Same point as the finger, since 0.25 of 200 is 50, and the same frame. Counting both would
    // press "Left" twice.
    SynthesisedMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    backend->Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the first finger stands in for the mouse";
    Finger(SDL_FINGERUP, 5, 0.25f, 0.25f);
    SynthesisedMouse(SDL_MOUSEBUTTONUP, 50, 50);
    backend->Step();
    backend->Step();
    EXPECT_EQ(left, 1) << "the mouse events made from the finger are not a second press";

    Finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f);
    backend->Step();
    EXPECT_EQ(Input::touchCount(), 2);
    // The fingers lift in the opposite order to their landing, so each release has to be matched
    // to its press by finger id, not by order.
    Finger(SDL_FINGERUP, 9, 0.75f, 0.25f);
    Finger(SDL_FINGERUP, 8, 0.25f, 0.25f);
    backend->Step();
    backend->Step();
    // The count carries over from the first part: one press there and one here.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
}

}  // namespace
