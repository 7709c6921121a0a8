#pragma once
// One path of an SVG drawing (a text resource), sampled into a measured
// polyline: drawn on a line renderer of the same object, and asked where the
// point at a distance lies or which point is closest to a position.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}

namespace Nolvarine {

class BezierPath : public engine::Behaviour {
public:
    struct Point {
        engine::Vector3 pos{0, 0, 0};
        engine::Vector3 dir{0, 0, 0};  // unit direction towards the next point
        float dist = 0;                // along the polyline from its first point
    };
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;

    std::string filename;       // text resource holding the drawing
    std::string pathName;       // id of the path element
    float limitAngle = 170;     // degrees; smaller values give smoother curves
    float positionScale = 1;    // SVG units to scene units

    engine::LineRenderer* _lineRenderer = nullptr;
    std::vector<engine::Vector3> _controlPoints;  // P0, C1, C2, P1, C1, C2, P2, ...
    std::vector<Point> _points;
    int _curveCount = 0;
    float _length = 0;
    engine::Vector3 _currentPos{0, 0, 0};

    void Awake() override;
    void Load();
    void LoadFromSVG(const std::string& resourceName);
    // The parser on the drawing's text itself (LoadFromSVG after reading it).
    void LoadFromSVGText(const std::string& svg);
    void ComputePathPoints();
    void Clear();
    float Length() const { return _length; }

    // The point `distance` along the path, in world space. A distance past the
    // end wraps once. False (nothing written) on a path of fewer than two points.
    bool GetPosAndDir(float& distance, int& pointIndex, engine::Vector3& position, engine::Vector3& direction) const;
    // The point of the path closest to refPosition, in the path's own space.
    bool GetPosDirDist(engine::Vector3 refPosition, int& pointIndex, engine::Vector3& pathPosition,
                       engine::Vector3& pathDirection, float& pathDistance) const;

    engine::Vector3 Bezier(int curve, float t) const;

private:
    void Subdivide(int curve, float t0, float t1, std::vector<engine::Vector3>& out, int depth) const;
    void ParseCommands(const std::string& text, size_t cursor);
    void StraightTo(engine::Vector3 end);
};

// Two points for the scene editor.
class BezierLine : public engine::Behaviour {
public:
    engine::Vector3 p0{0, 0, 0};
    engine::Vector3 p1{0, 0, 0};
};

}  // namespace Nolvarine
