/*
 * Lists the enabled cameras and converts points between world, viewport and screen space. A world
 * point passes through worldToCameraMatrix and projectionMatrix to fractions of the view, then
 * through rect to pixels of the whole target. The reverse methods undo these steps in the opposite
 * order. Both directions share pixelWidth, pixelHeight and aspect, so a change there must suit
 * both.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/TreeWalk.h"

namespace engine {
namespace {
void Collect(Scene* s, std::vector<Camera*>& out) {
    if (!s) return;
    std::vector<Camera*> found;
    for (auto& root : s->rootObjects()) CollectActive(root.get(), found);
    for (Camera* c : found)
        if (c->enabled()) out.push_back(c);
}
}  // namespace

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Collect(SceneManager::GetActiveScene(), out);
    // One scene may fill both roles, and its cameras must not be listed twice.
    if (SceneManager::DontDestroyScene() != SceneManager::GetActiveScene()) Collect(SceneManager::DontDestroyScene(), out);
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    auto all = allCameras();
    for (Camera* c : all)
        if (c->tag() == "MainCamera") return c;
    return all.empty() ? nullptr : all.front();
}

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width() : Screen::width;
    // At least one pixel, as in pixelHeight, so aspect never divides by zero.
    return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}

int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : Screen::height;
    return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, a, nearClipPlane, farClipPlane);
}

// The camera looks along its forward (+z) axis; view space looks down -z.
Matrix4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone, so the object's scale does not stretch the view.
    Matrix4 world = glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    // In perspective, w is the distance in front and reaches 0 in the camera's own plane. Behind
    // the camera it is negative: x and y come out mirrored and the returned z is below 0.
    float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    int fullW = targetTexture ? targetTexture->width() : Screen::width;
    int fullH = targetTexture ? targetTexture->height() : Screen::height;
    // With rect.x and rect.width at 0.5 on a target 1280 wide, the view centre lands at 640 + 0.5
    // * 640 = 960.
    return {rect.x * fullW + v.x * pixelWidth(), rect.y * fullH + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, d = vp.z;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, -d};
    } else {
        // vp.z is a distance, not a clip depth, so the projection is undone by hand. Half the view
        // height at distance d is d * t, about 5.77 for 10 units at 60 degrees.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * d * t * aspect(), ny * d * t, -d};
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(local, 1));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    int fullW = targetTexture ? targetTexture->width() : Screen::width;
    int fullH = targetTexture ? targetTexture->height() : Screen::height;
    Vector3 vp{(s.x - rect.x * fullW) / pixelWidth(), (s.y - rect.y * fullH) / pixelHeight(), s.z};
    return ViewportToWorldPoint(vp);
}

void Camera::Render() {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->RenderCamera(*this);
}

}  // namespace engine
