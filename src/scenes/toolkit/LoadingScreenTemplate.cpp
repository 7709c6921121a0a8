// The template "LoadingScreen": a dark cover with a four-step progress
// picture, on a canvas sorted above the loader's fade. It fades itself in
// and out and stays at least two seconds, so a quick load does not flicker.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"
#include "toolkit/CameraFade.h"
#include "toolkit/LoadingScreen.h"

namespace kavrin::scenes {
namespace {

engine::GameObject* BuildLoadingScreen(engine::Transform* parent) {
    engine::Canvas* canvas = MakeCanvas("LoadingScreen", {1080, 1920}, 0.5f, Nolvarine::CameraFade::kSortingOrder + 1,
                                        parent ? parent->gameObject() : nullptr);
    engine::GameObject* go = canvas->gameObject();
    // Configured while inactive, so the screen wakes with its sprites in place.
    go->SetActive(false);
    engine::Image* cover = MakePanel(go, "Cover", Place::Fill(), {0.03f, 0.025f, 0.02f, 1});
    cover->raycastTarget = true;  // nothing below is pressed while it shows
    engine::Image* progress = MakeImage(go, "Progress", std::shared_ptr<engine::Sprite>(), Place::Center({256, 256}));
    progress->raycastTarget = false;
    auto* screen = go->AddComponent<Nolvarine::LoadingScreen>();
    for (int i = 0; i < 4; ++i) screen->progressSprites.push_back(engine::Sprite::Load("UI/loading_" + std::to_string(i)));
    screen->thisImage = progress;
    progress->sprite = screen->progressSprites[0];
    screen->fromProgress = true;
    screen->minTime = 2;
    screen->alphaFadeIn = true;
    screen->alphaFadeOut = true;
    go->SetActive(true);
    return go;
}

const TemplateRegistrar reg("LoadingScreen", &BuildLoadingScreen);

}  // namespace
}  // namespace kavrin::scenes
