// Talmor's cloister maze through its real template: the marker walks by
// itself from crossing to crossing, forward and left are the only moves, a
// dead end fades back to the entrance, the exit solves the machine.
#include <gtest/gtest.h>

#include <cmath>

#include "content/AdventureCfg.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineTalmor_88.h"

namespace machinetest {
namespace {

// Hint 88 is listed twice, and the texts below hold a pair for it, hint_88_first and hint_88; the
// intro's first hint button must show the former.
const char* kTalmor = R"({"ID": "Talmor", "number": 3, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 202}],
  "hints": [{"number": 88, "hasMoreHint": true, "hasSolution": true}, {"number": 88}],
  "answers": [{"hintNumber": 88}],
  "machines": [{"number": 88, "solutions": "89"}]})";

const char* kTexts = R"("hint_88_first": "Only forward and left.", "hint_88": "Three lefts make a right.",
  "answer_hint_88": "Follow the outer wall.")";

class CloisterMaze : public MachineTest {
protected:
    // Each test begins with the intro still up, so it has to pass the intro before it can expect
    // the marker to walk.
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Talmor", kTalmor, kTexts);
        OpenMachine(88);
        ASSERT_TRUE(MachineOpen());
    }
    // Looked up afresh at each call, because a test may quit the machine and open it again.
    kavrin::MachineTalmor_88* maze() const { return machine<kavrin::MachineTalmor_88>(); }
    engine::Vector2 Marker() const { return engine::Vector2(maze()->player->localPosition); }
    engine::Vector2 Point(const std::string& name) const {
        return engine::Vector2(Object("Crossing" + name)->transform()->localPosition);
    }
    // Both positions are local ones. Half a unit absorbs rounding, yet is tiny beside the 300
    // units between A and B.
    bool At(const std::string& name) const { return glm::length(Marker() - Point(name)) < 0.5f; }
    bool Choosing() const { return maze()->controls()->interactable; }
    // Runs until the marker stands at the crossing with the controls usable.
    void Arrive(const std::string& name, float seconds = 8) {
        // Position alone is not enough: the marker also stands at a crossing while it turns, with
        // the controls locked. A failed assertion here ends only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(RunUntil([&] { return At(name) && Choosing(); }, seconds)) << "never reached " << name;
    }
    void ExpectFacing(engine::Vector2 dir) const {
        EXPECT_LT(glm::length(maze()->Facing() - dir), 1e-3f) << maze()->Facing().x << "," << maze()->Facing().y;
    }
    void CloseIntro() {
        Click("Next");
        RunFor(0.6f);
        ASSERT_FALSE(Shown(Object("Intro")));
    }
};

// The way out needs a right turn at B, which the controls lack, so the route goes round the block:
// from B up to E, then left to D, left to C and left back to B, now facing right. Forward leads to
// H, and a last left to F, the exit.
TEST_F(CloisterMaze, TheRouteRoundTheBlockReachesTheExit) {
    EXPECT_TRUE(Shown(Object("Intro")));
    EXPECT_FALSE(Choosing());
    Click("CardHint0");
    EXPECT_EQ(HintText(), "Only forward and left.");
    host()->CloseHint();

    ClearHeard();
    Click("Next");
    EXPECT_EQ(Heard("key"), 1);
    RunFor(0.25f);
    const float alpha = Object("Intro")->GetComponent<engine::CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0.1f);
    EXPECT_LT(alpha, 0.9f);
    RunFor(0.35f);
    EXPECT_FALSE(Shown(Object("Intro")));

    // A second's pause at the entrance, then a walk of 300 units at 100 a second.
    RunFor(0.9f);
    EXPECT_TRUE(At("A"));
    RunFor(1.6f);
    // Half of the 300 units is 150; the slack of 15 units is 0.15 seconds of walking.
    EXPECT_NEAR(Marker().y, Point("A").y + 150, 15);
    EXPECT_FALSE(Choosing());
    Arrive("B");
    EXPECT_TRUE(Button("Forward")->interactable);
    EXPECT_TRUE(Button("Left")->interactable);

    Click("Forward");
    EXPECT_EQ(Heard("toggle"), 1);
    EXPECT_FALSE(Choosing()) << "a move locks the controls at the press";
    Arrive("E");
    EXPECT_FALSE(Button("Forward")->interactable) << "a wall ahead";
    EXPECT_TRUE(Button("Left")->interactable);

    // A quarter turn in a second, then on by itself.
    Click("Left");
    // An even turn stands at 45 degrees here, with a facing x of about -0.71, well inside the
    // bounds of -0.2 and -0.95.
    RunFor(0.5f);
    EXPECT_TRUE(At("E"));
    EXPECT_LT(maze()->Facing().x, -0.2f) << "half-way through the turn";
    EXPECT_GT(maze()->Facing().x, -0.95f);
    Arrive("D");
    ExpectFacing({-1, 0});

    Click("Left");
    Arrive("C");
    ExpectFacing({0, -1});
    Click("Left");
    Arrive("B");
    ExpectFacing({1, 0});
    Click("Forward");
    Arrive("H");
    Click("Left");
    ASSERT_TRUE(RunUntil([this] { return SolutionShown(); }, 8));
    EXPECT_TRUE(At("F"));
    EXPECT_EQ(SolutionText(), "89");
    EXPECT_TRUE(adv->cfg->GetMachine(88)->Succeeded());
    RunFor(2);
    EXPECT_TRUE(At("F"));
    EXPECT_FALSE(Choosing());
    EXPECT_EQ(adv->machineErrorCount(), 0);
}

