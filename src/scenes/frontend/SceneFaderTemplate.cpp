// The template "SceneFader": a black cover over everything, on its own
// canvas drawn last, that swallows touches while it shows.
#include "frontend/SceneFader.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"

namespace kavrin::scenes {
namespace {

engine::GameObject* BuildSceneFader(engine::Transform* parent) {
    engine::Canvas* canvas = MakeCanvas("SceneFader", {1080, 1920}, 0.5f, 32000, parent ? parent->gameObject() : nullptr);
    engine::GameObject* go = canvas->gameObject();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = true;
    MakePanel(go, "Cover", Place::Fill(), {0.02f, 0.015f, 0.012f, 1});
    // While it shows, keys reach no screen either: nothing starts twice.
    AddKeys(go, nullptr, nullptr);
    auto* fader = go->AddComponent<SceneFader>();
    fader->group = group;
    return go;
}

const TemplateRegistrar reg(SceneFader::kTemplate, &BuildSceneFader);

}  // namespace
}  // namespace kavrin::scenes
