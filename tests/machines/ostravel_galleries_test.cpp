// Ostravel's galleries through their real template: the walk is built from
// the same grid the survey plan on the cards is drawn from; its corridors are
// walked through, its corners turned on the curve, its niches chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "content/AdventureCfg.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"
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

// The ID and number select the template Machine_Ostravel_39, so both must match it. "52" is the
// single solution the walk can show.
const char* kOstravel = R"({"ID": "Ostravel", "number": 4, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1}], "hints": [{"number": 39}],
  "machines": [{"number": 39, "solutions": "52"}]})";

// Reads from the source tree, the same data the plan comes from. The result may be null, so the
// caller checks it before use.
std::unique_ptr<engine::JsonNode> ReadResource(const std::string& path) {
    std::ifstream in(gametest::SourceRoot() / "assets/resources" / path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::ParseJson(ss.str()).root;
}

class Galleries : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Ostravel", kOstravel);
        OpenMachine(39);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use walk() without checking for null.
        ASSERT_TRUE(MachineOpen());
        Step();
    }
    kavrin::MachineOstravel_39* walk() const { return machine<kavrin::MachineOstravel_39>(); }
    // Waypoints are children of the maze root, named "Waypoint" plus the short name used in these
    // tests. An unknown name gives null, which At() turns into false but direct users would
    // dereference.
    engine::Transform* Point(const std::string& name) const {
        return walk()->root3D->transform()->Find("Waypoint" + name);
    }
    // Compares local positions, so it makes no difference that the maze stands far from the world
    // origin.
    bool At(const std::string& name) const {
        engine::Transform* p = Point(name);
        return p && glm::length(walk()->player()->localPosition - p->localPosition) < 0.01f;
    }
    // Both conditions matter: the controls must accept presses and have finished fading in.
    bool Ready() const { return walk()->buttonGroup()->interactable && walk()->buttonGroup()->alpha > 0.999f; }
    // Being at a waypoint is not enough, since the player also passes through points without
    // stopping; the controls must be back too. This works for turns on the spot as well, because a
    // press disables the controls at once. A failed ASSERT here leaves only this helper, and the
    // test goes on.
    void Arrive(const std::string& name, float seconds = 12) {
        ASSERT_TRUE(RunUntil([&] { return At(name) && Ready(); }, seconds)) << "never stopped at " << name;
    }
    // The movement buttons shown, in a fixed order.
    std::string Keys() const {
        std::string out;
        for (const char* n : {"Forward", "Left", "Right", "Backward"})
            if (Shown(Object(n))) out += out.empty() ? n : std::string(" ") + n;
        return out;
    }
    // The direction given must have unit length, as it is subtracted from the player's forward
    // vector. The tolerance amounts to about 0.06 degrees.
    void ExpectFacing(engine::Vector3 dir) const {
        const engine::Vector3 f = walk()->player()->forward();
        EXPECT_LT(glm::length(f - dir), 1e-3f) << f.x << "," << f.y << "," << f.z;
    }
    // Adds up the three step recordings, so it does not matter which of them was played.
    int Steps() const { return Heard("step_1") + Heard("step_2") + Heard("step_3"); }
};

TEST_F(Galleries, TheMazeIsSeenThroughItsOwnCameraAndGoesWithTheMachine) {
    engine::Transform* root = walk()->root3D->transform();
    // The maze is a scene root of its own, not a child of the machine, so removing the machine's
    // object would not take it along by itself. The end of this test checks that it goes too.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_LT(glm::length(root->position() - engine::Vector3(1000)), 1e-4f);
    const auto& rt = walk()->renderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 1080);
    EXPECT_EQ(rt->height(), 1920);
    EXPECT_EQ(rt->depth, 16);
    EXPECT_EQ(walk()->playerCam->targetTexture, rt);
    EXPECT_EQ(walk()->cameraImage->texture, rt);
    EXPECT_TRUE(At("Start"));
    ExpectFacing({0, 0, 1});

    EXPECT_EQ(Keys(), "Forward");
    EXPECT_FALSE(walk()->buttonGroup()->interactable);
    RunFor(0.6f);
    EXPECT_TRUE(Ready()) << "the controls fade in, then answer";

    // A weak_ptr watches the texture without owning it; a shared_ptr copied here would keep it
    // alive and expired() would stay false.
    std::weak_ptr<engine::RenderTexture> texture = rt;
    engine::Ref<engine::GameObject> maze = walk()->root3D;
    Click("Quit");
    Step();
    EXPECT_FALSE(MachineOpen());
    EXPECT_FALSE(maze) << "the maze leaves with the machine";
    EXPECT_TRUE(texture.expired()) << "and so does its picture";
}

