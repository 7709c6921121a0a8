#pragma once
// The app's mixer and its three groups, each with the players' own volume:
// the music, the story sounds (voices, noises and machines of an
// adventure) and the interface sounds (clicks, beeps, chimes). The levels
// are kept in the preferences as percents; a change is heard at once, on
// the sounds already playing too, without stopping any of them.
#include <string>

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace kavrin::sound_groups {

inline constexpr const char* kMixer = "Kavrin";

enum class Group { Music, Story, Interface };

// The mixer (made on first use, with its groups and the stored volumes).
engine::AudioMixer* Mixer();
engine::AudioMixerGroup* Get(Group g);
const char* Name(Group g);  // "Music", "Story", "Interface"

// Percent, 0 to 100. Before there were sliders the music was on or off:
// a stored "music" of 0 reads as a music volume of 0.
int Volume(Group g);
void SetVolume(Group g, int percent);
std::string PreferenceKey(Group g);

}  // namespace kavrin::sound_groups
