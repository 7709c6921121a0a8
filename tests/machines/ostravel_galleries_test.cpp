// Ostravel's galleries through their real template: the first-person walk,
// its corridors walked through, its curved and in-place turns, the alcoves,
// and the curve that carries the quarter turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/AdventureCfg.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/BezierSpline.h"
#include "machines/MachineOstravel_39.h"
#include "machines/MachineScreen.h"

namespace machinetest {
namespace {

// The ID and the number together select the template "Machine_Ostravel_39", so neither can change
// alone. The single solution "52" is the text expected when the right alcove is entered.
const char* kOstravel = R"({"ID": "Ostravel", "number": 4, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1}], "hints": [{"number": 39}],
  "machines": [{"number": 39, "solutions": "52"}]})";

class Galleries : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Ostravel", kOstravel);
        OpenMachine(39);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use walk()
        // without checking it for null.
        ASSERT_TRUE(MachineOpen());
        Step();
    }
    kavrin::MachineOstravel_39* walk() const { return machine<kavrin::MachineOstravel_39>(); }
    // Waypoints are direct children of the maze root. The callers dereference the result, so the
    // name must exist in the template.
    engine::Transform* Point(const std::string& name) const {
        return walk()->root3D->transform()->Find("Waypoint" + name);
    }
    // Local positions are compared, so the maze's far offset in the world plays no part. This
    // tells only where the player stands: it is also true in the middle of a turn on the spot or
    // for a moment while passing through.
    bool At(const std::string& name) const {
        return glm::length(walk()->player()->localPosition - Point(name)->localPosition) < 0.01f;
    }
    // Both parts are needed: the controls must accept input and have finished fading in.
    bool Ready() const { return walk()->buttonGroup()->interactable && walk()->buttonGroup()->alpha > 0.999f; }
    // Waiting for the position alone would also accept a corridor the player merely passes, so the
    // controls must have come back too.
    void Arrive(const std::string& name, float seconds = 8) {
        ASSERT_TRUE(RunUntil([&] { return At(name) && Ready(); }, seconds)) << "never stopped at " << name;
    }
    // The movement buttons shown, in a fixed order.
    std::string Keys() const {
        std::string out;
        // The list fixes the order whatever the layout on screen, and a space is put only before
        // later names: Left and Right shown give "Left Right".
        for (const char* n : {"Forward", "Left", "Right", "Backward"})
            if (Shown(Object(n))) out += out.empty() ? n : std::string(" ") + n;
        return out;
    }
    // Unit vectors that differ by less than 0.001 are within about 0.06 degrees, so a turn that
    // stops slightly short fails here.
    void ExpectFacing(engine::Vector3 dir) const {
        const engine::Vector3 f = walk()->player()->forward();
        EXPECT_LT(glm::length(f - dir), 1e-3f) << f.x << "," << f.y << "," << f.z;
    }
    // Footsteps come from three recordings, and the tests care how many sounded, not which, so the
    // counts are added up.
    int Steps() const { return Heard("step_1") + Heard("step_2") + Heard("step_3"); }
};

TEST_F(Galleries, TheMazeIsSeenThroughItsOwnCameraAndGoesWithTheMachine) {
    engine::Transform* root = walk()->root3D->transform();
    // The maze is a root of its own and not a child of the machine, so closing the machine must
    // remove it separately; the end of this test checks that.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_LT(glm::length(root->position() - engine::Vector3(1000)), 1e-4f);
    const auto& rt = walk()->renderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 1080);
    EXPECT_EQ(rt->height(), 1920);
    EXPECT_EQ(rt->depth, 16);
    // Camera and on-screen image must share this very texture: the one draws into it and the other
    // displays it.
    EXPECT_EQ(walk()->playerCam->targetTexture, rt);
    EXPECT_EQ(walk()->cameraImage->texture, rt);
    EXPECT_TRUE(At("Start"));
    ExpectFacing({0, 0, 1});

    EXPECT_EQ(Keys(), "Forward");
    EXPECT_FALSE(walk()->buttonGroup()->interactable);
    RunFor(0.6f);
    EXPECT_TRUE(Ready()) << "the controls fade in, then answer";

    // A weak pointer watches the texture without owning it. A shared copy held here would keep it
    // alive, and expired() could never turn true.
    std::weak_ptr<engine::RenderTexture> texture = rt;
    engine::Ref<engine::GameObject> maze = walk()->root3D;
    Click("Quit");
    Step();
    EXPECT_FALSE(MachineOpen());
    EXPECT_FALSE(maze) << "the maze leaves with the machine";
    EXPECT_TRUE(texture.expired()) << "and so does its picture";
}

