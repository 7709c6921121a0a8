/*
 * Rebuilds a mesh's derived data, bounds and normals, from its vertices and triangles, and makes a
 * ready quad. Code that edits the public arrays has to call the recalculations itself.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds = {};
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.size = hi - lo;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with an index outside the vertices is skipped.
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;
        // Left unnormalised, so larger triangles weigh more in a shared vertex's normal.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n; normals[b] += n; normals[c] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        // A vertex without usable triangles gets -Z, avoiding a division by zero.
        n = l > 0 ? n / l : Vector3(0, 0, -1);
    }
    ++_version;
}

Mesh Mesh::Quad(float w, float h) {
    Mesh m;
    m.name = "Quad";
    m.vertices = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // For a 1 x 1 quad, edges (0,1,0) and (1,1,0) cross to (0,0,-1).
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateBounds();
    m.RecalculateNormals();
    return m;
}

}  // namespace engine
