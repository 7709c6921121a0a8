/*
 * Plays scripted input on a headless backend by queuing events in InputFeed and stepping frames.
 * The constructor hooks InputFeed::Pump into the backend's polling, so what a gesture queues is
 * applied during the Step that follows. Gestures put a Step between press and release, so that
 * each is seen in its own frame. Click adds checks on top of ClickAt: it finds the element's
 * centre and tests what a raycast hits there.
 */
#include "engine/input/VirtualInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
std::string Where(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}
// Climbs from the hit object towards the root, so a press on a label inside a button counts as the
// button. A null hit gives false.
bool IsInside(GameObject* hit, GameObject* element) {
    for (GameObject* g = hit; g; g = g->parentObject())
        if (g == element) return true;
    return false;
}
}  // namespace

VirtualInput::VirtualInput(HeadlessBackend& backend) : _backend(backend), _previousHook(backend.onPollInput) {
    InputFeed::Clear();
    InputFeed::routeKeys = true;
    Input::Reset();
    EventSystem::ResetRouting();
    // The old hook is copied into the lambda and runs first, so events it queues are pumped in the
    // same frame.
    auto prev = _previousHook;
    _backend.onPollInput = [prev] {
        if (prev) prev();
        InputFeed::Pump();
        // Looks (pressed, disabled, check marks) follow the state every frame, as on screen.
        Canvas::ForceUpdateCanvases();
    };
}

VirtualInput::~VirtualInput() {
    // Puts the old hook back, so nested instances must be destroyed in reverse order of creation.
    _backend.onPollInput = _previousHook;
    InputFeed::Clear();
}

Vector2 VirtualInput::ScreenCenter(GameObject* element) {
    Canvas::ForceUpdateCanvases();
    auto* rt = element ? dynamic_cast<RectTransform*>(element->transform()) : nullptr;
    if (!rt) return {0, 0};
    Vector3 c = rt->worldCenter();
    return {c.x, c.y};
}

GameObject* VirtualInput::TopmostAt(Vector2 p) {
    Canvas::ForceUpdateCanvases();
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool VirtualInput::Click(Selectable* element) { return Click(element ? element->gameObject() : nullptr); }

bool VirtualInput::Click(GameObject* element) {
    if (!element) {
        Log::Warning("VirtualInput: click on a missing element");
        return false;
    }
    if (!element->activeInHierarchy()) {
        Log::Warning("VirtualInput: '" + element->name + "' is not active");
        return false;
    }
    if (!dynamic_cast<RectTransform*>(element->transform())) {
        Log::Warning("VirtualInput: '" + element->name + "' has no RectTransform");
        return false;
    }
    Vector2 c = ScreenCenter(element);
    // Looked up before the click, as its handlers may change what lies at this point.
    GameObject* top = TopmostAt(c);
    bool reached = IsInside(top, element);
    if (!reached)
        Log::Warning("VirtualInput: '" + element->name + "' at " + Where(c) + " is covered by " +
                     (top ? "'" + top->name + "'" : std::string("nothing that takes presses")));
    // The click is sent even when the element is covered, so whatever lies on top gets the press.
    ClickAt(c);
    return reached;
}

void VirtualInput::ClickAt(Vector2 p) {
    InputFeed::PointerMove(kMousePointer, p);
    InputFeed::PointerDown(kMousePointer, p, 0);
    _backend.Step();
    InputFeed::PointerUp(kMousePointer, p, 0);
    _backend.Step();
}

void VirtualInput::PressKey(KeyCode key) {
    InputFeed::KeyDown(key);
    _backend.Step();
    InputFeed::KeyUp(key);
    _backend.Step();
}

void VirtualInput::TypeText(const std::string& utf8) {
    InputFeed::TextInput(utf8);
    _backend.Step();
}

void VirtualInput::TouchDown(int id, Vector2 p) {
    InputFeed::PointerDown(id, p, 0);
    _backend.Step();
}

void VirtualInput::TouchMove(int id, Vector2 p) {
    InputFeed::PointerMove(id, p);
    _backend.Step();
}

void VirtualInput::TouchUp(int id, Vector2 p) {
    InputFeed::PointerUp(id, p, 0);
    _backend.Step();
}

void VirtualInput::Drag(int id, Vector2 from, Vector2 to, int steps) {
    TouchDown(id, from);
    if (steps < 1) steps = 1;
    // From x 0 to 100 in 4 steps the finger visits 25, 50, 75 and 100; with press and release that
    // is 6 frames. The cast keeps i / steps from being cut to a whole number.
    for (int i = 1; i <= steps; ++i) TouchMove(id, from + (to - from) * (static_cast<float>(i) / steps));
    TouchUp(id, to);
}

void VirtualInput::SetAcceleration(Vector3 g) { InputFeed::SetAcceleration(g); }
void VirtualInput::SetAttitude(Quaternion q) { InputFeed::SetAttitude(q); }

}  // namespace engine
