#include "scenes/frontend/MenuMixer.h"

#include "engine/audio/AudioMixer.h"

namespace kavrin::scenes {

engine::AudioMixer* MenuMixer::Get() {
    auto mixer = engine::AudioMixer::Find(kName);
    if (!mixer) mixer = engine::AudioMixer::Create(kName);
    if (!mixer->FindGroup("Music")) mixer->AddGroup("Music", mixer->master());
    if (!mixer->FindSnapshot("MuteMusic")) {
        // Create() made "Default" with no gains of its own: give it the music back.
        if (auto* def = mixer->FindSnapshot("Default")) def->gains["Music"] = 1;
        mixer->AddSnapshot("MuteMusic", {{"Music", 0}});
    }
    return mixer.get();
}

engine::AudioMixerGroup* MenuMixer::MusicGroup() { return Get()->FindGroup("Music"); }

}  // namespace kavrin::scenes
