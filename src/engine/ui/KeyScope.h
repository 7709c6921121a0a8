#pragma once
// Keyboard play. A KeyScope marks a panel, dialog or screen that takes keys;
// the front-most one (the last active scope in drawing order: canvases by
// sorting order, then hierarchy order) gets every key pressed, in the order
// they were pressed:
//   Tab / Shift+Tab   move a visible focus ring over the scope's buttons and
//                     switches (reading order: top to bottom, left to right);
//   Space / Enter     press the focused one, when the ring is shown;
//   anything else     the scope's onKey first, then Enter presses
//                     submitButton (or runs onSubmit) and Escape presses
//                     cancelButton (or runs onCancel).
// Keys never pass through to a scope behind the front one, so a dialog is
// modal for the keyboard as it is for the pointer. A scope whose canvas
// groups refuse interaction (a panel fading in) swallows keys.
#include <functional>

#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Selectable;

class KeyScope : public Behaviour {
public:
    Ref<Selectable> submitButton;  // Enter
    Ref<Selectable> cancelButton;  // Escape
    std::function<void()> onSubmit;
    std::function<void()> onCancel;
    // Keys before the defaults; true when the key was used.
    std::function<bool(KeyCode)> onKey;

    // The front-most live scope, or null.
    static KeyScope* Front();
    // Is `go` inside the front-most scope (and not inside a scope in front of it)?
    static bool IsInFront(const GameObject* go);

    // Routes one key press (InputFeed::Pump calls it as keys arrive).
    static void RouteKeyDown(KeyCode key, bool shift);
    // A press with the pointer hides the ring until the next Tab.
    static void PointerPressed();

    // The focused element while the ring is shown, else null.
    static Selectable* focused();
    static void SetFocus(Selectable* s);  // shows the ring on it
    // Moves the focus to the next (+1) or previous (-1) element of the front scope.
    static void MoveFocus(int direction);
    // Presses a button (click) or flips a switch, as a click would.
    static bool Press(Selectable* s);
    // Where the ring is drawn (tests): false when hidden.
    static bool RingShown();

    static void ResetFocus();
};

}  // namespace engine
