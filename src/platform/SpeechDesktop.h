#pragma once
// The desktop's own recogniser: listens to the microphone (or any sound
// source a test gives it) on a thread of its own, one utterance per pass,
// and answers with the device messages. Results cross to the main thread
// through one locked queue that an engine system drains every frame.
//
// Only English is recognised here; any other language answers with an error
// at once, so the players get the touch answers instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SpeechAudio.h"
#include "platform/SpeechNative.h"

namespace kavrin::platform {

class SpeechDecoder;

class SpeechDesktop : public SpeechNative {
public:
    using SourceFactory = std::function<std::unique_ptr<SpeechAudioSource>()>;

    // No factory: the microphone.
    explicit SpeechDesktop(SourceFactory source = {}, std::string modelFolder = "");
    ~SpeechDesktop() override;

    void StartSpeechRecognition(std::optional<std::string> language, std::string objectName) override;
    void StopSpeechRecognition() override;
    void SetExpectedPhrases(std::vector<std::string> phrases) override;
    bool IsSupported() const override;

    // A pass with no speech ends after this long; one utterance is cut off
    // after `maxUtterance` (a noisy room never falls silent).
    float silenceTimeout = 12.0f;
    float maxUtterance = 8.0f;
    // Decode in the frame loop instead of on a thread of its own (the
    // browser has no threads).
#if KAVRIN_WEB
    bool stepInFrames = true;
#else
    bool stepInFrames = false;
#endif

    struct Shared;

private:
    void InstallDrain();

    SourceFactory _source;
    std::shared_ptr<SpeechDecoder> _decoder;
    std::shared_ptr<Shared> _shared;
    std::vector<std::string> _phrases;
    std::thread _worker;
    int _systemId = 0;
};

}  // namespace kavrin::platform