// The same walk from the keyboard: Enter passes the intro, Up walks on,
// Left turns; Escape leaves the machine, never the game.
TEST_F(CloisterMaze, KeyboardArrowsWalkTheRouteToTheExit) {
    input->PressKey(engine::KeyCode::Return);  // the intro's Next
    RunFor(0.7f);
    ASSERT_FALSE(Shown(Object("Intro")));
    Arrive("B");
    input->PressKey(engine::KeyCode::UpArrow);
    Arrive("E");
    // The three lefts round the block. Each key waits for the arrival before it, as the controls
    // are locked in between.
    for (const char* next : {"D", "C", "B"}) {
        input->PressKey(engine::KeyCode::LeftArrow);
        Arrive(next);
    }
    input->PressKey(engine::KeyCode::UpArrow);
    Arrive("H");
    input->PressKey(engine::KeyCode::LeftArrow);
    ASSERT_TRUE(RunUntil([this] { return SolutionShown(); }, 8));
    input->PressKey(engine::KeyCode::Return);  // the solution's OK
    EXPECT_FALSE(SolutionShown());
    EXPECT_FALSE(ChoiceShown());
}

TEST_F(CloisterMaze, ADeadEndFadesBackToTheEntrance) {
    CloseIntro();
    Arrive("B");
    Click("Left");
    Arrive("C");
    EXPECT_FALSE(Button("Forward")->interactable);
    Click("Left");

    auto* fade = Object("Fade")->GetComponent<engine::CanvasGroup>();
    // Stops once the fade is visible, and the waits below are timed from there. At 0.25 seconds
    // the marker is still at J, at 0.55 it stands at A under the black, and by 1.05 the fade is
    // gone.
    ASSERT_TRUE(RunUntil([&] { return Shown(fade->gameObject()); }, 8));
    EXPECT_TRUE(At("J"));
    EXPECT_FALSE(Choosing());
    RunFor(0.25f);
    EXPECT_TRUE(At("J")) << "the marker moves behind the black";
    RunFor(0.3f);
    EXPECT_TRUE(At("A"));
    ExpectFacing({0, 1});
    EXPECT_GT(fade->alpha, 0.9f);
    RunFor(0.5f);
    EXPECT_FALSE(Shown(fade->gameObject()));
    RunFor(0.9f);
    EXPECT_TRUE(At("A"));
    Arrive("B");
    EXPECT_EQ(adv->machineErrorCount(), 0) << "a dead end costs no time";
}

TEST_F(CloisterMaze, ACrossingAheadLiesWithinAboutFortyDegrees) {
    struct Case { float degrees; bool walks; };
    for (Case c : {Case{30, true}, Case{45, false}}) {
        SCOPED_TRACE(c.degrees);
        Click("Quit");
        Step();
        OpenMachine(88);
        auto* b = dynamic_cast<engine::RectTransform*>(Object("CrossingB")->transform());
        const float r = c.degrees * engine::Mathf::Deg2Rad;
        // The angle is measured from straight up, so the sine gives x and the cosine y: 30 degrees
        // puts B about (150, 260) from A, 45 degrees about (212, 212), both 300 units away.
        const engine::Vector2 at = Point("A") + 300.0f * engine::Vector2(std::sin(r), std::cos(r));
        b->anchoredPosition = at;
        // Point reads localPosition, so it is set here too and not left to a later layout pass.
        b->localPosition = {at.x, at.y, 0};
        CloseIntro();
        // With the intro's 0.6 seconds, 2.1 have gone by: enough for the pause and the start of a
        // walk. Three more cover the rest of 300 units at 100 a second.
        RunFor(1.5f);
        EXPECT_EQ(!At("A"), c.walks);
        RunFor(3);
        EXPECT_EQ(At("B"), c.walks);
        EXPECT_EQ(At("A"), !c.walks);
        if (!c.walks) {
            EXPECT_FALSE(Choosing()) << "nothing ahead at the entrance: it waits";
        }
    }
}

TEST_F(CloisterMaze, RestartDuringAWalkStartsCleanlyFromTheEntrance) {
    CloseIntro();
    Arrive("B");
    Click("Forward");
    // Leaves the walk from B to E unfinished, so Restart has something to interrupt.
    RunFor(1.5f);
    ClearHeard();
    Click("Restart");
    EXPECT_EQ(Heard("key"), 1);
    RunFor(0.6f);
    EXPECT_TRUE(At("A"));
    Arrive("B");
    // Long enough for a left-over walk to show itself as movement away from B.
    RunFor(3);
    EXPECT_TRUE(At("B")) << "the interrupted walk must not carry the marker on";
    EXPECT_EQ(maze()->crossing(), 1);
    EXPECT_TRUE(Choosing());
}

}  // namespace
}  // namespace machinetest