// What the walk is built of, read from the plan's data file: a boundary
// waypoint between every two gallery squares that touch, a stop in the shaft,
// at every dead end and beside every niche, each niche beside exactly one
// stop, to its side, and the destination niche at the end of the walk.
TEST_F(Galleries, TheWalkFollowsTheGridThePlanIsDrawnFrom) {
    auto data = ReadResource("MachineData/Machine_Ostravel_39.json");
    ASSERT_NE(data, nullptr);
    const engine::JsonNode* map = data->Find("map");
    ASSERT_TRUE(map && map->IsArray());
    using Cell = std::pair<int, int>;
    std::set<Cell> open;
    std::map<char, Cell> niches;
    Cell shaft{0, 0};
    const int h = map->Count();
    for (int r = 0; r < h; ++r) {
        const std::string& row = map->At(r)->Text();
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            // Text rows run from the top down while z grows upwards, so the row is flipped: with 7
            // rows, row 0 becomes z 6 and row 6 becomes z 0.
            const Cell c{x, h - 1 - r};
            // The shaft is a walkable square as well. Niche letters are not added, so no boundary
            // is expected between a gallery and a niche.
            if (row[x] == '.' || row[x] == 'S') open.insert(c);
            if (row[x] == 'S') shaft = c;
            if (row[x] >= 'A' && row[x] <= 'E') niches[row[x]] = c;
        }
    }
    // Positions are relative to the shaft, which lies at the local origin. With the shaft at 4,0,
    // square 3,2 is at (-1, 0, 2). Doubles let the same function place half squares.
    auto place = [&](double x, double z) { return engine::Vector3(static_cast<float>(x - shaft.first), 0, static_cast<float>(z - shaft.second)); };
    auto pointAt = [&](engine::Vector3 p) -> const kavrin::MachineOstravel_39::Waypoint* {
        for (const auto& w : walk()->waypoints)
            if (glm::length(w.transform->localPosition - p) < 1e-4f) return &w;
        return nullptr;
    };
    auto neighbours = [&](Cell c) {
        int n = 0;
        for (Cell d : {Cell{0, 1}, Cell{1, 0}, Cell{0, -1}, Cell{-1, 0}}) n += open.count({c.first + d.first, c.second + d.second});
        return n;
    };
    size_t boundaries = 0, stops = 0;
    for (const Cell& c : open)
        for (Cell d : {Cell{0, 1}, Cell{1, 0}})
            if (open.count({c.first + d.first, c.second + d.second})) {
                ++boundaries;
                // The boundary lies halfway between the two centres: squares 4,2 and 4,3 share one
                // at x 4, z 2.5, before the shaft is subtracted.
                const auto* w = pointAt(place(c.first + d.first * 0.5, c.second + d.second * 0.5));
                EXPECT_NE(w, nullptr) << "no waypoint between " << c.first << "," << c.second << " and its neighbour";
            }
    for (const Cell& c : open) {
        bool beside = false;
        // A distance of 1 means sharing a side; a diagonal neighbour gives 2 and does not count.
        for (const auto& [letter, n] : niches) beside |= std::abs(n.first - c.first) + std::abs(n.second - c.second) == 1;
        // Plain corridor squares, corners and crossings have no stop of their own unless they are
        // the shaft, touch a niche or have exactly one open neighbour.
        if (c != shaft && !beside && neighbours(c) != 1) continue;
        ++stops;
        const auto* w = pointAt(place(c.first, c.second));
        ASSERT_NE(w, nullptr) << "no stop in " << c.first << "," << c.second;
        EXPECT_EQ(static_cast<int>(w->links.size()), neighbours(c)) << "a stop leads to each of its boundaries";
    }
    // The lookups above find missing waypoints; only this total notices surplus ones.
    EXPECT_EQ(walk()->waypoints.size(), boundaries + stops);

    for (const auto& [letter, n] : niches) {
        SCOPED_TRACE(std::string(1, letter));
        engine::Transform* cell = walk()->root3D->transform()->Find(std::string("Cell") + letter);
        ASSERT_NE(cell, nullptr);
        EXPECT_LT(glm::length(cell->localPosition - place(n.first, n.second)), 1e-4f);
        int owners = 0;
        for (const auto& w : walk()->waypoints) {
            if (w.cell.get() != cell) continue;
            ++owners;
            // Beside the stop, never straight ahead of one of its ways out.
            const engine::Vector3 toNiche = cell->localPosition - w.transform->localPosition;
            for (const auto& l : w.links)
                EXPECT_NEAR(glm::dot(glm::normalize(l->localPosition - w.transform->localPosition), toNiche), 0, 1e-4f);
        }
        EXPECT_EQ(owners, 1);
    }
    const std::string dest = data->Find("destination")->Text();
    ASSERT_NE(walk()->destPoint, nullptr);
    // The destination is the stop beside the niche, not the niche's own cell object.
    EXPECT_EQ(walk()->destPoint->gameObject()->name, "WaypointNiche" + dest);
}

