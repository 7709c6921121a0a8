// The Vosk keypad rules: the generator's code is not typed, the date says it was the date.
#include "game/Vosk.h"
#include "scenes/Registry.h"

namespace kavrin::scenes {
namespace {

engine::GameObject* BuildVosk(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Vosk", parent);
    go->AddComponent<Vosk>();
    return go;
}

TemplateRegistrar vosk("Adventures/Vosk/Vosk", &BuildVosk);

}  // namespace
}  // namespace kavrin::scenes
