#include "platform/SpeechDesktop.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/NativeMessages.h"
#include "platform/SpeechDecoder.h"

namespace kavrin::platform {

namespace msg = speech_message;

struct SpeechDesktop::Shared {
    struct Message {
        int pass;
        std::string objectName, method, text;
    };
    // The one lock between the recognition thread and the main thread.
    std::mutex lock;
    std::deque<Message> queue;
    int pass = 0;  // messages of an older pass are dropped
    std::atomic<bool> stop{false};
    // With no threads (the browser), the running pass is stepped from the
    // frame loop instead: true from `step` means the pass is over.
    std::function<bool()> step;

    void Push(int fromPass, const std::string& objectName, const char* method, std::string text) {
        std::lock_guard<std::mutex> g(lock);
        if (fromPass == pass) queue.push_back({fromPass, objectName, method, std::move(text)});
    }
    void Drain() {
        if (step && step()) step = nullptr;
        std::deque<Message> now;
        int current = 0;
        {
            std::lock_guard<std::mutex> g(lock);
            now.swap(queue);
            current = pass;
        }
        for (auto& m : now)
            if (m.pass == current) NativeMessages::Post(m.objectName, m.method, m.text);
    }
};

namespace {

struct Pass {
    std::shared_ptr<SpeechDesktop::Shared> shared;
    std::shared_ptr<SpeechDecoder> decoder;
    std::unique_ptr<SpeechAudioSource> source;
    std::vector<std::string> phrases;
    std::string objectName;
    int id = 0;
    size_t silenceSamples = 0, utteranceSamples = 0;
    size_t elapsed = 0, speechFrom = 0;
    bool heard = false;
};

void Post(Pass& p, const char* method, std::string text) { p.shared->Push(p.id, p.objectName, method, std::move(text)); }

// Loads the grammar and starts the utterance; false (answered) when it cannot.
bool BeginPass(Pass& p) {
    std::string error;
    if (!p.decoder->Listen(p.phrases, error)) {
        engine::Log::Warning("speech: " + error);
        Post(p, msg::kError, error);
        return false;
    }
    p.decoder->Begin();
    return true;
}

// Answers with what was heard.
void FinishPass(Pass& p) {
    std::string text = p.decoder->Finish();
    p.source->Close();
    if (p.shared->stop.load()) return;
    if (!text.empty()) {
        Post(p, msg::kResult, text);
        return;
    }
    if (!p.heard) Post(p, msg::kNoSpeech, "");
    Post(p, msg::kEnded, "");
}

// Feeds the decoder what the source holds now: wait for speech, follow it
// until it falls silent. True when the pass is over (and answered).
bool StepPass(Pass& p) {
    int16_t buf[1600];  // a tenth of a second
    while (!p.shared->stop.load()) {
        bool ended = false;
        size_t n = p.source->Read(buf, std::size(buf), ended);
        if (n == 0) {
            if (!ended) return false;  // more later
            break;
        }
        p.decoder->Feed(buf, n);
        p.elapsed += n;
        if (p.decoder->InSpeech()) {
            if (!p.heard) p.speechFrom = p.elapsed;
            p.heard = true;
            if (p.elapsed - p.speechFrom > p.utteranceSamples) break;
        } else if (p.heard) {
            break;  // the utterance is over
        } else if (p.elapsed > p.silenceSamples) {
            break;
        }
    }
    FinishPass(p);
    return true;
}

// One listening pass on the recognition thread.
void RunPass(Pass p) {
    if (!BeginPass(p)) return;
    while (!StepPass(p)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool IsEnglish(const std::optional<std::string>& language) {
    return language && language->size() >= 2 && language->compare(0, 2, "en") == 0;
}

}  // namespace

SpeechDesktop::SpeechDesktop(SourceFactory source, std::string modelFolder)
    : _source(std::move(source)),
      _decoder(std::make_shared<SpeechDecoder>(modelFolder.empty() ? SpeechDecoder::DefaultModelFolder() : modelFolder)),
      _shared(std::make_shared<Shared>()) {
    if (!_source) _source = [] { return std::make_unique<SpeechMicrophone>(); };
}

SpeechDesktop::~SpeechDesktop() { StopSpeechRecognition(); }

bool SpeechDesktop::IsSupported() const { return _decoder->Available(); }

void SpeechDesktop::SetExpectedPhrases(std::vector<std::string> phrases) { _phrases = std::move(phrases); }

void SpeechDesktop::InstallDrain() {
    // Anew at every start: an engine reset drops its systems, and removing
    // an id that is gone already is harmless.
    auto& engine = engine::Engine::Get();
    if (_systemId != 0) engine.RemoveSystem(_systemId);
    std::shared_ptr<Shared> shared = _shared;
    _systemId = engine.AddSystem([shared] { shared->Drain(); });
}

void SpeechDesktop::StartSpeechRecognition(std::optional<std::string> language, std::string objectName) {
    StopSpeechRecognition();
    InstallDrain();
    int pass = 0;
    {
        std::lock_guard<std::mutex> g(_shared->lock);
        pass = ++_shared->pass;
    }
    _shared->stop = false;
    auto fail = [&](const std::string& why) {
        engine::Log::Warning("speech: " + why);
        _shared->Push(pass, objectName, msg::kError, why);
    };
    if (!IsEnglish(language)) return fail("only English is recognised on this device");
    if (!_decoder->Available()) return fail("no speech recogniser installed");
    std::unique_ptr<SpeechAudioSource> source = _source();
    std::string error;
    if (!source || !source->Open(error)) return fail(source ? error : "no sound input");
    Pass p;
    p.shared = _shared;
    p.decoder = _decoder;
    p.source = std::move(source);
    p.phrases = _phrases;
    p.objectName = std::move(objectName);
    p.id = pass;
    p.silenceSamples = static_cast<size_t>(silenceTimeout * kSpeechSampleRate);
    p.utteranceSamples = static_cast<size_t>(maxUtterance * kSpeechSampleRate);
    if (stepInFrames) {
        // The frame loop steps the pass (decoding a frame's worth of sound
        // takes well under a millisecond).
        auto pass = std::make_shared<Pass>(std::move(p));
        if (BeginPass(*pass)) _shared->step = [pass] { return StepPass(*pass); };
        return;
    }
    _worker = std::thread(RunPass, std::move(p));
}

void SpeechDesktop::StopSpeechRecognition() {
    _shared->stop = true;
    if (_worker.joinable()) _worker.join();
    if (_shared->step) {
        _shared->step();  // sees the stop: closes the source, answers nothing
        _shared->step = nullptr;
    }
    std::lock_guard<std::mutex> g(_shared->lock);
    ++_shared->pass;  // what the stopped pass left behind is not delivered
    _shared->queue.clear();
}

}  // namespace kavrin::platform
