#pragma once
// Removes its object once the sound on it has played. A sound interrupted by
// the app going to the background is kept until the app is back and the
// sound has stopped, so a story sound is never cut short by a phone call.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
}

namespace kavrin {

class AutoDestructSound : public engine::Behaviour {
public:
    void Start() override;
    // Seconds a sound may take to start before its object is given up.
    static constexpr float kStartTimeout = 1.0f;

private:
    engine::Sequence coRun();
    engine::Ref<engine::AudioSource> _sound;
};

}  // namespace kavrin
