/*
 * Evaluates a chain of cubic Bezier curves in local space and converts the results to world space.
 * Segment maps t to a curve and a position u on it, giving each curve an equal share of t whatever
 * its length.
 */
#include "machines/BezierSpline.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kavrin {

// Neighbouring curves share an end point: 4 points give 1 segment, 7 give 2, and with 6 the last
// two are unused.
int BezierSpline::segmentCount() const { return points.size() < 4 ? 0 : static_cast<int>((points.size() - 1) / 3); }

// Needs at least one segment, which callers check first. With two segments, t = 0.75 becomes 1.5:
// segment 1, u = 0.5, first point 3.
int BezierSpline::Segment(float t, float* u) const {
    const int n = segmentCount();
    t = engine::Mathf::Clamp01(t) * static_cast<float>(n);
    int i = static_cast<int>(t);
    // t = 1 would start a segment past the end; it becomes u = 1 on the last one.
    if (i >= n) i = n - 1;
    *u = t - static_cast<float>(i);
    return i * 3;
}

engine::Vector3 BezierSpline::LocalPoint(float t) const {
    if (segmentCount() == 0) return points.empty() ? engine::Vector3(0) : points.front();
    float u = 0;
    const size_t i = static_cast<size_t>(Segment(t, &u));
    const float v = 1 - u;
    return v * v * v * points[i] + 3 * v * v * u * points[i + 1] + 3 * v * u * u * points[i + 2] +
           u * u * u * points[i + 3];
}

engine::Vector3 BezierSpline::LocalVelocity(float t) const {
    if (segmentCount() == 0) return engine::Vector3(0);
    float u = 0;
    const size_t i = static_cast<size_t>(Segment(t, &u));
    const float v = 1 - u;
    return 3 * v * v * (points[i + 1] - points[i]) + 6 * v * u * (points[i + 2] - points[i + 1]) +
           3 * u * u * (points[i + 3] - points[i + 2]);
}

engine::Vector3 BezierSpline::GetPoint(float t) const { return transform()->TransformPoint(LocalPoint(t)); }

engine::Vector3 BezierSpline::GetDirection(float t) const {
    // Directions go through the whole linear part (rotation and scale), so a
    // mirrored transform mirrors the curve's heading too.
    const glm::mat3 linear(transform()->localToWorldMatrix());
    const engine::Vector3 d = linear * LocalVelocity(t);
    const float length = glm::length(d);
    // Coinciding control points can make the velocity zero, which has no direction and cannot be
    // divided by.
    if (length <= 1e-6f) return transform()->forward();
    return d / length;
}

}  // namespace kavrin
