// The Talmor code rules: which codes need code 202 or 3813 taken first.
#include "game/Talmor.h"
#include "scenes/Registry.h"

namespace kavrin::scenes {
namespace {

engine::GameObject* BuildTalmor(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Talmor", parent);
    auto* t = go->AddComponent<Talmor>();
    t->codes0202 = {303, 604, 707, 710};
    t->codes3813 = {707, 802, 910};
    return go;
}

TemplateRegistrar talmor("Adventures/Talmor/Talmor", &BuildTalmor);

}  // namespace
}  // namespace kavrin::scenes
