// The time debugger: its factor steps and the key chord that opens it.
#include "shared_panels_fixture.h"

#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/TimeDebugger.h"

namespace panelstest {
namespace {

using kavrin::TimeDebugger;

// Each result is fed back in, so the two lists form a single walk. The first step up goes from 1
// to 4, not to 5. The steps down from 12 give 8, 4 and 1, and the fourth stays at 1, the floor.
TEST(TimeDebuggerFactors, StepByFour) {
    int f = 1;
    std::vector<int> up;
    for (int i = 0; i < 3; ++i) up.push_back(f = TimeDebugger::Accelerated(f));
    EXPECT_EQ(up, (std::vector<int>{4, 8, 12}));
    std::vector<int> down;
    for (int i = 0; i < 4; ++i) down.push_back(f = TimeDebugger::Decelerated(f));
    EXPECT_EQ(down, (std::vector<int>{8, 4, 1, 1}));
}

class TimePanelsTest : public PanelsTest {
protected:
    // The search has to take in inactive objects, because the debugger's object starts switched
    // off.
    TimeDebugger* debugger() {
        auto list = adv->GetComponentsInChildren<TimeDebugger>(true);
        return list.empty() ? nullptr : list[0];
    }
};

TEST_F(TimePanelsTest, ChordOpensThePanelWhoseButtonsSpeedUpTheCountdown) {
    ASSERT_TRUE(StartGame());
    TimeDebugger* td = debugger();
    ASSERT_NE(td, nullptr);
    EXPECT_FALSE(td->gameObject()->activeSelf()) << "starts switched off";

    // The keys are down together for one Step, so that frame sees the whole chord.
    engine::InputFeed::KeyDown(engine::KeyCode::LeftControl);
    engine::InputFeed::KeyDown(engine::KeyCode::LeftShift);
    engine::InputFeed::KeyDown(engine::KeyCode::T);
    Step();
    engine::InputFeed::KeyUp(engine::KeyCode::T);
    engine::InputFeed::KeyUp(engine::KeyCode::LeftShift);
    engine::InputFeed::KeyUp(engine::KeyCode::LeftControl);
    Step();
    ASSERT_TRUE(td->rootShown());

    auto* faster = td->transform()->Find("Controls/Faster")->gameObject()->GetComponent<engine::Button>();
    Click(faster);
    Step();
    EXPECT_EQ(adv->timeFactor(), 4);
    EXPECT_EQ(td->timeFactorText->text, "x 4");
    // Ten seconds at factor 4 take 40 off the countdown. Elapsed time is read as a total, so its
    // tolerance also covers what ran before the click.
    float before = adv->time();
    RunFor(10);
    EXPECT_NEAR(before - adv->time(), 40, 1);
    EXPECT_NEAR(adv->elapsedTime(), 40, 1.5);

    input->PressKey(engine::KeyCode::F9);
    EXPECT_FALSE(td->rootShown());
}

}  // namespace
}  // namespace panelstest
