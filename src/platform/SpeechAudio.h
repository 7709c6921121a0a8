#pragma once
// Where the recogniser's sound comes from: 16 kHz mono signed 16-bit
// samples. The microphone on the desktop; samples in memory for tests and
// recorded files. Opened on the main thread, read on the recognition thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavrin::platform {

inline constexpr int kSpeechSampleRate = 16000;

class SpeechAudioSource {
public:
    virtual ~SpeechAudioSource() = default;
    // False, with the reason in `error`, when there is nothing to listen to.
    virtual bool Open(std::string& error) = 0;
    // Up to `max` samples into `out`. Returns 0 with `ended` set once the
    // input is over, 0 with `ended` clear when nothing new arrived yet.
    virtual size_t Read(int16_t* out, size_t max, bool& ended) = 0;
    virtual void Close() {}
};

// The default capture device. Refuses on the headless backend (no device
// belongs to a test run) and where no capture device exists.
class SpeechMicrophone : public SpeechAudioSource {
public:
    ~SpeechMicrophone() override;
    bool Open(std::string& error) override;
    size_t Read(int16_t* out, size_t max, bool& ended) override;
    void Close() override;

private:
    uint32_t _device = 0;
};

// Samples given at once, read in order as fast as the reader asks.
class SpeechSamples : public SpeechAudioSource {
public:
    explicit SpeechSamples(std::vector<int16_t> samples) : _samples(std::move(samples)) {}
    // Raw little-endian 16-bit mono 16 kHz; an unreadable file gives none
    // (Open then fails).
    static std::unique_ptr<SpeechSamples> FromRawFile(const std::string& path);
    bool Open(std::string& error) override;
    size_t Read(int16_t* out, size_t max, bool& ended) override;

private:
    std::vector<int16_t> _samples;
    size_t _pos = 0;
};

}  // namespace kavrin::platform