TEST_F(Galleries, ACorridorIsWalkedThroughAndTheRightNicheSolves) {
    RunFor(0.6f);
    ClearHeard();
    Click("Forward");
    EXPECT_FALSE(walk()->buttonGroup()->interactable) << "a move hides the controls at the press";
    EXPECT_EQ(walk()->buttonGroup()->alpha, 0);
    ASSERT_TRUE(RunUntil([this] { return At("Port4_0n"); }, 2));
    RunFor(0.2f);
    EXPECT_FALSE(At("Port4_0n")) << "no stop in a corridor";
    Arrive("Port4_2n");
    EXPECT_EQ(Keys(), "Forward Left Right") << "the first crossing";
    EXPECT_GE(Steps(), 3) << "footsteps all the way";

    // A curved quarter turn of two seconds to the diagonal boundary, then on by itself.
    Click("Left");
    RunFor(1);
    // Port4_2n is the north side of square 4,2, at (4, 2.5), and the curve ends on the east side
    // of 3,3, at (3.5, 3). The full offset is therefore (-0.5, 0.5), and half-way through both
    // parts must lie strictly between the ends.
    const engine::Vector3 p = walk()->player()->localPosition - Point("Port4_2n")->localPosition;
    EXPECT_LT(p.x, -0.05f);
    EXPECT_GT(p.x, -0.45f);
    EXPECT_GT(p.z, 0.05f);
    EXPECT_LT(p.z, 0.45f);
    Arrive("Port1_3e");
    ExpectFacing({-1, 0, 0});
    EXPECT_EQ(Keys(), "Left") << "a corner: only the turn";
    Click("Left");
    Arrive("NicheC");
    ExpectFacing({0, 0, -1});
    EXPECT_EQ(Keys(), "Forward Right") << "the niche on the right, the gallery on ahead";

    // An in-place turn of one second toward the niche.
    Click("Right");
    RunFor(0.5f);
    EXPECT_TRUE(At("NicheC"));
    EXPECT_FALSE(walk()->facingCell());
    Arrive("NicheC", 2);
    ExpectFacing({-1, 0, 0});
    EXPECT_TRUE(walk()->facingCell());
    // Facing west now, forward leads into the niche, left is the gallery on to the south and right
    // the way back north.
    EXPECT_EQ(Keys(), "Forward Left Right");

    Click("Forward");
    // No frame passes between the press and this check: the right niche solves at once.
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "52");
    EXPECT_TRUE(adv->cfg->GetMachine(39)->Succeeded());
    RunFor(1);
    // After a success the controls stay off, unlike after a wrong niche.
    EXPECT_FALSE(walk()->buttonGroup()->interactable);
    EXPECT_EQ(adv->machineErrorCount(), 0);
}

