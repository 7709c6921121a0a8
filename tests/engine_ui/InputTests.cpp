// Keys, touches and sensors as behaviours see them frame by frame.
#include "UIFixture.h"

#include "engine/input/InputFeed.h"

using namespace engine;

namespace uitest {

// Writes what it saw in each Update.
struct Watcher : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        // Down, held and up are asked separately, so one frame can report several: a press reads
        // "escDown esc", and a release only "escUp".
        if (Input::GetKeyDown(KeyCode::Escape)) s += "escDown ";
        if (Input::GetKey(KeyCode::Escape)) s += "esc ";
        if (Input::GetKeyUp(KeyCode::Escape)) s += "escUp ";
        for (const Touch& t : Input::touches()) {
            // Indexed by the numeric value of the phase, so the order must match that of the enum.
            const char* ph[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            s += "t" + std::to_string(t.fingerId) + ":" + ph[static_cast<int>(t.phase)] + " ";
        }
        if (Input::GetMouseButtonDown(0)) s += "mouseDown ";
        if (Input::GetMouseButtonUp(0)) s += "mouseUp ";
        // A frame without input still adds an entry, "-", so the list also shows how many frames
        // ran. The trailing space is cut off.
        seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class InputTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
        backend.Step();
        // Drops the entry of the start-up frame, so the first one belongs to the test's own input.
        watcher->seen.clear();
    }
    Watcher* watcher = nullptr;
};

TEST_F(InputTest, KeyDownAndUpAreSeenForOneFrameEach) {
    input.PressKey(KeyCode::Escape);
    backend.Step();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"escDown esc", "escUp", "-"}));
    // Down and up queued in the same frame still show both, one frame apart.
    watcher->seen.clear();
    InputFeed::KeyDown(KeyCode::Escape);
    InputFeed::KeyUp(KeyCode::Escape);
    // The release is held over to the second frame; otherwise a quick tap could pass unseen.
    backend.RunFrames(2);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"escDown esc", "escUp"}));
    EXPECT_EQ(KeyDigit(KeyCode::Alpha7), 7);
    EXPECT_EQ(KeyDigit(KeyCode::Keypad0), 0);
    EXPECT_EQ(KeyDigit(KeyCode::Return), -1);
}

TEST_F(InputTest, TouchesCarryPhasesAndFingerIds) {
    input.TouchDown(2, {100, 100});
    input.TouchDown(5, {500, 500});
    input.TouchMove(2, {120, 100});
    backend.Step();
    input.TouchUp(2, {120, 100});
    input.TouchUp(5, {500, 500});
    backend.Step();
    // Each touch call runs one frame, so seven calls give seven entries. The mouse follows the
    // first finger only: the button goes up with finger 2 although finger 5 is still down.
    std::vector<std::string> want = {"t2:Began mouseDown", "t2:Stationary t5:Began", "t2:Moved t5:Stationary",
                                     "t2:Stationary t5:Stationary", "t2:Ended t5:Stationary mouseUp", "t5:Ended", "-"};
    EXPECT_EQ(watcher->seen, want);
}

TEST_F(InputTest, MouseShowsAsFingerZeroAndSensorsUpdate) {
    input.ClickAt({300, 400});
    ASSERT_EQ(watcher->seen.size(), 2u);
    EXPECT_EQ(watcher->seen[0], "t0:Began mouseDown");
    EXPECT_EQ(watcher->seen[1], "t0:Ended mouseUp");
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 300);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 400);

    input.SetAcceleration({0.1f, -0.9f, -0.3f});
    // The constructor takes w first, so the 1 lands in x.
    input.SetAttitude(Quaternion(0, 1, 0, 0));
    backend.Step();
    EXPECT_FLOAT_EQ(Input::acceleration().y, -0.9f);
    EXPECT_FLOAT_EQ(Input::gyro().attitude.x, 1.0f);
    // The counter is static and may already have been raised, so only the difference is checked.
    int before = Handheld::vibrateCount;
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrateCount, before + 1);
}

}  // namespace uitest
