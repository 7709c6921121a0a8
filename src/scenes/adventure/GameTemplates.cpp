// The interface sound bank of the game screen.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "media/SoundBank.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"
#include "scenes/adventure/GameScreen.h"

namespace kavrin::scenes {
namespace {

using namespace game_look;

SoundEntry Entry(const std::string& name, std::initializer_list<const char*> files) {
    SoundEntry e;
    e.name = name;
    for (const char* f : files) {
        auto clip = engine::AudioClip::Load(std::string("Sounds/") + f);
        if (!clip) {
            engine::Log::Info(std::string("cannot load sound : ") + f);
            continue;
        }
        e.sounds.push_back({clip, 1.0f});
    }
    return e;
}

engine::GameObject* BuildSoundBank(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("SoundBank", parent);
    auto* bank = go->AddComponent<SoundBank>();
    // Two recordings of the click, so a run of key presses does not sound mechanical.
    bank->entries.push_back(Entry("click", {"click_1", "click_2"}));
    bank->entries.push_back(Entry("beep", {"beep"}));
    bank->entries.push_back(Entry("chime", {"chime"}));
    bank->entries.push_back(Entry("xilo", {"xilo"}));
    bank->entries.push_back(Entry("boom", {"boom"}));
    bank->entries.push_back(Entry("milestone", {"milestone"}));  // the time cues
    return go;
}

TemplateRegistrar soundBank("SoundBank", &BuildSoundBank);

}  // namespace
}  // namespace kavrin::scenes
