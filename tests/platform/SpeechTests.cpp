// Listening through the recogniser component: the locale's recognition
// language, the device calls and the events its answers raise; then the
// desktop recogniser on real speech made for the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "platform/NativeMessages.h"
#include "platform/SpeechAudio.h"
#include "platform/SpeechDecoder.h"
#include "platform/SpeechDesktop.h"
#include "platform/SpeechNative.h"
#include "platform/SpeechRecognizer.h"

namespace fs = std::filesystem;
using namespace kavrin::platform;
namespace msg = speech_message;

namespace {

// Writes down what the recogniser asks of the device.
class ScriptedDevice : public SpeechNative {
public:
    // The list belongs to the fixture, so a test can still read it after the device has been
    // handed over to SpeechNative.
    explicit ScriptedDevice(std::vector<std::string>* calls) : _calls(calls) {}
    void StartSpeechRecognition(std::optional<std::string> language, std::string objectName) override {
        // A call reads like "start en_US Mic". A missing language is written as (none), which
        // keeps it distinct from an empty one.
        _calls->push_back("start " + language.value_or("(none)") + " " + objectName);
    }
    void StopSpeechRecognition() override { _calls->push_back("stop"); }
    void SetExpectedPhrases(std::vector<std::string> phrases) override {
        std::string all;
        // The bar goes in front of each phrase but the first, giving "north star|polar star".
        for (auto& p : phrases) all += (all.empty() ? "" : "|") + p;
        _calls->push_back("phrases " + all);
    }

private:
    std::vector<std::string>* _calls;
};

// A test drives both ends of the recogniser. Its requests go to whatever device SpeechNative
// holds, and answers come back through NativeMessages, addressed by object name and delivered by a
// backend step. The calls list records the first direction and the events list the second, so a
// test can compare whole sequences.
class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        NativeMessages::Reset();
        engine::Engine::Get().SetBackend(&backend);
    }
    void TearDown() override {
        // The engine is reset before the device is dropped, because a recogniser destroyed while
        // recording still tells the device to stop.
        engine::Engine::Get().Reset();
        SpeechNative::Reset();
        NativeMessages::Reset();
    }
    // A recogniser on an object named "Mic", logging its events.
    SpeechRecognizer* MakeRecognizer() {
        // The name is the address for the device's answers, so it must match the "Mic" that the
        // tests post to.
        auto* go = new engine::GameObject("Mic");
        auto* r = go->AddComponent<SpeechRecognizer>();
        r->RecognitionStarted.Add([this](SpeechRecognizer*) { events.push_back("started"); });
        // The text is read while the event is raised, so the log keeps what was heard at each step
        // and not just the final text.
        r->SpeechDetected.Add([this](SpeechRecognizer* s) { events.push_back("detected " + s->DetectedSpeech()); });
        r->RecognitionEnded.Add([this](SpeechRecognizer*) { events.push_back("ended"); });
        r->RecognitionError.Add([this](SpeechRecognizer*) { events.push_back("error"); });
        return r;
    }
    void UseScriptedDevice() { SpeechNative::Set(std::make_unique<ScriptedDevice>(&calls)); }

    engine::HeadlessBackend backend;
    std::vector<std::string> calls, events;
};

TEST_F(SpeechTest, EachLocaleAsksForItsRecognitionLanguageOneFrameLater) {
    // The codes go to the device exactly as listed, some with an underscore and some with a
    // hyphen. Both Chinese locales share one code, and Brazilian starts with no language at all.
    struct Case {
        const char* locale;
        const char* call;
    } cases[] = {
        {"English", "start en_US Mic"}, {"French", "start fr_FR Mic"}, {"Hungarian", "start hu-HU Mic"},
        {"Chinese", "start zh Mic"},    {"ChineseT", "start zh Mic"},  {"Brazilian", "start (none) Mic"},
    };
    UseScriptedDevice();
    SpeechRecognizer* r = MakeRecognizer();
    r->expectedPhrases = {"north star", "polar star"};
    for (const Case& c : cases) {
        calls.clear();
        events.clear();
        // No stop comes between the rounds, so from the second on this starts while already
        // recording. The device is then simply given the phrases and a new start, with no "stop"
        // in between.
        r->StartRecording(c.locale);
        EXPECT_TRUE(calls.empty()) << c.locale << ": the device is asked after the set-up frame";
        backend.Step();
        // The phrases have to reach the device before the start, and the comparison fixes that
        // order.
        EXPECT_EQ(calls, (std::vector<std::string>{"phrases north star|polar star", c.call})) << c.locale;
        EXPECT_EQ(events, std::vector<std::string>{"started"}) << c.locale;
        EXPECT_TRUE(r->recording());
    }
    EXPECT_EQ(SpeechRecognizer::LanguageOf("Klingon"), std::nullopt);
}

