// The scene "Splash": the app's first screen while it starts.
#include "frontend/SplashAndroid.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {
namespace {

void BuildSplashScene(engine::Scene&) {
    engine::Canvas* canvas = MakeCanvas("SplashCanvas");
    engine::GameObject* root = canvas->gameObject();
    MakePanel(root, "Background", Place::Fill(), look::kNight);
    // The logo carries the name; without it the name stands alone.
    if (look::HasSprite("UI/logo"))
        MakeImage(root, "Logo", "UI/logo", Place::Center({560, 560}, {0, 80}));
    else
        MakeText(root, "Name", "KAVRIN", 120, Place::Center({1000, 200}, {0, 80}), look::kAmber);
    root->AddComponent<SplashAndroid>();
}

const SceneRegistrar reg("Splash", &BuildSplashScene);

}  // namespace
}  // namespace kavrin::scenes
