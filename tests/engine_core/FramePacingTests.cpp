// When the desktop loop runs its next frame, and how much of the sleep
// before it the frame's clocks replay.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FramePacing.h"

using engine::Engine;
using engine::FramePacing;

TEST(FramePacing, SleepsUntilWhatTheScreenSaidAndNoFrameWhenNothingChangesByItself) {
    constexpr double inf = Engine::kUntilInput;
    const Engine::NextChange unsaid{}, untilInput{true, inf}, inAMoment{true, 0.4}, far{true, 7}, now{true, 0};
    struct Case {
        const char* what;
        bool active;
        Engine::NextChange said;
        double wake, interval, planned;
    };
    const Case cases[] = {
        {"busy: the ceiling", true, untilInput, inf, 1.0 / 60, 0},
        {"said nothing: the idle tick", false, unsaid, inf, 0.2, 0},
        {"said nothing, a timed wait sooner", false, unsaid, 0.05, 0.05, 0},
        {"an idle menu: until an input", false, untilInput, inf, inf, 0},
        {"an idle menu with a timed wait", false, untilInput, 3, 3, 3},
        {"the countdown's next second", false, inAMoment, inf, 0.402, 0.402},
        {"a timed wait before the next second", false, inAMoment, 0.1, 0.1, 0.1},
        {"a change far off: a second at most", false, far, inf, 1, 1},
        {"asked for the next frame", false, now, inf, 1.0 / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FramePacing::Sleep s = FramePacing::Next(60, c.active, c.said, c.wake);
        if (std::isinf(c.interval)) EXPECT_TRUE(std::isinf(s.interval)) << s.interval;
        else EXPECT_NEAR(s.interval, c.interval, 1e-9);
        EXPECT_NEAR(s.planned, c.planned, 1e-9);
    }
    // The ceiling follows the display-rate policy (a game screen's low rate).
    EXPECT_NEAR(FramePacing::Next(15, true, unsaid, inf).interval, 1.0 / 15, 1e-9);
}

// What was said lasts until taken: a message posted between two frames is
// seen by the loop's next decision; the soonest of several wins.
TEST(FramePacing, TheSoonestSaidWinsUntilTaken) {
    Engine& e = Engine::Get();
    e.TakeNextChange();
    EXPECT_FALSE(e.nextChange().said);
    e.NextChangeIn(Engine::kUntilInput);
    e.NextChangeIn(0.7);
    e.NextChangeIn(-1);  // says nothing
    EXPECT_TRUE(e.nextChange().said);
    EXPECT_DOUBLE_EQ(e.nextChange().seconds, 0.7);
    const Engine::NextChange taken = e.TakeNextChange();
    EXPECT_DOUBLE_EQ(taken.seconds, 0.7);
    EXPECT_FALSE(e.nextChange().said);
    // Work posted for the next frame (a picture that would not decode) asks for it at once.
    e.NextChangeIn(Engine::kUntilInput);
    e.Post([] {});
    EXPECT_TRUE(e.nextChange().said);
    EXPECT_EQ(e.nextChange().seconds, 0);
    e.Reset();
}
