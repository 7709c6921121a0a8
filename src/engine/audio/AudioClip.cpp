/*
 * Opens sound files through libsndfile in two stages: the header when a clip is made, the samples
 * when they are first asked for. Clips from files are shared through a cache keyed by the exact
 * file string, which holds weak references, so a clip lives only as long as someone uses it.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
std::map<std::string, std::weak_ptr<AudioClip>>& cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> c;
    return c;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto file = Resources::FindFile(path, {"ogg", "wav", "mp3", "flac"});
    if (!file) return nullptr;
    auto clip = FromFile(*file);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
    auto& c = cache();
    // An expired or new entry locks to null and falls through to a fresh read.
    if (auto hit = c[file].lock()) return hit;
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        Log::Warning("Cannot read sound file " + file + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    sf_close(f);
    if (info.samplerate <= 0 || info.channels <= 0) {
        Log::Warning("Cannot read sound file " + file + ": no audio");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->filePath = file;
    clip->name = std::filesystem::path(file).stem().string();
    clip->frequency = info.samplerate;
    clip->channels = info.channels;
    clip->samples = info.frames;
    // Frames already count per channel, so 88200 frames at 44100 Hz last 2 s in mono and stereo
    // alike.
    clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
    c[file] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int64_t samples, int channels, int frequency,
                                             std::vector<int16_t> data) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = std::max(1, channels);
    clip->frequency = std::max(1, frequency);
    clip->samples = std::max<int64_t>(0, samples);
    clip->length = static_cast<float>(static_cast<double>(clip->samples) / clip->frequency);
    // Makes the data fit the stated size: 3 stereo frames need 6 values, with missing ones filled
    // by silence and extra ones cut.
    data.resize(static_cast<size_t>(clip->samples * clip->channels));
    clip->_data = std::move(data);
    // With no file behind the clip, this keeps LoadAudioData from trying to open one.
    clip->_decoded = true;
    return clip;
}

const std::vector<int16_t>& AudioClip::LoadAudioData() {
    if (_decoded) return _data;
    // Set before the attempt, so a file that fails is logged once and not reopened on each
    // playback.
    _decoded = true;
    SF_INFO info{};
    SNDFILE* f = sf_open(filePath.c_str(), SFM_READ, &info);
    if (!f) {
        Log::Warning("Cannot decode sound file " + filePath + ": " + sf_strerror(nullptr));
        return _data;
    }
    _data.resize(static_cast<size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_short(f, _data.data(), info.frames);
    sf_close(f);
    // Decoding may yield fewer frames than the header promised; the unread tail is dropped, and an
    // error count becomes zero.
    _data.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
    return _data;
}

}  // namespace engine
