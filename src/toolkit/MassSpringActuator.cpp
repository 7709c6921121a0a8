/*
 * Steps a float, a 2-D or a 3-D value towards targetValue as a damped spring. The owner sets
 * targetValue, calls Update once per step and reads value; acc and speed carry the motion between
 * steps. Teleport ends the motion by setting both values and clearing both rates.
 */
#include "toolkit/MassSpringActuator.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Nolvarine {

using engine::Vector2;
using engine::Vector3;

MassSpringActuator::MassSpringActuator(float d, float s, float startupValue)
    : damping(d), stiffness(s), targetValue(startupValue), value(startupValue) {}

void MassSpringActuator::Teleport(float newValue) {
    targetValue = value = newValue;
    acc = speed = 0;
}

// Only the distance counts, so this can be true while the value is still passing the target at
// speed.
bool MassSpringActuator::IsFinished(float epsilon) const { return std::fabs(targetValue - value) < epsilon; }

void MassSpringActuator::Update() {
    float dt = engine::Time::deltaTime;
    // With stiffness 100, damping 10, value 0, target 1 and dt 0.02, the first step gives acc 100,
    // speed 2 and value 0.04.
    acc = stiffness * (targetValue - value) - damping * speed;
    speed += acc * dt;
    value += speed * dt;
}

// targetValue stays at the origin until the owner sets it or calls Teleport.
MassSpringActuatorVector2::MassSpringActuatorVector2(float d, float s, Vector2 startupValue)
    : damping(d), stiffness(s), value(startupValue) {}

void MassSpringActuatorVector2::Teleport(Vector2 newValue) {
    targetValue = value = newValue;
    acc = speed = Vector2(0);
}

void MassSpringActuatorVector2::Update(float dt) {
    if (dt == 0) dt = engine::Time::deltaTime;
    acc = stiffness * (targetValue - value) - damping * speed;
    speed += acc * dt;
    value += speed * dt;
}

MassSpringActuatorVector3::MassSpringActuatorVector3(float d, float s, Vector3 startupValue)
    : damping(d), stiffness(s), value(startupValue) {}

void MassSpringActuatorVector3::Teleport(Vector3 newValue) {
    targetValue = value = newValue;
    acc = speed = Vector3(0);
}

namespace {
Vector3 ClampLength(Vector3 v, float max) {
    float l = glm::length(v);
    return max > 0 && l > max ? v * (max / l) : v;
}
}  // namespace

void MassSpringActuatorVector3::Update(float dt) {
    if (dt == 0) dt = engine::Time::deltaTime;
    // The cap on acceleration makes a sudden jump of the target build up speed gradually.
    acc = ClampLength(stiffness * (targetValue - value) - damping * speed, maxAccel);
    speed = ClampLength(speed + acc * dt, maxSpeed);
    value += speed * dt;
}

}  // namespace Nolvarine
