#pragma once
// The app's audio mixer: a "Music" group under the master, and the snapshots
// "Default" (music heard) and "MuteMusic" (music silenced, sounds still
// heard). Created once by name, so the menu and the game screen share it.
namespace engine {
class AudioMixer;
class AudioMixerGroup;
}

namespace kavrin::scenes {

struct MenuMixer {
    static constexpr const char* kName = "Kavrin";  // sound_groups::kMixer
    static engine::AudioMixer* Get();
    static engine::AudioMixerGroup* MusicGroup();
};

}  // namespace kavrin::scenes
