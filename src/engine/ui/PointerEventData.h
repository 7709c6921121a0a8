#pragma once
// What pointer handlers receive, and the handler interfaces. A component
// implements an interface next to its Component base:
//   class Knob : public engine::Behaviour, public engine::IDragHandler { ... };
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
    int pointerId = -1;           // -1 mouse, 0.. fingers
    int button = 0;               // mouse button
    Vector2 position{0, 0};       // screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;   // topmost raycast target under the pointer
    Ref<GameObject> pointerPress;   // object that took the press
    Ref<GameObject> pointerDrag;    // object that takes drags
    Ref<GameObject> rawPointerPress;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

}  // namespace engine
