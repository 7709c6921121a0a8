// Path data read from SVG text, sampled, measured and queried.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ToolkitFixture.h"
#include "engine/core/Resources.h"
#include "engine/render/LineRenderer.h"
#include "toolkit/BezierPath.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

// A second path with another id stands first, so a reader that takes the first path it meets, or
// ignores pathName, gets the wrong points. The style attribute between id and d checks that the
// two need not be neighbours.
std::string Svg(const std::string& id, const std::string& d) {
    return "<svg><path id=\"other\" d=\"M 5,5 L 6,6\"/>\n<path id=\"" + id + "\" style=\"x\" d=\"" + d + "\"/></svg>";
}

// Compares the length of the difference, so one tolerance of 0.0001 covers all three axes
// together.
void ExpectVec(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(glm::length(got - want), 0, 1e-4f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z
                                                    << ")";
}

class BezierPathTest : public ToolkitTest {
protected:
    // Builds a path without touching the disk. The scale and angle limit are set before loading
    // and sampling so that both steps can use them.
    BezierPath* Path(const std::string& d, float scale = 1, float limitAngle = 170) {
        BezierPath* p = GameObject::Create("path")->AddComponent<BezierPath>();
        p->pathName = "track";
        p->positionScale = scale;
        p->limitAngle = limitAngle;
        p->LoadFromSVGText(Svg("track", d));
        p->ComputePathPoints();
        return p;
    }
};

TEST_F(BezierPathTest, ReadsPathCommands) {
    using V = std::vector<Vector3>;
    struct Case {
        const char* d;
        float scale;
        V want;
    };
    // A straight line is stored as a cubic whose inner control points are its end and its start,
    // in that order, so each command adds three points to the opening one. For s and S the first
    // control point mirrors the previous curve's second one: in the scaled case (4,0) mirrored
    // about (6,0) gives (8,0). Lower-case commands count from the current point, and Z or an
    // unsupported Q stops the reading with the points so far kept.
    const Case cases[] = {
        {"M 0,0 L 10,0", 1, V{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}}},
        {"M10-5", 1, V{{10, 5, 0}}},  // the sign starts the second number; y turns up
        {"M 0 0 L 10 0 20 0", 1, V{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}}},  // no repeated letter: ends
        {"M 1,1 h 2 H 0", 1, V{{1, -1, 0}, {3, -1, 0}, {1, -1, 0}, {3, -1, 0}, {0, -1, 0}, {3, -1, 0}, {0, -1, 0}}},
        {"M0,0 c 1,0 2,0 3,0 s 1,1 2,0", 2, V{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {8, -2, 0}, {10, 0, 0}}},
        {"M 0,0 C 1,1 2,2 3,3 S 4,4 5,5", 1,
         V{{0, 0, 0}, {1, -1, 0}, {2, -2, 0}, {3, -3, 0}, {4, -4, 0}, {4, -4, 0}, {5, -5, 0}}},
        {"M 0,0 l 1,1\r\n\tl 1,1 Z L 9,9", 1, V{{0, 0, 0}, {1, -1, 0}, {0, 0, 0}, {1, -1, 0}, {2, -2, 0}, {1, -1, 0}, {2, -2, 0}}},
        {"M 0,0 L 1..2,3 L 4,0", 1, V{{0, 0, 0}}},  // a bad number: its point is not read, the path ends
        {"M 0.5,-1.25 Q 1,1 2,2", 1, V{{0.5f, 1.25f, 0}}},
        {"", 1, V{}},
    };
    for (const auto& c : cases) {
        BezierPath* p = Path(c.d, c.scale);
        // Has to be fatal, since the loop below indexes _controlPoints by the expected size.
        ASSERT_EQ(p->_controlPoints.size(), c.want.size()) << c.d;
        for (size_t i = 0; i < c.want.size(); ++i)
            ExpectVec(p->_controlPoints[i], c.want[i], std::string(c.d) + " #" + std::to_string(i));
        // Curves share their end points, so 7 points make (7 - 1) / 3 = 2 curves. The cast comes
        // before the subtraction because an unsigned 0 - 1 would wrap; as int, -1 / 3 is 0 for the
        // empty path.
        EXPECT_EQ(p->_curveCount, (static_cast<int>(c.want.size()) - 1) / 3) << c.d;
    }

    BezierPath* line = Path("M 0,0 L 10,0");
    ASSERT_EQ(line->_points.size(), 2u);
    ExpectVec(line->_points[1].pos, Vector3(10, 0, 0), "end");
    EXPECT_FLOAT_EQ(line->Length(), 10);
    ExpectVec(line->_points[1].dir, Vector3(1, 0, 0), "last point repeats the direction");
}

