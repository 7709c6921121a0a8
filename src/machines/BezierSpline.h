#pragma once
// A curve of cubic Bezier segments through control points given in its
// object's space: for t from 0 to 1 it gives a point and a unit direction in
// world space, so moving, turning or mirroring (a negative scale) its
// transform moves, turns or mirrors the curve.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kavrin {

class BezierSpline : public engine::Component {
public:
    // 3n + 1 points for n segments: start, two handles, end, two handles, end...
    std::vector<engine::Vector3> points;

    int segmentCount() const;
    engine::Vector3 GetPoint(float t) const;
    // The unit tangent at t; a curve with no length points along the
    // object's forward axis.
    engine::Vector3 GetDirection(float t) const;

private:
    // The segment holding t and the parameter inside it.
    int Segment(float t, float* u) const;
    engine::Vector3 LocalPoint(float t) const;
    engine::Vector3 LocalVelocity(float t) const;
};

}  // namespace kavrin