TEST_F(Galleries, ACorridorIsWalkedThroughAndTheRightAlcoveSolves) {
    RunFor(0.6f);
    ClearHeard();
    Click("Forward");
    EXPECT_FALSE(walk()->buttonGroup()->interactable) << "a move hides the controls at the press";
    EXPECT_EQ(walk()->buttonGroup()->alpha, 0);
    ASSERT_TRUE(RunUntil([this] { return At("Corridor"); }, 2));
    // The corridor was reached a moment ago; 0.2 seconds later the player must already have left
    // it without a new press.
    RunFor(0.2f);
    EXPECT_FALSE(At("Corridor")) << "no stop in a corridor";
    Arrive("Junction");
    EXPECT_EQ(Keys(), "Left Right");
    EXPECT_EQ(Steps(), 4) << "each leg of 1.25 s starts with a footstep, and another comes after a second";

    // A curved quarter turn of two seconds to the diagonal neighbour, then on by itself.
    Click("Right");
    // Half-way through the two-second turn both x and z have grown, so the player is cutting
    // across toward the diagonal neighbour and not moving along one axis first.
    RunFor(1);
    const engine::Vector3 p = walk()->player()->localPosition - Point("Junction")->localPosition;
    EXPECT_GT(p.x, 0.05f);
    EXPECT_LT(p.x, 0.45f);
    EXPECT_GT(p.z, 0.05f);
    EXPECT_LT(p.z, 0.45f);
    Arrive("EastAlcove");
    ExpectFacing({1, 0, 0});
    EXPECT_EQ(Keys(), "Right Backward") << "the alcove on the right, a wall ahead";

    // An in-place turn of one second toward the alcove.
    Click("Right");
    RunFor(0.5f);
    EXPECT_TRUE(At("EastAlcove"));
    // Turning on the spot leaves the position unchanged, so At() holds all along; facingCell() is
    // what shows that the turn has not finished.
    EXPECT_FALSE(walk()->facingCell());
    Arrive("EastAlcove", 2);
    ExpectFacing({0, 0, -1});
    EXPECT_TRUE(walk()->facingCell());
    // Directions are relative to the view. Now that the player faces -z, Forward leads into the
    // alcove and Right points to -x, back toward the junction.
    EXPECT_EQ(Keys(), "Forward Right");

    Click("Forward");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "52");
    EXPECT_TRUE(adv->cfg->GetMachine(39)->Succeeded());
    RunFor(1);
    // After a success the controls do not fade in again, unlike after a wrong alcove, where
    // closing the alert restores them.
    EXPECT_FALSE(walk()->buttonGroup()->interactable);
    EXPECT_EQ(adv->machineErrorCount(), 0);
}

TEST_F(Galleries, AWrongAlcoveCostsAMinuteAndADeadEndOnlyTurnsBack) {
    RunFor(0.6f);
    Click("Forward");
    Arrive("Junction");
    Click("Left");
    Arrive("WestAlcove");
    ExpectFacing({-1, 0, 0});
    // Facing -x, Forward leads to the dead end and Right, which is +z, is the side of the alcove.
    EXPECT_EQ(Keys(), "Forward Right") << "the side toward the alcove, with no way there";

    Click("Right");
    Arrive("WestAlcove", 2);
    ASSERT_TRUE(walk()->facingCell());
    Click("Forward");
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 2));
    EXPECT_EQ(adv->machineErrorCount(), 1);
    RunFor(1);
    EXPECT_FALSE(Ready()) << "nothing to press behind the alert";
    CloseAlert();
    // Closing the alert gives the controls back with the player still in front of the same alcove,
    // facing the same way.
    Arrive("WestAlcove", 2);
    EXPECT_TRUE(walk()->facingCell());
    ExpectFacing({0, 0, 1});
    EXPECT_EQ(Keys(), "Forward Left Right");

    Click("Left");
    Arrive("WestAlcove", 2);
    EXPECT_FALSE(walk()->facingCell());
    ExpectFacing({-1, 0, 0});
    Click("Forward");
    Arrive("WestEnd");
    EXPECT_EQ(Keys(), "Backward");

    Click("Backward");
    // The player turns round on the spot first, so after 1.9 seconds the position has not changed.
    // The walk back to the alcove then follows without another press.
    RunFor(1.9f);
    EXPECT_TRUE(At("WestEnd"));
    Arrive("WestAlcove");
    ExpectFacing({1, 0, 0});
    // The same alcove that lay to the right on the way in is now on the left, because the player
    // faces +x.
    EXPECT_EQ(Keys(), "Forward Left");
    EXPECT_EQ(adv->machineErrorCount(), 1);
}