TEST_F(BezierPathTest, SamplingFollowsTheCurveWhenTheAngleLimitIsSmall) {
    const char* arc = "M 0,0 C 0,-10 10,-10 10,0";
    BezierPath* coarse = Path(arc);
    EXPECT_EQ(coarse->_points.size(), 2u) << "an ordinary curve keeps its ends by default";

    BezierPath* fine = Path(arc, 1, 2);
    ASSERT_GT(fine->_points.size(), 10u);
    // The reference length is the sum of 10000 short chords along the curve. The sampled length
    // has to come within one percent of it.
    float exact = 0;
    Vector3 prev = fine->Bezier(0, 0);
    for (int i = 1; i <= 10000; ++i) {
        Vector3 q = fine->Bezier(0, i / 10000.0f);
        exact += glm::length(q - prev);
        prev = q;
    }
    EXPECT_NEAR(fine->Length(), exact, exact * 0.01f);
    for (size_t i = 1; i < fine->_points.size(); ++i) {
        EXPECT_GT(fine->_points[i].dist, fine->_points[i - 1].dist);
        EXPECT_NEAR(glm::length(fine->_points[i - 1].dir), 1, 1e-4f);
        // The curve's x is 30t² - 20t³, which never falls between t = 0 and t = 1, so x can stand
        // in for the order along the curve.
        EXPECT_GE(fine->_points[i].pos.x, fine->_points[i - 1].pos.x) << "in order along the curve";
    }
    // Two curves join without repeating the shared point.
    BezierPath* two = Path("M 0,0 L 10,0 L 10,-10");
    // Two segments sampled to their ends would give four points if the corner were stored twice.
    ASSERT_EQ(two->_points.size(), 3u);
    EXPECT_FLOAT_EQ(two->Length(), 20);
}

TEST_F(BezierPathTest, LoadsFromAResourceAndReportsMissingOnes) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bezier-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it. With y turned up the path runs (0,0), (3,4), (3,0), which measures 5 + 4 = 9.
    std::ofstream(dir / "Paths.svg") << Svg("track", "M 0,0 L 3,-4 L 3,0");
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());

    GameObject* go = GameObject::Create("path");
    LineRenderer* lr = go->AddComponent<LineRenderer>();
    BezierPath* p = go->AddComponent<BezierPath>();
    EXPECT_TRUE(p->_points.empty()) << "no file name yet";
    // The resource is named without its extension, relative to the root set above.
    p->filename = "Paths";
    p->pathName = "track";
    p->Load();
    EXPECT_FLOAT_EQ(p->Length(), 9);
    ASSERT_EQ(lr->positionCount(), 3);
    ExpectVec(lr->GetPosition(1), Vector3(3, 4, 0), "drawn");
    // The path "other" is only √2 long, so a length that is still 9 shows the second Load did not
    // replace the points.
    p->pathName = "other";
    p->Load();
    EXPECT_FLOAT_EQ(p->Length(), 9) << "an already loaded path stays";

    {
        LogCapture log;
        BezierPath* missing = GameObject::Create("m")->AddComponent<BezierPath>();
        missing->pathName = "nope";
        missing->LoadFromSVG("Paths");
        EXPECT_TRUE(log.Contains("no path data found"));
        missing->LoadFromSVG("NoSuchFile");
        EXPECT_TRUE(log.Contains("path file not found"));
        // Sampling with no control points has to leave an empty path of length zero, and both
        // queries then report failure through their return value.
        missing->ComputePathPoints();
        EXPECT_TRUE(missing->_points.empty());
        EXPECT_EQ(missing->Length(), 0);
        float d = 1;
        int idx = -1;
        Vector3 pos, dir;
        EXPECT_FALSE(missing->GetPosAndDir(d, idx, pos, dir)) << "an empty path answers nothing";
        EXPECT_FALSE(missing->GetPosDirDist(Vector3(0), idx, pos, dir, d));
    }
    // The resource root is global, so the old one is put back before the folder it pointed to is
    // deleted.
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
}

