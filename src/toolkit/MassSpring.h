#pragma once
// A damped spring that moves its own object in a plane towards a 2-D target
// every frame, so things follow with inertia instead of on a timeline. The
// target is kept in the parent's local space; the integration runs in the
// spring's space (world or local, `useWorldPos`).
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Nolvarine {

class MassSpring : public engine::Behaviour {
public:
    bool useXZ = false;  // the plane is x-z instead of x-y
    float stiffness = 10;
    float damping = 20;
    engine::Vector2 target_{0, 0};
    engine::Vector2 speed{0, 0};
    engine::Vector2 acc{0, 0};
    engine::Vector2 pos{0, 0};
    float maxAccMagnitude = 1000;   // 0 or less: no limit
    float maxSpeedMagnitude = 250;  // 0 or less: no limit
    bool directionToOrientation = false;
    float minSpeed = 0;
    bool neverRebound = false;
    bool _isNotRebounding = false;
    bool useWorldPos = false;
    float eventDistance = 0.5f;
    float previousDistanceSq = 0;
    std::function<void(MassSpring*)> distanceEventAction;

    engine::Vector2 target() const { return target_; }
    void SetTarget(engine::Vector2 t);
    engine::Vector2 worldTarget() const;
    void SetWorldTarget(engine::Vector2 t);
    float distanceToTarget() const;

    // Place the object without touching the target.
    void SetLocalPosition(engine::Vector2 p);
    void SetPosition(engine::Vector2 p);
    void OffsetLocal(engine::Vector2 offset);
    void OffsetWorld(engine::Vector2 offset);
    // Place the object and its target together (the spring comes to rest there).
    void TeleportLocal(engine::Vector2 p);
    void TeleportWorld(engine::Vector2 p);

    engine::Vector2 From3DTo2D(engine::Vector3 v) const;
    engine::Vector3 From2DTo3D(engine::Vector2 v, engine::Vector3 current) const;
    engine::Vector2 GetPos() const;
    void SetPos(engine::Vector2 p);
    engine::Vector2 LocalToPos(engine::Vector2 local) const;
    engine::Vector2 WorldToPos(engine::Vector2 world) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void NotReboundingFor(engine::Vector2 newTarget);
};

}  // namespace Nolvarine
