/*
 * Each frame Update turns the offset from the target into an acceleration, then a speed, then a
 * position, and moves the object once the change is large enough. pos is the running result and
 * can be ahead of the transform, so SetLocalPosition and SetPosition write both. They also refresh
 * the remembered distance that decides when distanceEventAction fires, while the target setters
 * refresh the flag that neverRebound relies on.
 */
#include "toolkit/MassSpring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Nolvarine {

using engine::Vector2;
using engine::Vector3;

namespace {

float LengthSq(Vector2 v) { return glm::dot(v, v); }

// Keeps the direction and shortens the length: (3, 4) with max 2.5 becomes (1.5, 2). A zero vector
// never reaches the division.
Vector2 ClampLength(Vector2 v, float max) {
    if (max > 0 && LengthSq(v) > max * max) return v * (max / std::sqrt(LengthSq(v)));
    return v;
}

Vector2 XY(Vector3 v) { return Vector2(v.x, v.y); }
Vector3 XY0(Vector2 v) { return Vector3(v.x, v.y, 0); }

}  // namespace

Vector2 MassSpring::From3DTo2D(Vector3 v) const { return useXZ ? Vector2(v.x, v.z) : Vector2(v.x, v.y); }

// The coordinate off the plane comes from current, so a move in the plane keeps the object's depth
// or height.
Vector3 MassSpring::From2DTo3D(Vector2 v, Vector3 current) const {
    return useXZ ? Vector3(v.x, current.y, v.y) : Vector3(v.x, v.y, current.z);
}

Vector2 MassSpring::GetPos() const {
    engine::Transform* t = transform();
    return From3DTo2D(useWorldPos ? t->position() : t->localPosition);
}

void MassSpring::SetPos(Vector2 p) {
    engine::Transform* t = transform();
    if (useWorldPos) t->SetPosition(From2DTo3D(p, t->position()));
    else t->localPosition = From2DTo3D(p, t->localPosition);
}

Vector2 MassSpring::LocalToPos(Vector2 local) const {
    engine::Transform* parent = transform()->parent();
    if (useWorldPos && parent) return XY(parent->TransformPoint(XY0(local)));
    return local;
}

Vector2 MassSpring::WorldToPos(Vector2 world) const {
    engine::Transform* parent = transform()->parent();
    if (!useWorldPos && parent) return XY(parent->InverseTransformPoint(XY0(world)));
    return world;
}

// A negative dot product means the present speed leads away from the new target; at rest the flag
// becomes false.
void MassSpring::NotReboundingFor(Vector2 newTarget) { _isNotRebounding = glm::dot(speed, newTarget - pos) < 0; }

void MassSpring::SetTarget(Vector2 t) {
    target_ = t;
    NotReboundingFor(t);
}

Vector2 MassSpring::worldTarget() const {
    engine::Transform* parent = transform()->parent();
    return parent ? XY(parent->TransformPoint(XY0(target_))) : target_;
}

void MassSpring::SetWorldTarget(Vector2 t) {
    engine::Transform* parent = transform()->parent();
    target_ = parent ? XY(parent->InverseTransformPoint(XY0(t))) : t;
    NotReboundingFor(target_);
}

float MassSpring::distanceToTarget() const { return glm::length(target_ - From3DTo2D(transform()->localPosition)); }

// The 2-D positions handed in are in the spring's plane: (x, y), or (x, z)
// with useXZ, so that plane keeps both of its coordinates.
void MassSpring::SetLocalPosition(Vector2 p) {
    pos = LocalToPos(p);
    engine::Transform* t = transform();
    t->localPosition = From2DTo3D(p, t->localPosition);
    previousDistanceSq = LengthSq(pos - target_);
}

void MassSpring::SetPosition(Vector2 p) {
    pos = WorldToPos(p);
    engine::Transform* t = transform();
    t->SetPosition(From2DTo3D(p, t->position()));
    previousDistanceSq = LengthSq(pos - target_);
}

