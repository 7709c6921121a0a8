#pragma once
// Plays a clip through the audio device. Pause keeps the position; UnPause
// resumes there; Stop rewinds. isPlaying is false while paused and once a
// non-looping clip has ended (length / pitch seconds of real time after Play).
// Disabling or destroying the source stops it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool playOnAwake = false;   // when set, plays at Start (not at creation)
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // mixers outlive sources
    float spatialBlend = 0;      // 2D only; kept for templates
    int priority = 128;
    // Words that tell what this sound says or shows, for those who cannot
    // hear it: whoever shows captions hears of them when it starts playing.
    std::string caption;

    void Play();
    void PlayDelayed(float seconds);
    void Pause();
    void UnPause();
    void Stop();
    // Overlapping fire-and-forget playback on this source's settings.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    float time() const;          // seconds into the clip
    void SetTime(float seconds);
    // volume * mixer group chain * listener volume (0 when muted).
    float EffectiveGain() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release();
    int _voice = 0;
    bool _paused = false;
    float _delay = -1;  // PlayDelayed countdown (real time)
    std::vector<int> _oneShots;
};

// Global volume and pause of everything heard.
struct AudioListener {
    static float volume;
    static bool pause;
};

}  // namespace engine