TEST_F(SpeechTest, DeviceAnswersRaiseTheirEventsBetweenFrames) {
    UseScriptedDevice();
    SpeechRecognizer* r = MakeRecognizer();
    r->StartRecording("English");
    backend.Step();
    events.clear();
    NativeMessages::Post("Mic", msg::kPartialResult, "north");
    NativeMessages::Post("Mic", msg::kResult, "north star");
    EXPECT_TRUE(events.empty()) << "answers wait for the next frame";
    backend.Step();
    // The partial answer raises one event. The final one raises two, its text and then the end.
    EXPECT_EQ(events, (std::vector<std::string>{"detected north", "detected north star", "ended"}));
    EXPECT_EQ(r->DetectedSpeech(), "north star");
    EXPECT_TRUE(r->recording()) << "only a stop ends the recording";

    events.clear();
    // Three answers lead to two events: the first two yield a single "ended" between them, and the
    // payloads "ignored" and "7" appear nowhere. What was heard before stays in place.
    NativeMessages::Post("Mic", msg::kNoSpeech, "");
    NativeMessages::Post("Mic", msg::kEnded, "ignored");
    NativeMessages::Post("Mic", msg::kError, "7");
    backend.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ended", "error"}));
    EXPECT_EQ(r->DetectedSpeech(), "north star");

    r->StartRecording("English");
    // No frame has run since the call, so the text is cleared by StartRecording itself and not by
    // the later device start.
    EXPECT_EQ(r->DetectedSpeech(), "") << "a new pass forgets what was heard";
}

TEST_F(SpeechTest, StopReachesTheDeviceOnlyWhileRecording) {
    UseScriptedDevice();
    SpeechRecognizer* r = MakeRecognizer();
    r->StopRecording();
    EXPECT_TRUE(calls.empty());
    r->StartRecording("English");
    backend.Step();
    // The second call finds nothing recording, so the device is told to stop once only.
    r->StopRecording();
    r->StopRecording();
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stop"), 1);

    r->StartRecording("German");
    backend.Step();
    calls.clear();
    // Destroy takes effect with the next frame, hence the step before the check.
    engine::Object::Destroy(r->gameObject());
    backend.Step();
    EXPECT_EQ(calls, std::vector<std::string>{"stop"}) << "destroyed while recording: the device stops";
    NativeMessages::Post("Mic", msg::kResult, "late");
    backend.Step();
    EXPECT_TRUE(std::find(events.begin(), events.end(), "detected late") == events.end());
}

TEST(SpeechDecoderText, PhrasesBecomeOneClosedGrammar) {
    // Letters become lower case, a hyphen becomes a space, other punctuation goes, and runs of
    // spaces shrink to one with none at the ends. Apostrophes and digits stay, as the next case
    // shows.
    EXPECT_EQ(SpeechDecoder::Normalize("  North-Star!  "), "north star");
    EXPECT_EQ(SpeechDecoder::Normalize("O'Brien's  2 ways"), "o'brien's 2 ways");
    // The empty phrase is left out; it would otherwise become an alternative with no words in it.
    EXPECT_EQ(SpeechDecoder::Grammar({"North Star", "", "polar star"}),
              "#JSGF V1.0;\ngrammar answers;\npublic <answer> = ( north star ) | ( polar star );\n");
}

// ---- the desktop recogniser on speech made for the test ----

std::string NoSpaces(std::string s) {
    // Lets "northstar" and "north star" count as the same answer, whichever of the two the
    // recogniser reports.
    std::erase(s, ' ');
    return s;
}

