#pragma once
// Pointer routing and the current selection. Routing works with or without
// an EventSystem object in the scene (the canvas builder adds one); the
// component only exposes the selection the way screens expect.
//
// A press goes to the topmost raycast target under it (later siblings and
// higher canvases are on top); the first object from there upwards with a
// press handler takes it. CanvasGroup.blocksRaycasts=false lets it through,
// CanvasGroup.interactable=false makes selectables below it ignore it.
// A click is sent on release over the object that took the press.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    // The EventSystem object of the loaded scenes, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return false; }
    // Logs every button pressed and every key routed, with the object's
    // path ("UI press GameCanvas/Play"), so a run can be followed.
    static bool traceUi;
    static std::string PathOf(const GameObject* go);
    // Pixels a press must move before it turns into a drag.
    static float pixelDragThreshold;

    // Is a pointer (mouse: -1, finger id) over a raycast target?
    static bool IsPointerOverGameObject(int pointerId = -1);

    // Is the mouse over something that takes a click or a drag (the desktop
    // shows a hand there)?
    static bool MouseOverClickable();
    // What the mouse is over (the topmost raycast target), or null.
    static GameObject* MouseOver();

    // Raycast targets under a screen point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPos);

    // Routing entry points, called by InputFeed::Pump in arrival order.
    static void RoutePointerDown(int pointerId, Vector2 pos, int button);
    static void RoutePointerMove(int pointerId, Vector2 pos);
    static void RoutePointerUp(int pointerId, Vector2 pos, int button);
    static void RoutePointerCancel(int pointerId);
    static void RouteScroll(Vector2 pos, Vector2 delta);
    // Forgets presses and selection (scene changes, tests).
    static void ResetRouting();

    // The process-wide selection (also readable without the component).
    static GameObject* selectedObject();
    static void SetSelected(GameObject* go);

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace engine