TEST_F(Galleries, AWrongNicheCostsAMinuteAndADeadEndOnlyTurnsBack) {
    RunFor(0.6f);
    Click("Forward");
    Arrive("Port4_2n");
    Click("Right");
    Arrive("NicheE");
    ExpectFacing({1, 0, 0});
    // The player faces east into the dead end, so forward is missing and the niche to the south is
    // on the right.
    EXPECT_EQ(Keys(), "Right Backward") << "the niche beside a dead end";

    Click("Right");
    Arrive("NicheE", 2);
    ASSERT_TRUE(walk()->facingCell());
    Click("Forward");
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 2));
    EXPECT_EQ(adv->machineErrorCount(), 1);
    RunFor(1);
    EXPECT_FALSE(Ready()) << "nothing to press behind the alert";
    CloseAlert();
    Arrive("NicheE", 2);
    EXPECT_TRUE(walk()->facingCell());
    ExpectFacing({0, 0, -1});
    EXPECT_EQ(Keys(), "Forward Right") << "forward into the niche, right back toward the gallery";

    // Back out through the crossing, up to the next one, west past niche A.
    Click("Right");
    Arrive("NicheE", 2);
    ExpectFacing({-1, 0, 0});
    EXPECT_EQ(Keys(), "Forward Left");
    Click("Forward");
    Arrive("Port4_3e");
    ExpectFacing({-1, 0, 0});
    EXPECT_EQ(Keys(), "Forward Left Right");
    // North from the crossing the player passes the side of square 4,3 without a halt and stops at
    // the next crossing.
    Click("Right");
    Arrive("Port4_4n");
    Click("Left");
    Arrive("NicheA");
    EXPECT_EQ(Keys(), "Forward Right");
    Click("Forward");
    Arrive("End1_5");
    EXPECT_EQ(Keys(), "Backward") << "a bare dead end";
    Click("Backward");
    // Turning back takes longer than this on the spot. Unlike a turn toward a niche, it then walks
    // on by itself to the next stop.
    RunFor(1.9f);
    EXPECT_TRUE(At("End1_5"));
    Arrive("NicheA");
    ExpectFacing({1, 0, 0});
    EXPECT_EQ(adv->machineErrorCount(), 1);
}

TEST_F(Galleries, ALinkLiesInADirectionWithinFiveDegreesAndTheFirstOneWins) {
    auto& wps = walk()->waypoints;
    auto index = [&](const std::string& name) {
        for (size_t i = 0; i < wps.size(); ++i)
            if (wps[i].transform.get() == Point(name)) return static_cast<int>(i);
        return -1;
    };
    const int crossing = index("Port4_2n"), westTurn = index("Port3_3e");
    ASSERT_GE(crossing, 0);
    ASSERT_GE(westTurn, 0);
    // A second way out of the crossing, 3 degrees further left than the west turn.
    engine::GameObject* extra = engine::GameObject::Create("WaypointExtra", walk()->root3D->transform());
    const engine::Vector3 from = Point("Port4_2n")->localPosition;
    // Angles are measured from straight ahead (+z), and negative ones lie to the left: -45 gives
    // about (-0.71, 0, 0.71).
    const auto dir = [](float degrees) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        return engine::Vector3(std::sin(r), 0, std::cos(r));
    };
    extra->transform()->localPosition = from + 0.7f * dir(-48);
    // Appended last, with no links and no niche. It may move the vector's elements, so references
    // to single waypoints must be taken after it.
    wps.push_back({extra->transform(), {}, nullptr});
    const int extraIndex = static_cast<int>(wps.size()) - 1;

    struct Case { float degrees; int expected; };
    // The west turn lies at -45 and the extra link at -48. At -49.9 the west turn is 4.9 off and
    // wins because it is listed first, although the extra is only 1.9 off. At -39.9 it is 5.1 off
    // and nothing matches; at -52 it is 7 off, leaving the extra at 4.
    for (Case c : {Case{-45, westTurn}, Case{-49.9f, westTurn}, Case{-40.1f, westTurn}, Case{-39.9f, -1},
                   Case{-52, extraIndex}, Case{20, -1}}) {
        SCOPED_TRACE(c.degrees);
        wps[static_cast<size_t>(crossing)].links.push_back(extra->transform());
        EXPECT_EQ(walk()->GetWaypoint(crossing, dir(c.degrees)), c.expected);
        wps[static_cast<size_t>(crossing)].links.pop_back();
    }
    // Both within five degrees: the one listed first decides.
    auto& links = wps[static_cast<size_t>(crossing)].links;
    // With the extra link in front, -46 now goes to it at 2 degrees off, although the west turn is
    // only 1 off.
    links.insert(links.begin(), extra->transform());
    EXPECT_EQ(walk()->GetWaypoint(crossing, dir(-46)), extraIndex);
    // A link that is no waypoint leads nowhere.
    wps.pop_back();
    EXPECT_EQ(walk()->GetWaypoint(crossing, dir(-48)), -1);
}

