#pragma once
// Renders the renderers of its layers (cullingMask) into the screen or into
// targetTexture. Cameras draw by depth, lowest first, before overlay canvases.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5;   // half the view height in world units
    float fieldOfView = 60;       // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = ~0;         // bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    Rect rect{0, 0, 1, 1};        // viewport, fractions of the target

    // The enabled camera tagged "MainCamera" (else the first enabled one).
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled, by depth

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;    // z: distance in front
    Vector3 ScreenToWorldPoint(Vector3 screen) const;   // z: distance in front
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // Renders now (into targetTexture when set); a no-op on the headless backend.
    void Render();
    bool CullsLayer(int layer) const { return (cullingMask & (1 << layer)) != 0; }
};

}  // namespace engine
