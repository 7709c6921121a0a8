#pragma once
// Short interface sounds ("click", "beep", "chime", "xilo", "boom") played by
// name from anywhere, one recording picked at random, each on a throw-away
// object that removes itself once the sound has ended. The bank is made on
// first use from the template "SoundBank" and lives for the whole process.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "media/SoundGroups.h"

namespace engine {
class AudioClip;
class AudioSource;
}

namespace kavrin {

struct Sound {
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;
};

struct SoundEntry {
    std::string name;
    std::vector<Sound> sounds;
};

class SoundBank : public engine::Behaviour {
public:
    static constexpr const char* _name = "SoundBank";

    // Nothing happens for a name without an entry or without recordings.
    static void Play(const std::string& soundName);
    // Creates the bank when there is none.
    static void Init();
    static SoundBank* instance();

    std::vector<SoundEntry> entries;
    // The first entry of that name, or null.
    const SoundEntry* GetSound(const std::string& name) const;

    // A new "AutoDestructSound" object (kept across scene changes) playing
    // `clip` through a group of the app's mixer (the bank's own sounds are
    // the interface's); returns its source. Null clip: nothing, null.
    // `caption`: the words shown while it plays (empty: none).
    static engine::AudioSource* PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume = 1,
                                         sound_groups::Group group = sound_groups::Group::Interface,
                                         const std::string& caption = {});
    // A bank sound with words of its own (a cue the players should read too).
    static void Play(const std::string& soundName, const std::string& caption);

private:
    static engine::Ref<SoundBank> _instance;
};

}  // namespace kavrin
