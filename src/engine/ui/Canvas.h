#pragma once
// Root of a UI tree. An overlay canvas covers the screen: its world space is
// screen pixels (origin bottom-left) scaled by scaleFactor, which its
// CanvasScaler sets. Canvases draw in sortingOrder, then hierarchy order.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas that sorts on its own
    Ref<Camera> worldCamera;       // ScreenSpaceCamera (drawn like an overlay)
    float planeDistance = 100;
    float scaleFactor = 1;         // canvas units -> screen pixels
    bool pixelPerfect = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    // Runs layout groups, places every RectTransform from its anchors and
    // updates button/toggle looks. The routing and the renderer call it; so
    // may game code that reads positions right after changing a layout.
    static void ForceUpdateCanvases();
    // Root canvases of the loaded scenes in drawing order (lowest first).
    static std::vector<Canvas*> RootCanvasesInOrder();

    void Awake() override;
    void OnAttach() override;
};

}  // namespace engine
