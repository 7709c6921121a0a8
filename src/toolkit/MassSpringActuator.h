#pragma once
// Damped springs as plain values that their owner steps itself (a camera that
// follows its target with inertia). Semi-implicit Euler: speed first, then value.
#include "engine/core/Math.h"

namespace Nolvarine {

class MassSpringActuator {
public:
    MassSpringActuator(float damping, float stiffness, float startupValue);
    float damping, stiffness;
    float acc = 0, speed = 0, targetValue, value;
    void Teleport(float newValue);
    bool IsFinished(float epsilon) const;
    void Update();  // one step of the engine's frame delta
};

class MassSpringActuatorVector2 {
public:
    MassSpringActuatorVector2(float damping, float stiffness, engine::Vector2 startupValue);
    float damping, stiffness;
    engine::Vector2 acc{0, 0}, speed{0, 0}, targetValue{0, 0}, value;
    void Teleport(engine::Vector2 newValue);
    void Update(float dt = 0);  // 0: the engine's frame delta
};

class MassSpringActuatorVector3 {
public:
    MassSpringActuatorVector3(float damping, float stiffness, engine::Vector3 startupValue);
    float damping, stiffness;
    float maxAccel = 0, maxSpeed = 0;  // 0 or less: no limit
    engine::Vector3 acc{0, 0, 0}, speed{0, 0, 0}, targetValue{0, 0, 0}, value;
    engine::Vector3 Speed() const { return speed; }
    void Teleport(engine::Vector3 newValue);
    void Update(float dt = 0);  // 0: the engine's frame delta
};

}  // namespace Nolvarine