TEST_F(Galleries, TheHiddenPanelCanStillFailOrSolve) {
    engine::GameObject* panel = Object("Panel");
    ASSERT_FALSE(Shown(panel));
    // The panel is inactive in the template, so the test switches it on to reach its two buttons.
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
    // The solution comes with a delay: still absent after 0.4 seconds, there after 0.6. The panel
    // is then left locked, whereas closing the alert had unlocked it.
    RunFor(0.4f);
    EXPECT_FALSE(SolutionShown());
    RunFor(0.2f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_FALSE(group->interactable);
}

TEST(BezierSpline, AQuarterTurnFollowsItsTransformAndItsMirror) {
    auto* go = engine::GameObject::Create("Curve");
    auto* s = go->AddComponent<kavrin::BezierSpline>();
    // The usual handle length with which a cubic curve approximates a quarter circle of radius
    // one. In local space it leaves the origin along +x and arrives at (1, 0, 1) along +z.
    const float k = 0.5523f;
    s->points = {{0, 0, 0}, {k, 0, 0}, {1, 0, 1 - k}, {1, 0, 1}};
    go->transform()->localPosition = {5, 0, 5};
    // Turns local +x into +z and local +z into -x, so the end (1, 0, 1) becomes (-1, 0, 1) and,
    // after the move by (5, 0, 5), (4, 0, 6).
    go->transform()->localRotation = glm::angleAxis(-engine::Mathf::PI / 2, engine::Vector3(0, 1, 0));
    struct Case { float mirror; engine::Vector3 end; engine::Vector3 endDir; };
    for (Case c : {Case{1, {4, 0, 6}, {-1, 0, 0}}, Case{-1, {6, 0, 6}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.mirror);
        // The scale applies before the rotation: with -1 the end is first (1, 0, -1), then turned
        // to (1, 0, 1) and moved to (6, 0, 6). That makes a left turn into a right one with the
        // same points.
        go->transform()->localScale = {1, 1, c.mirror};
        EXPECT_LT(glm::length(s->GetPoint(0) - engine::Vector3(5, 0, 5)), 1e-4f);
        EXPECT_LT(glm::length(s->GetDirection(0) - engine::Vector3(0, 0, 1)), 1e-4f);
        EXPECT_LT(glm::length(s->GetPoint(1) - c.end), 1e-4f);
        EXPECT_LT(glm::length(s->GetDirection(1) - c.endDir), 1e-4f);
        // Half-way it keeps close to the circle of radius one round (end.x, 0, 5).
        EXPECT_NEAR(glm::length(s->GetPoint(0.5f) - engine::Vector3(c.end.x, 0, 5)), 1, 0.01f);
        EXPECT_NEAR(glm::length(s->GetDirection(0.5f)), 1, 1e-4f);
    }
    // No fixture stands behind this test, so it removes its object itself.
    engine::Object::DestroyImmediate(go);
}

}  // namespace
}  // namespace machinetest
