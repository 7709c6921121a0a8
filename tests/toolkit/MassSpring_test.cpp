// Springs stepped frame by frame on the virtual clock.
#include <cmath>

#include "ToolkitFixture.h"
#include "toolkit/MassSpring.h"
#include "toolkit/MassSpringActuator.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

// Drives a 2D mass-spring component through fixed time steps and compares its acceleration, speed,
// simulated position and transform with values worked out by hand. MakeSpring places an object,
// adds the spring and runs one frame, so the tests start from a spring at rest on its own target.
// A test then sets a target or teleports, steps the shared headless backend and reads the result.
// The simulated pos and the object's transform are separate state: pos moves in small steps, while
// the transform waits until the gap is large enough. The last test covers the standalone
// actuators, which are updated by hand and have no object.
class MassSpringTest : public ToolkitTest {
protected:
    // A spring at `start`, through its first frame (which puts its target on itself).
    MassSpring* MakeSpring(Vector3 start, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("spring", parent);
        go->transform()->localPosition = start;
        MassSpring* s = go->AddComponent<MassSpring>();
        backend.Step(0.1f);
        return s;
    }
};

TEST_F(MassSpringTest, StartsAtRestThenAccumulatesSmallMovesAndPullsFromTheRealPosition) {
    MassSpring* s = MakeSpring(Vector3(3, 4, 7));
    EXPECT_EQ(s->target(), Vector2(3, 4)) << "the first frame aims at the object's own place";
    backend.Step(0.1f);
    EXPECT_EQ(s->transform()->localPosition, Vector3(3, 4, 7)) << "at rest";

    // Puts the object, pos and target on the origin together, so the worked numbers below start
    // from zero speed and a gap of exactly 10. The z of 7 is left alone.
    s->TeleportLocal(Vector2(0, 0));
    s->SetTarget(Vector2(10, 0));
    // Frame 1 (dt 0.1 clamped to 0.05): acc = 10*10 = 100, speed 5, pos 0.25: not written yet.
    backend.Step(0.1f);
    EXPECT_NEAR(s->acc.x, 100, 1e-4f);
    EXPECT_NEAR(s->speed.x, 5, 1e-4f);
    EXPECT_NEAR(s->pos.x, 0.25f, 1e-5f);
    EXPECT_EQ(s->transform()->localPosition.x, 0);
    // Frame 2: the force still sees the object at 0: 100 - 20*5 = 0; pos 0.5 is exactly half a unit: still held.
    backend.Step(0.1f);
    EXPECT_NEAR(s->acc.x, 0, 1e-4f);
    EXPECT_NEAR(s->pos.x, 0.5f, 1e-5f);
    EXPECT_EQ(s->transform()->localPosition.x, 0);
    // Frame 3: pos 0.75 is past half a unit: written, third coordinate kept.
    backend.Step(0.1f);
    EXPECT_NEAR(s->transform()->localPosition.x, 0.75f, 1e-5f);
    EXPECT_EQ(s->transform()->localPosition.z, 7);

    // The last half unit is crept over slowly: the held object keeps pulling while pos drifts.
    for (int i = 0; i < 600; ++i) backend.Step(1.0f / 30);
    // The tolerance can't be tighter than half a unit, because the transform may stay that far
    // behind pos without being written.
    EXPECT_NEAR(s->distanceToTarget(), 0, 0.5f) << "settles within the write threshold";
}

