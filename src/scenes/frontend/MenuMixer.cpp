#include "scenes/frontend/MenuMixer.h"

#include "engine/audio/AudioMixer.h"
#include "media/SoundGroups.h"

namespace kavrin::scenes {

engine::AudioMixer* MenuMixer::Get() {
    engine::AudioMixer* mixer = sound_groups::Mixer();
    if (!mixer->FindSnapshot("MuteMusic")) {
        // Create() made "Default" with no gains of its own: give it the music back.
        if (auto* def = mixer->FindSnapshot("Default")) def->gains["Music"] = 1;
        mixer->AddSnapshot("MuteMusic", {{"Music", 0}});
    }
    return mixer;
}

engine::AudioMixerGroup* MenuMixer::MusicGroup() { return Get()->FindGroup("Music"); }

}  // namespace kavrin::scenes
