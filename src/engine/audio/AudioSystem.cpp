/*
 * Provides a silent device that plays voices by arithmetic on the clock, and the process-wide
 * state behind AudioSystem: device, play history and caption listener. A voice stores a position
 * and the moment it held; later positions are computed from these when asked for. Anything that
 * changes how fast a voice advances must therefore rebase it first. There is always a device,
 * since a null one is replaced by the virtual one.
 */
#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Voices advance with the clock by their pitch; nothing is decoded.
class VirtualAudioDevice : public AudioDevice {
public:
    const char* Name() const override { return "virtual"; }

    int Start(AudioClip& clip, float offset, const VoiceParams& p) override {
        Voice v;
        v.length = clip.length;
        v.base = std::max(0.0f, offset);
        v.since = Now();
        v.p = p;
        // Incrementing first makes the first id 1, because 0 tells the caller that no voice
        // started.
        _voices[++_next] = v;
        return _next;
    }
    void SetParams(int id, const VoiceParams& p) override {
        if (Voice* v = Find(id)) {
            // Time already played is banked at the old pitch. After 2 seconds at pitch 1, a change
            // to 2 puts the voice at 4 one second later; without this step it would be at 6.
            Rebase(*v);
            v->p = p;
        }
    }
    void SetPaused(int id, bool paused) override {
        // Sources repeat this call every frame, so only a real change counts. Rebasing before the
        // flag flips stores the position on pausing, and on resuming moves `since` to now so the
        // paused time isn't counted.
        if (Voice* v = Find(id); v && v->paused != paused) {
            Rebase(*v);
            v->paused = paused;
        }
    }
    void Stop(int id) override { _voices.erase(id); }
    bool IsPlaying(int id) override {
        Voice* v = Find(id);
        if (!v) return false;
        // A looping voice has no end, but one of zero length counts as finished at once.
        if (v->p.loop) return v->length > 0;
        return Raw(*v) < v->length;
    }
    float Position(int id) override {
        Voice* v = Find(id);
        if (!v || v->length <= 0) return 0;
        double pos = Raw(*v);
        // The raw position keeps growing across loops: 12 seconds into a 5-second clip is position
        // 2.
        if (v->p.loop) return static_cast<float>(std::fmod(pos, static_cast<double>(v->length)));
        return static_cast<float>(std::min<double>(pos, v->length));
    }
    void SetPosition(int id, float s) override {
        if (Voice* v = Find(id)) {
            v->base = std::max(0.0f, s);
            v->since = Now();
        }
    }
    void StopAll() override { _voices.clear(); }

private:
    struct Voice {
        float length = 0;
        double base = 0;   // position at `since`
        double since = 0;
        VoiceParams p;
        bool paused = false;
    };
    static double Now() { return Time::realtimeSinceStartup; }
    Voice* Find(int id) {
        auto it = _voices.find(id);
        return it == _voices.end() ? nullptr : &it->second;
    }
    double Raw(const Voice& v) const {
        if (v.paused) return v.base;
        // A negative pitch holds the voice still instead of running it backwards.
        double pitch = v.p.pitch > 0 ? v.p.pitch : 0;
        return v.base + (Now() - v.since) * pitch;
    }
    void Rebase(Voice& v) {
        v.base = Raw(v);
        v.since = Now();
    }
    std::map<int, Voice> _voices;
    int _next = 0;
};

struct AudioState {
    std::unique_ptr<AudioDevice> device = MakeVirtualAudioDevice();
    std::vector<AudioPlayRecord> history;
    AudioSystem::CaptionListener captions;
};

AudioState& state() {
    static AudioState s;
    return s;
}

}  // namespace

std::unique_ptr<AudioDevice> MakeVirtualAudioDevice() { return std::make_unique<VirtualAudioDevice>(); }

AudioDevice& AudioSystem::device() { return *state().device; }

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> d) {
    // Voices on the outgoing device are stopped before it is destroyed.
    state().device->StopAll();
    state().device = d ? std::move(d) : MakeVirtualAudioDevice();
}

const std::vector<AudioPlayRecord>& AudioSystem::history() { return state().history; }
void AudioSystem::ClearHistory() { state().history.clear(); }
void AudioSystem::Record(const AudioPlayRecord& r) {
    auto& h = state().history;
    // Dropping 5000 at once spares shifting the whole vector on every later call.
    if (h.size() > 10000) h.erase(h.begin(), h.begin() + 5000);  // a long session keeps the recent part
    h.push_back(r);
}

void AudioSystem::SetCaptionListener(CaptionListener listener) { state().captions = std::move(listener); }

void AudioSystem::Captioned(AudioSource& source, const std::string& words, float seconds) {
    // Without a listener the caption is dropped; calling the empty function would throw.
    if (state().captions) state().captions(source, words, seconds);
}

}  // namespace engine
