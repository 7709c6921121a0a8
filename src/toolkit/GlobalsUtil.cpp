// Globals: colours, vectors, hierarchy, collections, loading and device.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "toolkit/Globals.h"

namespace Nolvarine {

using namespace engine;

// Both flags form one cache: `_isTablet` means something only while `_tabletChecked` is set, and
// ForgetTabletCheck clears the two together.
bool Globals::_tabletChecked = false;
bool Globals::_isTablet = false;

// Gives six lowercase digits with no leading mark and leaves alpha out: (255, 128, 0) becomes
// "ff8000".
std::string Globals::ToHex(Color32 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", (c.r << 16) | (c.g << 8) | c.b);
    return buf;
}

std::string Globals::ToHex(Color c) {
    // Clamping comes first because converting an out-of-range float to unsigned char is undefined.
    // The fraction is cut off, not rounded: 0.5 gives 127.5, stored as 127, "7f".
    auto channel = [](float v) { return static_cast<unsigned char>(Mathf::Clamp01(v) * 255.0f); };
    return ToHex(Color32(channel(c.r), channel(c.g), channel(c.b)));
}

// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
Vector3 Globals::Round(Vector3 v) { return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)}; }

// Degrees from a to b, positive when b lies counter-clockwise with y up: (1, 0) to (0, 1) has
// cross product 1 and dot product 0, hence 90. A zero vector is not normalised, which would divide
// by zero, and yields 0.
float Globals::SignedAngle(Vector2 a, Vector2 b) {
    if (glm::length(a) > 0) a = glm::normalize(a);
    if (glm::length(b) > 0) b = glm::normalize(b);
    float angle = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)) * 57.29578f;
    // No non-zero float is smaller than denorm_min, so this only turns -0 into plain 0.
    return std::fabs(angle) < std::numeric_limits<float>::denorm_min() ? 0.0f : angle;
}

bool Globals::IsAncestorOf(const Component* comp, const Component* other) {
    if (!comp || !other) return false;
    // The walk starts at `other`'s own object, so two components on the same object count as
    // ancestor and descendant.
    for (const GameObject* g = other->gameObject(); g; g = g->parentObject())
        if (g == comp->gameObject()) return true;
    return false;
}

void Globals::ResetTransform(Transform* t) {
    if (!t) return;
    t->localRotation = Quaternion(1, 0, 0, 0);
    t->localPosition = Vector3(0);
    t->localScale = Vector3(1);
}

void Globals::SetParentKeepingLocal(Transform* child, Transform* parent) {
    if (!child) return;
    // The local values are saved before SetParent and written back after it, so they survive
    // whatever it does to them; the world placement follows the new parent.
    Vector3 p = child->localPosition, s = child->localScale;
    Quaternion r = child->localRotation;
    child->SetParent(parent, false);
    child->localPosition = p;
    child->localRotation = r;
    child->localScale = s;
}

void Globals::SetLocalZ(Transform* t, float z) {
    if (t) t->localPosition.z = z;
}

void Globals::SetLayer(Transform* t, int layer) {
    if (!t) return;
    t->gameObject()->layer = layer;
    for (auto& c : t->gameObject()->children()) SetLayer(c->transform(), layer);
}

std::string Globals::GetPath(const GameObject* obj) {
    if (!obj) return {};
    std::string path = obj->name;
    for (const GameObject* g = obj->parentObject(); g; g = g->parentObject()) path = g->name + "/" + path;
    return path;
}

std::string Globals::GetPath(const Component* comp) { return comp ? GetPath(comp->gameObject()) : std::string(); }

std::mt19937& Globals::randomShuffle() {
    // Seeded once, on the first call. Callers get a reference to the same generator, so each draw
    // moves the sequence on for the others.
    static std::mt19937 gen(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}

Template Globals::LoadPrefab(const std::string& name) { return Resources::LoadTemplate(name); }

std::optional<std::string> Globals::LoadTextResource(const std::string& resourceName) {
    return Resources::LoadText(resourceName);
}

Sequence Globals::LoadTextFile(std::string filePath, std::function<void(const std::string&)> setString) {
    const std::string& content = Application::contentPath;
    if (content.find("://") != std::string::npos && content.rfind("file://", 0) != 0) {
        Log::Error("Cannot download '" + content + "/" + filePath + "': only local files are read");
        if (setString) setString(std::string());
        co_return;
    }
    std::string root = content.rfind("file://", 0) == 0 ? content.substr(7) : content;
    FileLoader loader(root);
    FileResult r = loader.LoadText(filePath);  // logs its own failure
    if (r.ok && setString) setString(r.data);
}

bool Globals::IsTablet() {
    if (!_tabletChecked) {
        _tabletChecked = true;
        float dpi = Screen::dpi;
        if (dpi > 0) {
            float w = Screen::width / dpi, h = Screen::height / dpi;
            // The diagonal in inches decides: 1080 x 1920 at 420 dpi is about 5.2, a phone; 1536 x
            // 2048 at 264 dpi is about 9.7, a tablet.
            _isTablet = std::sqrt(w * w + h * h) >= 6.0f;
        } else {
            _isTablet = false;  // a screen that reports no density: assume a phone
        }
    }
    return _isTablet;
}

void Globals::ForgetTabletCheck() {
    _tabletChecked = false;
    _isTablet = false;
}

}  // namespace Nolvarine
