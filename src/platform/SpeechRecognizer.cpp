/*
 * Connects a scene object to the device recogniser and turns its messages into events.
 * StartRecording maps the locale to a language code and runs coStart, which registers the message
 * handlers before it asks the device to listen. Answers come back through NativeMessages under the
 * object's name, update _detectedSpeech where they carry recognised text, and raise the matching
 * event. OnDestroy stops the device and then drops the registrations.
 */
#include "platform/SpeechRecognizer.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "platform/NativeMessages.h"
#include "platform/SpeechNative.h"

namespace kavrin::platform {

namespace {

// The app's locale names and the languages the device recognises. Both
// Chinese scripts are spoken alike; Brazilian has no entry of its own.
constexpr std::array<std::pair<const char*, const char*>, 14> kLocaleToSpeechLanguage{{
    {"French", "fr_FR"},
    {"English", "en_US"},
    {"German", "de"},
    {"Dutch", "nl"},
    {"Italian", "it_IT"},
    {"Portuguese", "pt_PT"},
    {"Spanish", "es"},
    {"Polish", "pl"},
    {"Greek", "el"},
    {"Russian", "ru_RU"},
    {"Japanese", "ja"},
    {"Chinese", "zh"},
    {"ChineseT", "zh"},
    {"Hungarian", "hu-HU"},
}};

}  // namespace

int SpeechRecognizerEvent::Add(SpeechRecognizerEventHandler h) {
    int id = _next++;
    _handlers.emplace_back(id, std::move(h));
    return id;
}

void SpeechRecognizerEvent::Remove(int id) {
    // An unknown or already removed id matches nothing and is harmless.
    std::erase_if(_handlers, [id](const auto& e) { return e.first == id; });
}

void SpeechRecognizerEvent::Raise(SpeechRecognizer* sender) {
    if (_handlers.empty()) return;
    // Iterating over the copy keeps the loop valid, but a handler removed during this round is
    // still called once more.
    auto now = _handlers;  // a handler may add or remove handlers
    for (auto& [id, h] : now)
        if (h) h(sender);
}

// The match is exact and case-sensitive: "ChineseT" gives "zh", while "Brazilian" gives nullopt,
// which the desktop recogniser answers with an error.
std::optional<std::string> SpeechRecognizer::LanguageOf(const std::string& locale) {
    for (const auto& [name, language] : kLocaleToSpeechLanguage)
        if (locale == name) return std::string(language);
    return std::nullopt;
}

bool SpeechRecognizer::IsSupported() const { return SpeechNative::current().IsSupported(); }

void SpeechRecognizer::StartRecording(std::string locale) {
    _detectedSpeech.clear();
    _language = LanguageOf(locale);
    StartCoroutine(coStart().Named("SpeechRecognizer.coStart"));
}

engine::Sequence SpeechRecognizer::coPlatformSetup() {
    _androidLocale = _language;
    co_return;
}

engine::Sequence SpeechRecognizer::coStart() {
    co_yield coPlatformSetup();
    co_yield nullptr;  // the device is asked in the frame after the set-up
    Subscribe();
    SpeechNative& native = SpeechNative::current();
    native.SetExpectedPhrases(expectedPhrases);
    native.StartSpeechRecognition(_androidLocale, gameObject()->name);
    _recording = true;
    RecognitionStarted.Raise(this);
}

void SpeechRecognizer::StopRecording() {
    // The message handlers leave _recording set, so a stop after a pass that ended by itself still
    // reaches the device.
    if (!_recording) return;
    SpeechNative::current().StopSpeechRecognition();
    _recording = false;
}

void SpeechRecognizer::OnDestroy() {
    StopRecording();
    Unsubscribe();
}

// The device answers to the object's name as it was at the start.
void SpeechRecognizer::Subscribe() {
    const std::string& objectName = gameObject()->name;
    // Repeated starts under the same name keep the existing handlers; registering again would
    // deliver each message twice. After a rename the old ones are removed first.
    if (!_messageIds.empty() && _subscribedName == objectName) return;
    Unsubscribe();
    _subscribedName = objectName;
    engine::Ref<SpeechRecognizer> self(this);
    auto add = [&](const char* method, void (SpeechRecognizer::*fn)(std::string)) {
        _messageIds.push_back(NativeMessages::Register(this, objectName, method, [self, fn](const std::string& m) {
            if (self) (self.get()->*fn)(m);
        }));
    };
    add(speech_message::kPartialResult, &SpeechRecognizer::AndroidSpeechPartialResult);
    add(speech_message::kResult, &SpeechRecognizer::AndroidSpeechResult);
    add(speech_message::kEnded, &SpeechRecognizer::AndroidSpeechEnded);
    add(speech_message::kError, &SpeechRecognizer::AndroidSpeechError);
    add(speech_message::kNoSpeech, &SpeechRecognizer::AndroidNoSpeech);
}

void SpeechRecognizer::Unsubscribe() {
    for (int id : _messageIds) NativeMessages::Unregister(id);
    _messageIds.clear();
}

void SpeechRecognizer::AndroidSpeechPartialResult(std::string message) {
    _detectedSpeech = std::move(message);
    SpeechDetected.Raise(this);
}

void SpeechRecognizer::AndroidSpeechResult(std::string message) {
    // The text is stored before either event, so handlers of both can read it, and detection is
    // raised ahead of the end.
    _detectedSpeech = std::move(message);
    SpeechDetected.Raise(this);
    RecognitionEnded.Raise(this);
}

void SpeechRecognizer::AndroidSpeechEnded(std::string) { RecognitionEnded.Raise(this); }

void SpeechRecognizer::AndroidSpeechError(std::string message) {
    engine::Log::Info("speech recognition failed: " + message);
    RecognitionError.Raise(this);
}

// Raises nothing itself: the desktop recogniser sends the ended message right after this one, and
// that raises RecognitionEnded.
void SpeechRecognizer::AndroidNoSpeech(std::string) {}

}  // namespace kavrin::platform