TEST_F(BezierPathTest, PointAtADistanceInWorldSpace) {
    BezierPath* p = Path("M 0,0 L 10,0 L 10,-10");  // (0,0) -> (10,0) -> (10,10), length 20
    struct Case {
        float distance;
        int cursor;
        Vector3 pos;
        Vector3 dir;
        float distanceAfter;
        int cursorAfter;
    };
    // Directions are blended by how far along the segment the point lies and are not normalised:
    // at distance 5, halfway, (1,0) and (0,1) give (0.5,0.5). Distance 12 lies 2 into the second
    // segment, whose two ends share one direction. Distance 25 becomes 25 - 20 = 5.
    const Case cases[] = {
        {5, -1, {5, 0, 0}, {0.5f, 0.5f, 0}, 5, 0},   // the direction blends towards the next point's
        {12, -1, {10, 2, 0}, {0, 1, 0}, 12, 1},
        {12, 1, {10, 2, 0}, {0, 1, 0}, 12, 1},
        {25, 1, {5, 0, 0}, {0.5f, 0.5f, 0}, 5, 0},   // past the end: wraps once, the cursor restarts
        {0, -1, {0, 0, 0}, {1, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        // Distance and cursor are both read and written by the query, so each case works on
        // copies. A cursor of -1 means no earlier position.
        float d = c.distance;
        int idx = c.cursor;
        Vector3 pos, dir;
        ASSERT_TRUE(p->GetPosAndDir(d, idx, pos, dir));
        std::string what = "distance " + std::to_string(c.distance);
        ExpectVec(pos, c.pos, what);
        ExpectVec(dir, c.dir, what + " dir");
        EXPECT_FLOAT_EQ(d, c.distanceAfter) << what;
        EXPECT_EQ(idx, c.cursorAfter) << what;
    }
    // The object's own placement carries the path into the world.
    p->transform()->localPosition = Vector3(100, 0, 0);
    p->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    float d = 5;
    int idx = -1;
    Vector3 pos, dir;
    p->GetPosAndDir(d, idx, pos, dir);
    ExpectVec(pos, Vector3(100, 5, 0), "moved and turned");
    ExpectVec(dir, Vector3(-0.5f, 0.5f, 0), "turned direction");

    BezierPath* ten = Path("M 0,0 L 10,0");
    // On a path of length 10, a distance of 12 leaves 2 after one wrap, even though there is no
    // later segment to go to.
    d = 12;
    idx = -1;
    ten->GetPosAndDir(d, idx, pos, dir);
    ExpectVec(pos, Vector3(2, 0, 0), "wrapped on a single segment");
    EXPECT_FLOAT_EQ(d, 2);
}

TEST_F(BezierPathTest, ClosestPoint) {
    BezierPath* p = Path("M 0,0 L 10,0 L 10,-10");
    p->transform()->localPosition = Vector3(50, 50, 0);  // answers stay in the path's own space
    struct Case {
        const char* what;
        Vector3 ref;
        Vector3 pos;
        Vector3 dir;
        int cursorAfter;
    };
    // The ends are treated differently: before the start the answer is held at the first point,
    // while past the last one it runs on along the final segment, here to (10,14) although the
    // path stops at (10,10). The blend for (4,-3) is 0.6 of (1,0) and 0.4 of (0,1).
    const Case cases[] = {
        {"behind the first point", {-5, 1, 0}, {0, 0, 0}, {1, 0, 0}, 0},
        {"along the first segment", {4, -3, 0}, {4, 0, 0}, {0.6f, 0.4f, 0}, 0},  // blended like the distance query
        {"beside both segments: the corner", {4, 3, 0}, {10, 0, 0}, {0.5f, 0.5f, 0}, 0},
        {"outside the corner", {12, -1, 0}, {10, 0, 0}, {0.5f, 0.5f, 0}, 0},
        {"along the last segment", {11, 5, 0}, {10, 5, 0}, {0, 1, 0}, 1},
        {"past the end, unclamped", {11, 14, 0}, {10, 14, 0}, {0, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        int idx = -1;
        Vector3 pos, dir;
        float dist = -1;
        ASSERT_TRUE(p->GetPosDirDist(c.ref, idx, pos, dir, dist));
        ExpectVec(pos, c.pos, c.what);
        ExpectVec(dir, c.dir, std::string(c.what) + " dir");
        // The distance is measured from the reference to the returned point: (-5,1) to (0,0) is
        // √26, about 5.1.
        EXPECT_NEAR(dist, glm::length(c.ref - c.pos), 1e-4f) << c.what;
        EXPECT_EQ(idx, c.cursorAfter) << c.what;
    }
    // The cursor only moves forwards: from the last segment the start is out of reach.
    int idx = 1;
    Vector3 pos, dir;
    float dist;
    p->GetPosDirDist(Vector3(-5, 1, 0), idx, pos, dir, dist);
    ExpectVec(pos, Vector3(10, 1, 0), "kept on the later segment");
}

}  // namespace
