// The time debugger and the key chord that opens it on the desktop
// (Ctrl+Shift+T, or F9 alone).
#include "engine/input/Input.h"
#include "game/TimeDebugger.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/PanelStyle.h"

namespace kavrin::scenes {

using namespace style;

namespace {

// Listens for the chord on an object of its own: the debugger's object is switched off at the
// start, and an inactive object gets no Update.
class TimeDebuggerKeys : public engine::Behaviour {
public:
    engine::Ref<TimeDebugger> debugger;
    void Update() override {
        using engine::Input;
        using engine::KeyCode;
        bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
        bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        // Modifiers are read as held but T and F9 as just pressed, so holding the chord fires
        // once, not on each frame.
        bool chord = (ctrl && shift && Input::GetKeyDown(KeyCode::T)) || Input::GetKeyDown(KeyCode::F9);
        if (!chord || !debugger) return;
        // The object has to be active before the debugger is asked to switch, as it starts
        // switched off.
        debugger->gameObject()->SetActive(true);
        debugger->OnSwitchTimeDebugger();
    }
};

}  // namespace

engine::GameObject* BuildTimeDebugger(engine::GameObject* parent) {
    engine::RectTransform* rt = MakeRect(parent, "TimeDebugger", Place::Anchored({0, 1}, {560, 150}, {30, -30}));
    GameObject* go = rt->gameObject();
    GameObject* panel = MakePanel(go, "Controls", Place::Fill(), {0, 0, 0, 0.75f})->gameObject();
    auto* td = go->AddComponent<TimeDebugger>();  // switches its object off
    MakeButton(panel, "Slower", "-", [td] { td->DecelerateTime(); }, Place::Anchored({0, 0.5f}, {130, 130}, {10, 0}), Look(70));
    td->timeFactorText = MakeText(panel, "Factor", "x 1", 56, Place::Center({260, 130}), kAccent);
    MakeButton(panel, "Faster", "+", [td] { td->AccelerateTime(); }, Place::Anchored({1, 0.5f}, {130, 130}, {-10, 0}), Look(70));

    // A sibling of the panel, not a child, and without size: it keeps running while the panel is
    // hidden and covers nothing on the screen.
    auto* keys = MakeRect(parent, "TimeDebuggerKeys", Place::Center({0, 0}))->gameObject()->AddComponent<TimeDebuggerKeys>();
    keys->debugger = td;
    return go;
}

}  // namespace kavrin::scenes
