#include "platform/SpeechAudio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Engine.h"

#if KAVRIN_SPEECH_SDL_CAPTURE
// By its folder: the browser toolchain has an old SDL.h of its own on the path.
#include <SDL2/SDL.h>
#endif
#if KAVRIN_WEB
#include <emscripten.h>
#endif

namespace kavrin::platform {

#if KAVRIN_WEB
namespace {
bool MicrophoneRefusedByPage() {
    return EM_ASM_INT({
        const md = navigator.mediaDevices;
        return (!md || !md.getUserMedia || Module.kavrinMicrophone === 'refused') ? 1 : 0;
    }) != 0;
}
}  // namespace
#endif

SpeechMicrophone::~SpeechMicrophone() { Close(); }

bool SpeechMicrophone::Open(std::string& error) {
    engine::Backend* backend = engine::Engine::Get().backend();
    if (!backend || backend->IsHeadless()) {
        error = "no microphone without a window";
        return false;
    }
#if KAVRIN_WEB
    // The page knows whether the player refused the microphone (or the
    // browser has none): then the answers are given by touch at once.
    if (MicrophoneRefusedByPage()) {
        error = "the microphone was refused";
        return false;
    }
#endif
#if KAVRIN_SPEECH_SDL_CAPTURE
    if (_device != 0) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound input: ") + SDL_GetError();
        return false;
    }
    // The stand-in drivers "capture" silence or a file: nobody could be heard.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        error = "no real sound input";
        return false;
    }
    // -1: the driver cannot list its devices; opening may still work.
    if (SDL_GetNumAudioDevices(1) == 0) {
        error = "no microphone found";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSpeechSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued: the recognition thread dequeues
    SDL_AudioSpec have{};
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (dev == 0) {
        error = std::string("the microphone cannot be opened: ") + SDL_GetError();
        return false;
    }
    _device = dev;
    SDL_PauseAudioDevice(dev, 0);
    return true;
#else
    error = "this build has no sound input";
    return false;
#endif
}

size_t SpeechMicrophone::Read(int16_t* out, size_t max, bool& ended) {
    ended = false;
#if KAVRIN_SPEECH_SDL_CAPTURE
    if (_device == 0) {
        ended = true;
        return 0;
    }
#if KAVRIN_WEB
    // The browser asks the player only once the device is opened: a refusal
    // then ends the pass like a silent room.
    if (MicrophoneRefusedByPage()) {
        ended = true;
        return 0;
    }
#endif
    Uint32 got = SDL_DequeueAudio(_device, out, static_cast<Uint32>(max * sizeof(int16_t)));
    return got / sizeof(int16_t);
#else
    (void)out;
    (void)max;
    ended = true;
    return 0;
#endif
}

void SpeechMicrophone::Close() {
#if KAVRIN_SPEECH_SDL_CAPTURE
    if (_device != 0) SDL_CloseAudioDevice(_device);
#endif
    _device = 0;
}

std::unique_ptr<SpeechSamples> SpeechSamples::FromRawFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto lo = static_cast<uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    return std::make_unique<SpeechSamples>(std::move(samples));
}

bool SpeechSamples::Open(std::string& error) {
    if (_samples.empty()) {
        error = "no sound to listen to";
        return false;
    }
    _pos = 0;
    return true;
}

size_t SpeechSamples::Read(int16_t* out, size_t max, bool& ended) {
    const size_t n = std::min(max, _samples.size() - _pos);
    std::memcpy(out, _samples.data() + _pos, n * sizeof(int16_t));
    _pos += n;
    ended = n == 0;
    return n;
}

}  // namespace kavrin::platform
