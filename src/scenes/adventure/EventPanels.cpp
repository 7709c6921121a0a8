// The event screen (with its own card screen) and the pulsing sound alert.
#include "game/EventScreen.h"
#include "game/SoundAlert.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/PanelStyle.h"

namespace kavrin::scenes {

using namespace style;

engine::GameObject* BuildEventScreen(engine::GameObject* parent, const PanelBuilder& buildCardScreen) {
    // The backdrop only shows behind story sounds; cards and resources bring their own.
    engine::Image* bg = MakePanel(parent, "EventScreen", Place::Fill(), kBackdrop);
    GameObject* root = bg->gameObject();
    auto* es = root->AddComponent<EventScreen>();
    // A way out of a story sound, or of a resource that is missing or brings
    // no close control: the same back button as every other panel's. An
    // event card has buttons of its own, and the screen hides this one then.
    engine::Button* close =
        MakeIconButton(root, "Close", "Icons/back", [es] { es->Close(); }, Place::Anchored({0.5f, 0}, {150, 150}, {0, 60}));
    es->buttonClose = close;
    AddKeys(root, nullptr, close);
    if (buildCardScreen) buildCardScreen(root);
    root->SetActive(false);
    return root;
}

engine::GameObject* BuildSoundAlert(engine::GameObject* parent) {
    engine::RectTransform* rt = MakeRect(parent, "SoundAlert", Place::Center({520, 520}, {0, 120}));
    GameObject* root = rt->gameObject();
    auto* alert = root->AddComponent<SoundAlert>();
    MakePanel(root, "Disc", Place::Fill(), kCard)->raycastTarget = false;
    engine::CanvasGroup* glow = MakeGroup(root, "Overlay", Place::Fill(-40));
    glow->blocksRaycasts = false;
    MakePanel(glow->gameObject(), "Glow", Place::Fill(), {kAccent.r, kAccent.g, kAccent.b, 0.55f})->raycastTarget = false;
    MakeImage(root, "Speaker", "Icons/music_on", Place::Center({260, 260}), kText)->raycastTarget = false;
    alert->overlayCanvas = glow;
    root->SetActive(false);
    return root;
}

}  // namespace kavrin::scenes
