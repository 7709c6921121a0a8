#pragma once
// Triangles with positions, uvs and colours.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    Bounds bounds;

    void Clear();
    void RecalculateBounds();
    void RecalculateNormals();
    void MarkModified() { ++_version; }
    uint64_t version() const { return _version; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    // A quad of the given size centred on the origin, in the XY plane.
    static Mesh Quad(float width = 1, float height = 1);

private:
    uint64_t _version = 1;
};

}  // namespace engine