void MassSpring::OffsetLocal(Vector2 offset) {
    SetTarget(target_ + offset);
    SetLocalPosition(From3DTo2D(transform()->localPosition) + offset);
}

void MassSpring::OffsetWorld(Vector2 offset) {
    SetWorldTarget(worldTarget() + offset);
    SetPosition(From3DTo2D(transform()->position()) + offset);
}

void MassSpring::TeleportLocal(Vector2 p) {
    // An arrival still outstanding is reported before the jump, so the callback sees the object at
    // its old place.
    if (distanceEventAction && glm::length(target_ - From3DTo2D(transform()->localPosition)) > eventDistance)
        distanceEventAction(this);
    SetLocalPosition(p);
    SetTarget(p);
    // Must come last, since SetLocalPosition measured against the old target. Zero keeps the next
    // Update from reporting this arrival again.
    previousDistanceSq = 0;
}

void MassSpring::TeleportWorld(Vector2 p) {
    if (distanceEventAction && glm::length(target_ - From3DTo2D(transform()->localPosition)) > eventDistance)
        distanceEventAction(this);
    SetPosition(p);
    SetWorldTarget(p);
    previousDistanceSq = 0;
}

void MassSpring::OnEnable() {
    speed = Vector2(0);
    acc = Vector2(0);
    pos = GetPos();
    _isNotRebounding = false;
    previousDistanceSq = LengthSq(pos - target_);
}

void MassSpring::Start() {
    pos = GetPos();
    // The object starts at rest where it was placed; a target set before Start is replaced.
    SetTarget(From3DTo2D(transform()->localPosition));
    previousDistanceSq = 0;
}

void MassSpring::Update() {
    float dt = engine::Time::deltaTime;
    Vector2 p0 = GetPos();
    Vector2 T = LocalToPos(target_);
    // The force pulls the object's actual position, not the accumulated one.
    acc = ClampLength(stiffness * (T - p0) - damping * speed, maxAccMagnitude);
    // A long frame (a hitch, a resumed app) must not fling the object.
    dt = std::min(dt, 0.05f);
    // Speed is updated first and pos uses the new value. With stiffness 10, no speed, a target 10
    // away and dt 0.02, acc is 100, speed 2 and the move 0.04.
    speed = ClampLength(speed + acc * dt, maxSpeedMagnitude);
    pos += speed * dt;
    float d2 = LengthSq(pos - T);

    if (neverRebound) {
        Vector2 m = pos - T;
        Vector2 back = p0 - pos;
        // Tells whether the step ended on the near side of the target. With T = 10 and p0 = 9,
        // ending at 9.5 gives -0.5 * -0.5 = 0.25, still approaching; ending at 10.4 gives 0.4 *
        // -1.4 = -0.56, so the spring stops on T.
        if (glm::dot(m, back) >= 0) {
            _isNotRebounding = true;
        } else if (_isNotRebounding) {
            pos = T;
            acc = Vector2(0);
            speed = Vector2(0);
        }
    }

    Vector2 move = pos - p0;
    // Tiny moves have no dependable direction, so they leave the rotation alone. The -90 suits a
    // picture that points up: a move along +y gives 0 degrees, one along +x gives -90.
    if (directionToOrientation && LengthSq(move) > 0.01f && LengthSq(speed) > minSpeed * minSpeed)
        transform()->SetLocalEulerAngles(Vector3(0, 0, std::atan2(move.y, move.x) * 57.29578f - 90));

    float r2 = eventDistance * eventDistance;
    // Fires on the frame that crosses into the radius, not on each frame spent inside it.
    if (distanceEventAction && previousDistanceSq > r2 && d2 < r2) distanceEventAction(this);
    previousDistanceSq = d2;

    // Small moves accumulate in pos and are written once past half a unit.
    if (LengthSq(pos - p0) > 0.25f) SetPos(pos);
}

}  // namespace Nolvarine
