/*
 * Controls one main voice and a list of one-shot voices on the current audio device, each known by
 * an integer id, with 0 meaning no voice. Play starts the main voice; Update then passes it the
 * current gain, pitch and pause state every frame and frees voices that have ended. Pause, UnPause
 * and the position calls act on the main voice only, while Stop ends the one-shots as well.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

float AudioListener::volume = 1;
bool AudioListener::pause = false;

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    float g = std::max(0.0f, volume) * std::max(0.0f, AudioListener::volume);
    if (outputAudioMixerGroup) g *= outputAudioMixerGroup->EffectiveGain();
    return g;
}

// The loop flag is passed separately so that a one-shot never inherits the source's own.
static VoiceParams ParamsOf(const AudioSource& s, float scale, bool loop) {
    VoiceParams p;
    p.gain = s.EffectiveGain() * scale;
    p.pitch = s.pitch;
    p.loop = loop;
    return p;
}

void AudioSource::Play() {
    // Cancels a pending PlayDelayed, which would otherwise restart the sound when its countdown
    // ran out.
    _delay = -1;
    if (_voice) {
        AudioSystem::device().Stop(_voice);
        _voice = 0;
    }
    _paused = false;
    if (!clip) return;
    VoiceParams p = ParamsOf(*this, 1, loop);
    _voice = AudioSystem::device().Start(*clip, 0, p);
    AudioSystem::Record({clip->name, Time::realtimeSinceStartup, p.pitch, p.gain, loop});
    // A 3-second clip at pitch 1.5 is announced as 2 seconds. A pitch of zero or less falls back
    // to the plain length, which avoids dividing by zero.
    if (!caption.empty()) AudioSystem::Captioned(*this, caption, pitch > 0 ? clip->length / pitch : clip->length);
    Engine::Get().MarkDirty();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    // Stop resets the countdown, so the new delay has to be set after it.
    Stop();
    _delay = seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    VoiceParams p = ParamsOf(*this, volumeScale, false);
    // Gain and pitch are fixed here: Update refreshes the main voice only, so later volume changes
    // or fades don't reach a running one-shot.
    if (int v = AudioSystem::device().Start(*c, 0, p)) _oneShots.push_back(v);
    AudioSystem::Record({c->name, Time::realtimeSinceStartup, p.pitch, p.gain, false});
    Engine::Get().MarkDirty();
}

void AudioSource::Pause() {
    _delay = -1;
    if (!_voice || _paused) return;
    AudioSystem::device().SetPaused(_voice, true);
    _paused = true;
    Engine::Get().MarkDirty();
}

void AudioSource::UnPause() {
    if (!_voice || !_paused) return;
    AudioSystem::device().SetPaused(_voice, false);
    _paused = false;
    Engine::Get().MarkDirty();
}

void AudioSource::Stop() {
    _delay = -1;
    if (_voice) AudioSystem::device().Stop(_voice);
    _voice = 0;
    _paused = false;
    for (int v : _oneShots) AudioSystem::device().Stop(v);
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    auto& d = AudioSystem::device();
    // The device counts a paused voice as playing, hence the separate test of _paused. A pause
    // through AudioListener doesn't set that flag, so the source still reports that it is playing.
    if (_voice && !_paused && d.IsPlaying(_voice)) return true;
    for (int v : _oneShots)
        if (d.IsPlaying(v)) return true;
    return false;
}

float AudioSource::time() const { return _voice ? AudioSystem::device().Position(_voice) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    if (_voice) AudioSystem::device().SetPosition(_voice, seconds);
}

void AudioSource::Start() {
    // The voice test keeps a sound already started by an earlier Play from beginning again.
    if (playOnAwake && clip && !_voice) Play();
}

void AudioSource::Update() {
    auto& d = AudioSystem::device();
    if (_delay >= 0) {
        _delay -= Time::unscaledDeltaTime;
        if (_delay <= 0) Play();
    }
    // Gains follow volume, mixer transitions and the listener every frame.
    if (_voice) {
        if (!d.IsPlaying(_voice) && !_paused) {
            d.Stop(_voice);
            _voice = 0;
            Engine::Get().MarkDirty();
        } else {
            d.SetParams(_voice, ParamsOf(*this, 1, loop));
            // The global pause is combined here without touching _paused, so lifting it resumes
            // only sources that weren't paused themselves.
            bool wantPaused = _paused || AudioListener::pause;
            d.SetPaused(_voice, wantPaused);
        }
    }
    // The predicate also frees each finished voice on the device as its id leaves the list.
    std::erase_if(_oneShots, [&d](int v) {
        if (d.IsPlaying(v)) return false;
        d.Stop(v);
        return true;
    });
}

void AudioSource::Release() { Stop(); }
void AudioSource::OnDisable() { Release(); }
void AudioSource::OnDestroy() { Release(); }


}  // namespace engine
