/*
 * Plays clips through OpenAL. Start finds or creates the clip's buffer, attaches it to a new
 * source and returns an integer id. Calls that take an id look it up in _voices and do nothing, or
 * answer false or 0, when it is gone. A voice that ends by itself keeps its source and map entry
 * until Stop or StopAll; buffers are shared between voices and live until the destructor.
 */
#include "engine/backend/sdl/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // Each failure undoes what was already opened, since no object owns the handles yet.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->_device = dev;
    d->_context = ctx;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    d->_name = name ? name : "default";
    return d;
}

OpenAlDevice::~OpenAlDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source; both need the context, so it is released after them.
    StopAll();
    for (auto& [path, b] : _buffers) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    if (_context) alcDestroyContext(static_cast<ALCcontext*>(_context));
    if (_device) alcCloseDevice(static_cast<ALCdevice*>(_device));
}

unsigned OpenAlDevice::BufferFor(AudioClip& clip) {
    // A clip without a file is keyed by name and address, so two in-memory clips with the same
    // name get separate buffers.
    std::string key = clip.filePath.empty() ? "mem:" + clip.name + ":" + std::to_string(reinterpret_cast<uintptr_t>(&clip)) : clip.filePath;
    if (auto it = _buffers.find(key); it != _buffers.end()) return it->second;
    const auto& data = clip.LoadAudioData();
    if (data.empty() || clip.channels < 1 || clip.channels > 2) {
        if (clip.channels > 2) Log::Warning("Sound " + clip.name + ": only mono and stereo files are played");
        return 0;
    }
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip.frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Log::Warning("Sound " + clip.name + " could not be loaded into the audio device");
        return 0;
    }
    _buffers[key] = b;
    return b;
}

static void Apply(ALuint s, const VoiceParams& p) {
    alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
    // OpenAL rejects a negative gain and a pitch that is not positive: a gain of -0.5 becomes 0, a
    // pitch of 0 becomes 0.01.
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

int OpenAlDevice::Start(AudioClip& clip, float offset, const VoiceParams& p) {
    ALuint buf = BufferFor(clip);
    if (!buf) return 0;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buf));
    // The source's position is relative to the listener and stays at its default of zero, so it
    // plays at the listener.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    Apply(s, p);
    if (offset > 0) alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
    // Ids count up from 1, which leaves 0 to mean that nothing started.
    _voices[++_next] = {s, clip.length, p, false};
    return _next;
}

void OpenAlDevice::SetParams(int id, const VoiceParams& p) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    Voice& v = it->second;
    if (v.p.gain != p.gain || v.p.pitch != p.pitch || v.p.loop != p.loop) Apply(v.source, p);
    v.p = p;
}

void OpenAlDevice::SetPaused(int id, bool paused) {
    auto it = _voices.find(id);
    if (it == _voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    ALint state = 0;
    // A voice that has already run out is neither paused nor restarted: its state is AL_STOPPED,
    // so only the flag changes.
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
    else if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenAlDevice::Stop(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    _voices.erase(it);
}

bool OpenAlDevice::IsPlaying(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A paused voice still counts as playing.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float OpenAlDevice::Position(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return 0;
    ALfloat s = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &s);
    return s;
}

void OpenAlDevice::SetPosition(int id, float seconds) {
    auto it = _voices.find(id);
    if (it != _voices.end()) alSourcef(it->second.source, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void OpenAlDevice::StopAll() {
    for (auto& [id, v] : _voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    _voices.clear();
}

}  // namespace engine
