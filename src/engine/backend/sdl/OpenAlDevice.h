#pragma once
// Voices on OpenAL Soft: one source per voice, one buffer per sound file.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    // Opens the default device; null when there is none (the caller then
    // keeps the silent virtual device).
    static std::unique_ptr<OpenAlDevice> Open();
    ~OpenAlDevice() override;
    const char* Name() const override { return "openal"; }
    int Start(AudioClip& clip, float offset, const VoiceParams& p) override;
    void SetParams(int voice, const VoiceParams& p) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    float Position(int voice) override;
    void SetPosition(int voice, float seconds) override;
    void StopAll() override;
    const std::string& deviceName() const { return _name; }

private:
    OpenAlDevice() = default;
    unsigned BufferFor(AudioClip& clip);
    void* _device = nullptr;
    void* _context = nullptr;
    std::string _name;
    struct Voice { unsigned source; float length; VoiceParams p; bool paused; };
    std::map<int, Voice> _voices;
    std::map<std::string, unsigned> _buffers;  // by file path
    int _next = 0;
};

}  // namespace engine