TEST_F(MassSpringTest, LimitsOvershootAndNeverRebound) {
    struct Case {
        const char* what;
        bool neverRebound;
        bool overshoots;
    };
    for (Case c : {Case{"free spring overshoots", false, true}, Case{"never-rebound stops on the target", true, false}}) {
        MassSpring* s = MakeSpring(Vector3(0, 0, 0));
        // With so little damping the spring passes its target, which gives neverRebound something
        // to stop. The same setup without the flag is the control case.
        s->damping = 1;  // under-damped
        s->maxSpeedMagnitude = 20;
        s->neverRebound = c.neverRebound;
        s->SetTarget(Vector2(10, 0));
        float maxX = 0, maxSpeed = 0;
        for (int i = 0; i < 200; ++i) {
            backend.Step(1.0f / 30);
            maxX = std::max(maxX, s->pos.x);
            maxSpeed = std::max(maxSpeed, glm::length(s->speed));
        }
        // Comparing the bool with c.overshoots checks both directions: the free spring has to pass
        // 10.5, and the other must not.
        EXPECT_EQ(maxX > 10.5f, c.overshoots) << c.what << " max x " << maxX;
        EXPECT_LE(maxSpeed, 20 + 1e-3f) << c.what;
        if (c.neverRebound) {
            EXPECT_EQ(s->speed, Vector2(0, 0)) << c.what;
            // Exact equality holds because the stop puts pos on the target and clears the speed,
            // rather than closing in on it gradually.
            EXPECT_EQ(s->pos, Vector2(10, 0)) << c.what;
        }
        // Removes this case's spring at once, so it is not stepped along with the next one.
        Object::DestroyImmediate(s->gameObject());
    }

    // Acceleration limit and the 0.05 s cap on one long frame.
    MassSpring* s = MakeSpring(Vector3(0, 0, 0));
    // The raw pull would be 10 * 100 = 1000 and is cut to 50. The 1 s frame counts as 0.05 s, so
    // the speed after it is 50 * 0.05 = 2.5.
    s->maxAccMagnitude = 50;
    s->SetTarget(Vector2(0, 100));
    backend.Step(1.0f);
    EXPECT_NEAR(glm::length(s->acc), 50, 1e-3f);
    EXPECT_NEAR(s->speed.y, 2.5f, 1e-4f);
}

TEST_F(MassSpringTest, DistanceCallbackTurningAndTeleports) {
    MassSpring* s = MakeSpring(Vector3(0, 0, 0));
    int calls = 0;
    s->distanceEventAction = [&](MassSpring* who) {
        EXPECT_EQ(who, s);
        ++calls;
    };
    s->directionToOrientation = true;
    s->SetTarget(Vector2(5, 0));
    // The callback fires on crossing into the radius, so the previous squared distance has to
    // start outside it. 25 is 5 squared, the gap to the target just set.
    s->previousDistanceSq = 25;
    for (int i = 0; i < 200; ++i) backend.Step(1.0f / 30);
    EXPECT_EQ(calls, 1) << "entering the radius once";
    // Turning the up axis from +y to +x is -90 degrees about z, which reads back as 270.
    EXPECT_NEAR(s->transform()->localEulerAngles().z, 270, 0.01f) << "up axis along +x (-90 degrees)";

    // Teleporting away from a far target reports it first; next to it, not.
    s->SetTarget(Vector2(20, 0));
    s->TeleportLocal(Vector2(-3, 2));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s->target(), Vector2(-3, 2));
    EXPECT_EQ(s->pos, Vector2(-3, 2));
    EXPECT_EQ(s->transform()->localPosition, Vector3(-3, 2, 0));
    // The object already sits on its target (-3, 2), so leaving it is not reported. The jump of
    // 0.2 is under the half-unit threshold and is still written, since a teleport sets the
    // transform directly.
    s->TeleportLocal(Vector2(-3, 2.2f));
    EXPECT_EQ(calls, 2);
    for (int i = 0; i < 30; ++i) backend.Step(1.0f / 30);
    EXPECT_EQ(s->transform()->localPosition, Vector3(-3, 2.2f, 0)) << "a teleport rests where it lands";
}