bool Have(const char* tool) {
    // The shell's command -v exits with 0 when it finds the tool; its output is thrown away.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Spoken turns text into samples, Listen feeds them to a desktop recogniser in place of a
// microphone, and WaitForAnswer runs frames until an end or an error is logged. Tests that need
// real speech call CanSpeak first and skip if the model or a tool is missing.
class DesktopSpeechTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        dir = fs::temp_directory_path() / ("kavrin-speech-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        SpeechTest::TearDown();
        fs::remove_all(dir);
    }
    // `text` spoken, at 16 kHz, between stretches of faint noise (pure
    // digital silence is not what a microphone hears).
    std::vector<int16_t> Spoken(const std::string& text) {
        const fs::path wav = dir / "clip.wav", raw = dir / "clip.raw";
        // sox runs only if the speech was made. It writes bare samples without a header: one
        // channel, 16 bits, signed, 16000 per second. A failure returns an empty clip, which the
        // callers assert against.
        const std::string cmd = "espeak-ng -v en-us -w '" + wav.string() + "' '" + text + "' && sox '" + wav.string() +
                                "' -r 16000 -c 1 -b 16 -e signed-integer '" + raw.string() + "'";
        if (std::system(cmd.c_str()) != 0) return {};
        auto clip = SpeechSamples::FromRawFile(raw.string());
        std::vector<int16_t> samples;
        std::string err;
        if (!clip->Open(err)) return {};
        int16_t buf[4096];
        bool ended = false;
        for (size_t n; (n = clip->Read(buf, std::size(buf), ended)) > 0;) samples.insert(samples.end(), buf, buf + n);
        std::vector<int16_t> out(8000, 0);  // half a second before
        out.insert(out.end(), samples.begin(), samples.end());
        out.resize(out.size() + 24000, 0);  // a second and a half after
        uint32_t seed = 12345;
        for (auto& s : out) {
            seed = seed * 1664525u + 1013904223u;
            // The top five bits of seed give 0 to 31, so the noise runs from -16 to 15. The clamp
            // keeps a loud sample near 32767 from wrapping to a negative one. With a fixed
            // starting seed each run hears the same noise.
            s = static_cast<int16_t>(std::clamp(s + static_cast<int>(seed >> 27) - 16, -32768, 32767));
        }
        return out;
    }
    // Listens once to `samples` through the recogniser component.
    SpeechRecognizer* Listen(std::vector<int16_t> samples, const std::string& locale = "English") {
        // The factory may be called after Listen has returned, so it shares ownership of the
        // samples. Each source it makes is built from them afresh and starts at the beginning.
        auto shared = std::make_shared<std::vector<int16_t>>(std::move(samples));
        SpeechNative::Set(std::make_unique<SpeechDesktop>([shared] { return std::make_unique<SpeechSamples>(*shared); }));
        SpeechRecognizer* r = MakeRecognizer();
        r->expectedPhrases = {"north star", "northstar", "polar star"};
        r->StartRecording(locale);
        WaitForAnswer();
        return r;
    }
    // The recognition thread runs in real time: frames until it answers.
    void WaitForAnswer() {
        // The limit is in real time, since the number of frames says nothing about how far the
        // thread is. When it runs out the function just returns, and the caller's check of the
        // events fails.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto answered = [this] {
            return std::find_if(events.begin(), events.end(),
                                [](const std::string& e) { return e == "ended" || e == "error"; }) != events.end();
        };
        while (!answered() && std::chrono::steady_clock::now() < deadline) {
            backend.Step();
            // The pause gives the recognition thread time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool CanSpeak() {
        if (!SpeechDecoder().Available()) return false;
        return Have("espeak-ng") && Have("sox");
    }
    fs::path dir;
};

