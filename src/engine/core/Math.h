/*
 * Gives the glm types short engine names and adds colours, a rectangle and scalar helpers.
 * Everything is inline, constexpr or a type, so any translation unit can include it. Color and
 * Vector4 are the same glm type, so overloads cannot tell them apart.
 */
#pragma once
// Small maths vocabulary shared by the engine and the app.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

// A colour of 8-bit channels (pictures, hex texts).
struct Color32 {
    // Leaves the member defaults in place: opaque black, not transparent.
    Color32() {}
    Color32(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    unsigned char r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Left and bottom edges belong to the rectangle, the far ones do not: x = 0 with width 10
    // holds 0 but not 10, so adjoining rectangles share no point. A zero width or height contains
    // nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

namespace Mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// `lo` must not exceed `hi`; std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
// Lerp(0, 10, 1.5) stops at 10, while LerpUnclamped goes on to 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
// Rounds down for negatives too: -0.5 gives -1, where a plain cast would give 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // banker's rounding like the platform
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
}  // namespace Mathf

}  // namespace engine