TEST_F(MassSpringTest, WorldSpaceUnderAMovedParentAndThePlaneChoice) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition = Vector3(100, 0, 0);
    MassSpring* s = MakeSpring(Vector3(1, 1, 0), parent->transform());
    s->useWorldPos = true;
    // The spring spent its first frame in local space. Calling OnEnable again after switching
    // useWorldPos makes it read pos afresh in world space: 100 + 1 = 101.
    s->OnEnable();
    EXPECT_EQ(s->pos, Vector2(101, 1)) << "world space";
    EXPECT_EQ(s->worldTarget(), Vector2(101, 1));
    // The parent stands at x = 100, so world 110 is stored as local 10. TeleportWorld below
    // converts the same way: 90 - 100 = -10.
    s->SetWorldTarget(Vector2(110, 1));
    EXPECT_EQ(s->target(), Vector2(10, 1)) << "stored in the parent's space";
    for (int i = 0; i < 300; ++i) backend.Step(1.0f / 30);
    EXPECT_NEAR(s->transform()->position().x, 110, 0.5f);
    s->TeleportWorld(Vector2(90, 5));
    EXPECT_EQ(s->transform()->localPosition, Vector3(-10, 5, 0));
    EXPECT_EQ(s->target(), Vector2(-10, 5));

    // Shifts object and target by the same amount, from -10 to -9, so the offset itself creates no
    // pull.
    s->OffsetLocal(Vector2(1, 0));
    EXPECT_EQ(s->target(), Vector2(-9, 5));
    EXPECT_EQ(s->transform()->localPosition, Vector3(-9, 5, 0));

    MassSpring* xz = MakeSpring(Vector3(0, 3, 0));
    xz->useXZ = true;
    // The first frame aimed at (x, y) = (0, 3). Once useXZ is on, the second coordinate means z,
    // so the teleport restates pos and target as x = 0, z = 0 and leaves the height of 3 alone.
    xz->TeleportLocal(Vector2(0, 0));
    xz->SetTarget(Vector2(0, 8));
    for (int i = 0; i < 300; ++i) backend.Step(1.0f / 30);
    EXPECT_NEAR(xz->transform()->localPosition.z, 8, 0.5f) << "moves along z";
    EXPECT_EQ(xz->transform()->localPosition.y, 3) << "height kept";
}

TEST_F(MassSpringTest, Actuators) {
    MassSpringActuator f(2, 10, 1);
    EXPECT_EQ(f.targetValue, 1);
    EXPECT_TRUE(f.IsFinished(0.01f));
    f.targetValue = 3;
    // Sets the frame delta to 0.1, which the Update calls without an argument use as their step.
    backend.Step(0.1f);
    f.Update();  // acc = 10*2 = 20, speed 2, value 1.2
    EXPECT_NEAR(f.acc, 20, 1e-4f);
    EXPECT_NEAR(f.speed, 2, 1e-4f);
    EXPECT_NEAR(f.value, 1.2f, 1e-5f);
    f.Update();  // acc = 10*1.8 - 2*2 = 14, speed 3.4, value 1.54
    EXPECT_NEAR(f.value, 1.54f, 1e-5f);
    EXPECT_FALSE(f.IsFinished(0.1f));
    f.Teleport(-4);
    EXPECT_TRUE(f.value == -4 && f.targetValue == -4 && f.speed == 0 && f.acc == 0);

    MassSpringActuatorVector2 v2(0, 10, Vector2(1, 1));
    EXPECT_EQ(v2.targetValue, Vector2(0, 0)) << "the target waits for the caller";
    // The whole 0.5 s is applied: the actuators do not have the 0.05 s cap that the component puts
    // on a frame.
    v2.Update(0.5f);  // acc = -10, speed -5, value 1 - 2.5
    EXPECT_NEAR(v2.value.x, -1.5f, 1e-5f);
    v2.Update();      // 0: the frame delta (0.1): acc 15 - (0) = 15, speed -3.5, value -1.85
    EXPECT_NEAR(v2.value.x, -1.85f, 1e-5f);

    MassSpringActuatorVector3 v3(0, 100, Vector3(0));
    v3.targetValue = Vector3(10, 0, 0);
    // The limits apply in sequence: acceleration is cut before it feeds the speed, and speed is
    // cut before it moves the value. That is why the value ends on 3 * 0.1 = 0.3 and not 0.5.
    v3.maxAccel = 50;
    v3.maxSpeed = 3;
    v3.Update(0.1f);  // acc 1000 -> 50, speed 5 -> 3, value 0.3
    EXPECT_NEAR(v3.acc.x, 50, 1e-4f);
    EXPECT_NEAR(v3.Speed().x, 3, 1e-4f);
    EXPECT_NEAR(v3.value.x, 0.3f, 1e-5f);
    v3.Teleport(Vector3(1, 2, 3));
    EXPECT_EQ(v3.Speed(), Vector3(0));
    EXPECT_EQ(v3.targetValue, Vector3(1, 2, 3));
}

}  // namespace
