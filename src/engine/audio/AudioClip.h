#pragma once
// A sound file found by resource path ("Sounds/Bell" -> Sounds/Bell.ogg|wav).
// Opening reads the header only (length, rate, channels); the samples are
// decoded on the first real playback.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    std::string filePath;
    int frequency = 0;      // samples per second
    int channels = 0;
    int64_t samples = 0;    // frames per channel
    float length = 0;       // seconds

    // ogg, wav, mp3, flac under the resources folder. Missing: null (the
    // caller logs its own message); present but undecodable: null and one
    // log line naming the file.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> FromFile(const std::string& file);
    // A clip with no file (tests, generated tones): silent samples or the given ones.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int64_t samples, int channels,
                                             int frequency, std::vector<int16_t> data = {});

    // Interleaved 16-bit samples, decoded once and kept (empty on failure).
    const std::vector<int16_t>& LoadAudioData();
    bool loaded() const { return _decoded; }

    // Opaque slot for the audio device's buffer id.
    uint32_t deviceBuffer = 0;

private:
    std::vector<int16_t> _data;
    bool _decoded = false;
};

}  // namespace engine
