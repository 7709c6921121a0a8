#include "effects/AutoDestructSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace kavrin {

void AutoDestructSound::Start() { StartCoroutine(coRun().Named("AutoDestructSound.coRun")); }

engine::Sequence AutoDestructSound::coRun() {
    _sound = GetComponent<engine::AudioSource>();
    // A source that never starts (no clip, or no voice left on the device)
    // would otherwise keep its object for the rest of the process.
    if (_sound && _sound->clip) {
        const float giveUp = engine::Time::realtimeSinceStartup + kStartTimeout;
        while (_sound && !_sound->isPlaying() && engine::Time::realtimeSinceStartup < giveUp) co_yield nullptr;
        while (_sound && (_sound->isPlaying() || !engine::Application::isFocused)) co_yield nullptr;
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace kavrin
