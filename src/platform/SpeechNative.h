#pragma once
// The device side of speech recognition: it is told to start and stop, and
// answers by messages to the scene object named at the start (delivered on
// the main thread between frames through NativeMessages). The recogniser
// component is the only caller; tests swap the implementation.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::platform {

// The methods the native part calls on the recogniser's object.
namespace speech_message {
inline constexpr const char* kPartialResult = "AndroidSpeechPartialResult";
inline constexpr const char* kResult = "AndroidSpeechResult";
inline constexpr const char* kEnded = "AndroidSpeechEnded";
inline constexpr const char* kError = "AndroidSpeechError";
inline constexpr const char* kNoSpeech = "AndroidNoSpeech";
}  // namespace speech_message

class SpeechNative {
public:
    virtual ~SpeechNative() = default;
    // `language` as "en_US", "de", "hu-HU"; none when the locale has no
    // recognition language. A start while listening restarts the listening.
    virtual void StartSpeechRecognition(std::optional<std::string> language, std::string objectName) = 0;
    virtual void StopSpeechRecognition() = 0;
    // What the players are expected to say (lower case). A recogniser that
    // needs a closed vocabulary listens for these only; others may ignore it.
    virtual void SetExpectedPhrases(std::vector<std::string> phrases) { (void)phrases; }
    virtual bool IsSupported() const { return true; }

    static SpeechNative& current();  // the desktop recogniser unless a test set another
    static void Set(std::unique_ptr<SpeechNative> native);
    static void Reset();  // back to a fresh desktop recogniser
};

}  // namespace kavrin::platform
