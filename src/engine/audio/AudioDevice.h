#pragma once
// What plays voices. The headless device is virtual (a voice's position
// advances with the clock by pitch); the desktop backend installs an OpenAL
// device. AudioSource is the only client.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Starts a voice at `offset` seconds; 0 when it could not start.
    virtual int Start(AudioClip& clip, float offset, const VoiceParams& p) = 0;
    virtual void SetParams(int voice, const VoiceParams& p) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Stop(int voice) = 0;          // frees the voice
    virtual bool IsPlaying(int voice) = 0;     // playing or paused, not yet at the end
    virtual float Position(int voice) = 0;     // seconds into the clip
    virtual void SetPosition(int voice, float seconds) = 0;
    virtual void StopAll() = 0;
    virtual void ReleaseClip(AudioClip& /*clip*/) {}
};

// The virtual device, on Time::realtimeSinceStartup (the virtual clock on
// the headless backend, the real one on the desktop when no sound device exists).
std::unique_ptr<AudioDevice> MakeVirtualAudioDevice();

struct AudioPlayRecord {
    std::string clip;     // clip name
    float time = 0;       // real time of the start
    float pitch = 1;
    float gain = 1;
    bool loop = false;
};

// The device in use and a record of what was started (tests ask "which
// sounds did the players hear?").
class AudioSystem {
public:
    static AudioDevice& device();
    static void SetDevice(std::unique_ptr<AudioDevice> d);  // null: the virtual device
    static const std::vector<AudioPlayRecord>& history();
    static void ClearHistory();
    static void Record(const AudioPlayRecord& r);

    // Whoever shows the words of sounds hears here of every sound with a
    // caption as it starts: its source (to follow it until it stops), the
    // words and how long it lasts. One listener at a time; empty: none.
    using CaptionListener = std::function<void(AudioSource& source, const std::string& words, float seconds)>;
    static void SetCaptionListener(CaptionListener listener);
    static void Captioned(AudioSource& source, const std::string& words, float seconds);
};

}  // namespace engine