TEST_F(Galleries, ALinkLiesInADirectionWithinFiveDegreesAndTheFirstOneWins) {
    auto& wps = walk()->waypoints;
    const int junction = 2, westTurn = 3;
    // Guards the fixed indices: if the order of the template's waypoints changes, the test stops
    // here instead of checking the wrong links.
    ASSERT_EQ(wps[junction].transform.get(), Point("Junction"));
    // A second way out of the junction, 3 degrees further left than the west turn.
    engine::GameObject* extra = engine::GameObject::Create("WaypointExtra", walk()->root3D->transform());
    const engine::Vector3 from = Point("Junction")->localPosition;
    // Angles are measured from +z toward +x, so 0 is straight ahead, -90 is -x, and the west turn
    // lies at -45.
    const auto dir = [](float degrees) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        return engine::Vector3(std::sin(r), 0, std::cos(r));
    };
    extra->transform()->localPosition = from + 0.7f * dir(-48);
    // The extra point must be in this list as well as among the links, since GetWaypoint returns
    // an index into the list.
    wps.push_back({extra->transform(), {}, nullptr});
    const int extraIndex = static_cast<int>(wps.size()) - 1;

    struct Case { float degrees; int expected; };
    // The west turn lies at -45 and the extra link at -48. At -49.9 both are within five degrees
    // and the west turn wins by being listed first, though the extra one is nearer. At -39.9 the
    // gaps are 5.1 and 8.1, so nothing matches; at -52 they are 7 and 4, so only the extra one
    // does.
    for (Case c : {Case{-45, westTurn}, Case{-49.9f, westTurn}, Case{-40.1f, westTurn}, Case{-39.9f, -1},
                   Case{-52, extraIndex}, Case{0, -1}}) {
        SCOPED_TRACE(c.degrees);
        wps[junction].links.push_back(extra->transform());
        EXPECT_EQ(walk()->GetWaypoint(junction, dir(c.degrees)), c.expected);
        wps[junction].links.pop_back();
    }
    // Both within five degrees: the one listed first decides.
    wps[junction].links.insert(wps[junction].links.begin(), extra->transform());
    EXPECT_EQ(walk()->GetWaypoint(junction, dir(-46)), extraIndex);
    // A link that is no waypoint leads nowhere.
    wps.pop_back();
    EXPECT_EQ(walk()->GetWaypoint(junction, dir(-48)), -1);
}

TEST_F(Galleries, TheHiddenPanelCanStillFailOrSolve) {
    engine::GameObject* panel = Object("Panel");
    ASSERT_FALSE(Shown(panel));
    // The panel is inactive in the template, so the test has to switch it on before its buttons
    // can be pressed.
    panel->SetActive(true);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    ClearHeard();
    Click("Error");
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_FALSE(group->interactable);
    RunFor(0.6f);
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(adv->machineErrorCount(), 1);
    CloseAlert();
    EXPECT_TRUE(group->interactable);
    Click("Success");
    // The result comes about half a second after the press: nothing at 0.4 seconds, the solution
    // by 0.6. The panel is locked meanwhile, and stays locked after a success while closing the
    // alert of an error unlocks it.
    RunFor(0.4f);
    EXPECT_FALSE(SolutionShown());
    RunFor(0.2f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_FALSE(group->interactable);
}

TEST(BezierSpline, AQuarterTurnFollowsItsTransformAndItsMirror) {
    auto* go = engine::GameObject::Create("Curve");
    auto* s = go->AddComponent<kavrin::BezierSpline>();
    // The usual handle length with which one cubic Bezier curve approximates a quarter of a unit
    // circle.
    const float k = 0.5523f;
    // In its own space the curve leaves the origin along +x and reaches (1, 0, 1) heading along
    // +z, round the centre (0, 0, 1).
    s->points = {{0, 0, 0}, {k, 0, 0}, {1, 0, 1 - k}, {1, 0, 1}};
    go->transform()->localPosition = {5, 0, 5};
    // This rotation takes local +x to world +z and local +z to world -x. The end point (1, 0, 1)
    // becomes (-1, 0, 1), and with the offset (4, 0, 6).
    go->transform()->localRotation = glm::angleAxis(-engine::Mathf::PI / 2, engine::Vector3(0, 1, 0));
    struct Case { float mirror; engine::Vector3 end; engine::Vector3 endDir; };
    for (Case c : {Case{1, {4, 0, 6}, {-1, 0, 0}}, Case{-1, {6, 0, 6}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.mirror);
        // A z scale of -1 turns the left turn into a right turn: the end (1, 0, -1) rotates to (1,
        // 0, 1) and lands on (6, 0, 6). The start point and start direction have no z part and
        // stay the same.
        go->transform()->localScale = {1, 1, c.mirror};
        EXPECT_LT(glm::length(s->GetPoint(0) - engine::Vector3(5, 0, 5)), 1e-4f);
        EXPECT_LT(glm::length(s->GetDirection(0) - engine::Vector3(0, 0, 1)), 1e-4f);
        EXPECT_LT(glm::length(s->GetPoint(1) - c.end), 1e-4f);
        EXPECT_LT(glm::length(s->GetDirection(1) - c.endDir), 1e-4f);
        // Half-way it keeps close to the circle of radius one round (end.x, 0, 5).
        EXPECT_NEAR(glm::length(s->GetPoint(0.5f) - engine::Vector3(c.end.x, 0, 5)), 1, 0.01f);
        // GetDirection must return a unit vector between the ends too, not the raw derivative of
        // the curve.
        EXPECT_NEAR(glm::length(s->GetDirection(0.5f)), 1, 1e-4f);
    }
    // This test runs without the game fixture, so it removes the object it created itself.
    engine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace machinetest
