// The input mute switch: buttons, keys and touches seen through the toolkit.
#include "ToolkitFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyScope.h"
#include "toolkit/Input.h"

using namespace engine;
using NInput = Nolvarine::Input;
using namespace toolkittest;

namespace {

// The mute flag and touch list are reached through static functions and would carry over from one
// test to the next. They are therefore reset both before and after each test, which keeps a test
// that ends while muted from affecting its successor.
class InputTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        NInput::Reset();
        vin = std::make_unique<VirtualInput>(backend);
    }
    void TearDown() override {
        // Released before the base class tears down, because the virtual input was built on the
        // fixture's backend. This is the reverse of the order in SetUp.
        vin.reset();
        NInput::Reset();
        ToolkitTest::TearDown();
    }
    std::unique_ptr<VirtualInput> vin;
};

TEST_F(InputTest, DisabledMutesButtonsAndKeysButNotThePointerPosition) {
    InputFeed::PointerMove(kMousePointer, {10, 20});
    InputFeed::PointerDown(kMousePointer, {10, 20}, 0);
    InputFeed::KeyDown(KeyCode::Escape);
    backend.Step();
    // The engine itself must have seen the press. Without this, the muted checks further down
    // could pass because no event ever arrived.
    ASSERT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(NInput::GetMouseButtonDown(0));
    EXPECT_TRUE(NInput::GetMouseButton(0));
    EXPECT_TRUE(NInput::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(NInput::GetKey(KeyCode::Escape));

    // Takes effect at once: no frame passes between this call and the checks, and the same press
    // that was visible above now reads as false.
    NInput::SetEnabled(false);
    EXPECT_FALSE(NInput::GetMouseButtonDown(0));
    EXPECT_FALSE(NInput::GetMouseButton(0));
    EXPECT_FALSE(NInput::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(NInput::GetKey(KeyCode::Escape));
    InputFeed::PointerMove(kMousePointer, {30, 40});
    InputFeed::PointerUp(kMousePointer, {30, 40}, 0);
    InputFeed::KeyUp(KeyCode::Escape);
    backend.Step();
    EXPECT_FALSE(NInput::GetMouseButtonUp(0));
    EXPECT_FALSE(NInput::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(NInput::mousePosition(), Vector3(30, 40, 0)) << "the pointer is followed while muted";

    // No step has passed since the release, so it is still this frame's event. Muting hides the
    // answers and does not discard the input underneath, which is why the release shows up now.
    NInput::SetEnabled(true);
    EXPECT_TRUE(NInput::GetMouseButtonUp(0));
    EXPECT_TRUE(NInput::GetKeyUp(KeyCode::Escape));
}

// Muted input reaches no panel's keys either (a scene being swapped out).
TEST_F(InputTest, KeyboardPanelsGetNoKeysWhileInputIsOff) {
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<Canvas>();
    int escapes = 0;
    // Counts cancel calls through a captured local. The panel is tried before, during and after
    // muting, so the unchanged count in the middle cannot come from a panel that was not
    // listening.
    panel->AddComponent<KeyScope>()->onCancel = [&escapes] { ++escapes; };
    vin->PressKey(KeyCode::Escape);
    EXPECT_EQ(escapes, 1);
    NInput::SetEnabled(false);
    vin->PressKey(KeyCode::Escape);
    EXPECT_EQ(escapes, 1);
    NInput::SetEnabled(true);
    vin->PressKey(KeyCode::Escape);
    EXPECT_EQ(escapes, 2);
}

TEST_F(InputTest, TouchesRefreshOncePerFrameAndFindFingers) {
    vin->TouchDown(3, {100, 200});
    ASSERT_EQ(NInput::touchCount(), 1);
    NInput::Touch t = NInput::GetTouchById(3);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.phase, TouchPhase::Began);

    // A second finger arrives within the frame, after the first query: the
    // list stays the one this frame already saw.
    InputFeed::PointerDown(5, {1, 1}, 0);
    // Pump delivers the queued press without starting a new frame. The engine then reports two
    // touches while the toolkit keeps the list it built at its first query in this frame.
    InputFeed::Pump();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(NInput::touchCount(), 1);
    EXPECT_EQ(NInput::touches().size(), 1u);
    EXPECT_EQ(NInput::GetTouch(0).fingerId, 3);

    // A new frame lets the next query rebuild the list, which now includes finger 5.
    backend.Step();
    EXPECT_EQ(NInput::touchCount(), 2);
    EXPECT_EQ(NInput::GetTouchById(5).position, Vector2(1, 1));

    // An unknown finger id yields a placeholder with id -1 and phase Canceled, not a null or an
    // error, so callers have to check fingerId before using the position.
    NInput::Touch missing = NInput::GetTouchById(42);
    EXPECT_EQ(missing.fingerId, -1);
    EXPECT_EQ(missing.phase, TouchPhase::Canceled);
    EXPECT_EQ(missing.position, Vector2(0, 0));
    EXPECT_EQ(NInput::invalidTouch().fingerId, -1);

    // Has to exist before the call whose message it is meant to catch.
    LogCapture log;
    EXPECT_EQ(NInput::GetTouch(7).fingerId, -1) << "an index past the list is refused, not read";
    EXPECT_TRUE(log.Contains("GetTouch"));
}

TEST_F(InputTest, MutingCancelsFingersInProgressUntilInputReturns) {
    InputFeed::PointerDown(1, {10, 10}, 0);
    InputFeed::PointerDown(2, {20, 20}, 0);
    backend.Step();
    ASSERT_EQ(NInput::touchCount(), 2);

    NInput::SetEnabled(false);
    // The engine follows this move, but the toolkit's list is frozen while muted, so finger 1
    // keeps reporting (10, 10).
    InputFeed::PointerMove(1, {50, 50});
    backend.Step();
    ASSERT_EQ(NInput::touchCount(), 2);
    for (const auto& t : NInput::touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
    EXPECT_EQ(NInput::GetTouchById(1).position, Vector2(10, 10)) << "last position kept while muted";

    // Finger 2 is lifted while muted. The frozen list still counts two, so code reading it must go
    // by the Canceled phase and not by the count.
    InputFeed::PointerUp(2, {20, 20}, 0);
    backend.Step();
    backend.Step();
    EXPECT_EQ(NInput::touchCount(), 2) << "the muted list is not refreshed from the engine";

    NInput::SetEnabled(true);
    // The list is rebuilt on this new frame. Finger 2 is gone, and finger 1 appears where it moved
    // to during the mute, at (50, 50).
    backend.Step();
    ASSERT_EQ(NInput::touchCount(), 1) << "back on: the engine's current touches";
    EXPECT_EQ(NInput::GetTouch(0).fingerId, 1);
    EXPECT_EQ(NInput::GetTouch(0).position, Vector2(50, 50));
    EXPECT_NE(NInput::GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
