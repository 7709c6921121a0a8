/*
 * Holds the points, widths and colours of a line. SetPositionCount or SetPositions fixes how many
 * points there are; SetPosition writes only inside that range, so the count has to be set first.
 */
#pragma once
// A polyline of constant or tapering width, facing the camera (XY plane).
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // A negative count empties the line; shrinking keeps the first points.
    void SetPositionCount(int n) { _positions.resize(n > 0 ? n : 0); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { _positions = ps; }
    const std::vector<Vector3>& positions() const { return _positions; }

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