TEST_F(DesktopSpeechTest, AnExpectedPhraseIsHeard) {
    if (!CanSpeak()) GTEST_SKIP() << "needs the speech model, espeak-ng and sox";
    for (const char* said : {"north star", "polar star"}) {
        events.clear();
        auto clip = Spoken(said);
        ASSERT_FALSE(clip.empty());
        SpeechRecognizer* r = Listen(clip);
        // Exactly started, detected and ended: a second "detected" event would fail here too.
        ASSERT_EQ(events.size(), 3u) << said;
        EXPECT_EQ(events[1].substr(0, 9), "detected ");
        EXPECT_EQ(NoSpaces(r->DetectedSpeech()), NoSpaces(said)) << "\"northstar\" is the same answer";
        EXPECT_EQ(events[2], "ended");
        // The next round makes another object named "Mic", and answers are addressed by that name,
        // so the old one has to go first.
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

// A microphone in the browser: sound arrives a little per frame, often none.
class TricklingSamples : public SpeechAudioSource {
public:
    explicit TricklingSamples(std::vector<int16_t> s) : _s(std::move(s)) {}
    bool Open(std::string&) override { return true; }
    size_t Read(int16_t* out, size_t max, bool& ended) override {
        // The end is decided before any copying. The call that hands out the last samples still
        // says false, and only the one after it reports the end.
        ended = _at >= _s.size();
        // Each second call gives nothing although the sound goes on, so a reader must take 0
        // without ended as "not yet" and try again.
        if (ended || (_calls++ % 2) == 1) return 0;
        // At most 800 samples a call, which is 50 ms at 16 kHz.
        size_t n = std::min({max, size_t{800}, _s.size() - _at});
        std::copy_n(_s.begin() + static_cast<std::ptrdiff_t>(_at), n, out);
        _at += n;
        return n;
    }
    void Close() override {}

private:
    std::vector<int16_t> _s;
    size_t _at = 0, _calls = 0;
};

TEST_F(DesktopSpeechTest, APassSteppedFromTheFrameLoopHearsTheSame) {
    if (!CanSpeak()) GTEST_SKIP() << "needs the speech model, espeak-ng and sox";
    for (const char* said : {"polar star", "good morning everybody"}) {
        events.clear();
        auto clip = std::make_shared<std::vector<int16_t>>(Spoken(said));
        ASSERT_FALSE(clip->empty());
        auto speech = std::make_unique<SpeechDesktop>([clip] { return std::make_unique<TricklingSamples>(*clip); });
        // Set before the device is handed over, so the pass is advanced by backend steps. That is
        // why the loop below needs no sleep and can be limited by a count of frames.
        speech->stepInFrames = true;
        SpeechNative::Set(std::move(speech));
        SpeechRecognizer* r = MakeRecognizer();
        r->expectedPhrases = {"north star", "polar star"};
        r->StartRecording("English");
        int frames = 0;
        // Only "ended" stops the loop early. An error would let it run through all 4000 frames and
        // then fail the comparison of events.
        while (frames < 4000 && std::find(events.begin(), events.end(), "ended") == events.end()) {
            backend.Step();
            ++frames;
        }
        EXPECT_GT(frames, 10) << "the sound arrived over many frames";
        if (std::string(said) == "polar star") {
            ASSERT_EQ(events.size(), 3u) << said;
            EXPECT_EQ(NoSpaces(r->DetectedSpeech()), "polarstar");
        } else {
            // Speech outside the phrases ends the pass without a "detected" event.
            EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"})) << said;
        }
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(DesktopSpeechTest, OtherSpeechIsNoMatch) {
    if (!CanSpeak()) GTEST_SKIP() << "needs the speech model, espeak-ng and sox";
    // "polar bear" shares its first word with an expected phrase, so one matching word must not be
    // enough.
    for (const char* said : {"open the door please", "good morning everybody", "polar bear", "snow owl"}) {
        events.clear();
        auto clip = Spoken(said);
        ASSERT_FALSE(clip.empty());
        SpeechRecognizer* r = Listen(clip);
        EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"})) << said;
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(DesktopSpeechTest, NothingToListenWithIsAnError) {
    // No microphone on the headless backend; a language without a model; no sound at all.
    SpeechNative::Set(std::make_unique<SpeechDesktop>());
    // This device was made without a source of samples, so it has to fall back on the backend's
    // microphone.
    SpeechRecognizer* r = MakeRecognizer();
    r->expectedPhrases = {"north star"};
    r->StartRecording("English");
    WaitForAnswer();
    EXPECT_EQ(events, (std::vector<std::string>{"started", "error"}));
    engine::Object::DestroyImmediate(r->gameObject());

    // The French case has a full second of samples, so the language alone makes it fail. The
    // English one has a usable language but not a single sample.
    for (auto [locale, samples] : {std::pair<const char*, size_t>{"French", 16000}, {"English", 0}}) {
        events.clear();
        r = Listen(std::vector<int16_t>(samples, 0), locale);
        EXPECT_EQ(events, (std::vector<std::string>{"started", "error"})) << locale << " " << samples;
        engine::Object::DestroyImmediate(r->gameObject());
    }
}

}  // namespace
