#include "media/SoundGroups.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Prefs.h"

namespace kavrin::sound_groups {

namespace {

constexpr Group kGroups[] = {Group::Music, Group::Story, Group::Interface};

void Apply(engine::AudioMixer* m, Group g) { m->SetGroupVolume(Name(g), Volume(g) / 100.0f); }

}  // namespace

const char* Name(Group g) {
    switch (g) {
        case Group::Story: return "Story";
        case Group::Interface: return "Interface";
        case Group::Music: break;
    }
    return "Music";
}

std::string PreferenceKey(Group g) {
    switch (g) {
        case Group::Story: return "volume_story";
        case Group::Interface: return "volume_interface";
        case Group::Music: break;
    }
    return "volume_music";
}

engine::AudioMixer* Mixer() {
    auto mixer = engine::AudioMixer::Find(kMixer);
    if (!mixer) mixer = engine::AudioMixer::Create(kMixer);
    for (Group g : kGroups) {
        if (!mixer->FindGroup(Name(g))) mixer->AddGroup(Name(g), mixer->master());
        // The preferences are the word on the levels (read anew: a fresh
        // set of preferences may have come since).
        Apply(mixer.get(), g);
    }
    return mixer.get();
}

engine::AudioMixerGroup* Get(Group g) { return Mixer()->FindGroup(Name(g)); }

int Volume(Group g) {
    const std::string key = PreferenceKey(g);
    if (engine::Prefs::HasKey(key)) return std::clamp(engine::Prefs::GetInt(key, 100), 0, 100);
    if (g == Group::Music && engine::Prefs::HasKey("music") && engine::Prefs::GetInt("music", 1) != 1) return 0;
    return 100;
}

void SetVolume(Group g, int percent) {
    percent = std::clamp(percent, 0, 100);
    engine::Prefs::SetInt(PreferenceKey(g), percent);
    // The old switch follows, for what still asks whether the music is on.
    if (g == Group::Music) engine::Prefs::SetInt("music", percent > 0 ? 1 : 0);
    Apply(Mixer(), g);
}

}  // namespace kavrin::sound_groups
