#pragma once
// The scene component a machine listens through: it turns the app's locale
// into a recognition language, asks the device to start or stop listening,
// and raises events when the device's answers arrive (on the main thread,
// between frames, as messages to this component's object).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kavrin::platform {

class SpeechRecognizer;
using SpeechRecognizerEventHandler = std::function<void(SpeechRecognizer*)>;

// A multicast event; an event without handlers is not raised.
class SpeechRecognizerEvent {
public:
    int Add(SpeechRecognizerEventHandler h);
    void Remove(int id);
    void Raise(SpeechRecognizer* sender);
    bool empty() const { return _handlers.empty(); }

private:
    std::vector<std::pair<int, SpeechRecognizerEventHandler>> _handlers;
    int _next = 1;
};

class SpeechRecognizer : public engine::Behaviour {
public:
    SpeechRecognizerEvent RecognitionError, RecognitionStarted, RecognitionEnded, SpeechDetected;

    // Starts one listening pass in the language of `locale` (a locale name
    // such as "English"); the device is asked one frame later.
    void StartRecording(std::string locale);
    void StopRecording();
    const std::string& DetectedSpeech() const { return _detectedSpeech; }

    // Where the device needs a closed vocabulary (the desktop), the phrases
    // it should listen for; handed over at every start.
    std::vector<std::string> expectedPhrases;

    bool IsSupported() const;
    bool IsAuthorized() const { return true; }
    void RequestAuthorization() {}

    // The recognition language of a locale name; none for a locale without one.
    static std::optional<std::string> LanguageOf(const std::string& locale);
    const std::optional<std::string>& language() const { return _language; }
    bool recording() const { return _recording; }

    // The device's messages (public: delivered by name).
    void AndroidSpeechPartialResult(std::string message);
    void AndroidSpeechResult(std::string message);
    void AndroidSpeechEnded(std::string message);
    void AndroidSpeechError(std::string message);
    void AndroidNoSpeech(std::string message);

    void OnDestroy() override;

private:
    engine::Sequence coStart();
    engine::Sequence coPlatformSetup();
    void Subscribe();
    void Unsubscribe();

    std::string _detectedSpeech;
    std::optional<std::string> _language;
    std::optional<std::string> _androidLocale;
    bool _recording = false;
    std::string _subscribedName;
    std::vector<int> _messageIds;
};

}  // namespace kavrin::platform
