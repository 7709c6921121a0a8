// Vosk's microphone on its real template: solved by what the device hears,
// the answer button that solves it by itself, the touch answers when the app
// cannot listen, and the languages it does not listen in.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "engine/audio/AudioSource.h"
#include "localization/LocaleGlobals.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineVosk_95.h"
#include "platform/NativeMessages.h"
#include "platform/SpeechNative.h"

namespace machinetest {
namespace {

namespace msg = kavrin::platform::speech_message;

// Stands in for the device: writes down the calls, the test answers.
class ScriptedDevice : public kavrin::platform::SpeechNative {
public:
    // The vector is borrowed, not owned: it belongs to the fixture, which reads the calls back
    // after the device has been handed over.
    explicit ScriptedDevice(std::vector<std::string>* calls) : _calls(calls) {}
    void StartSpeechRecognition(std::optional<std::string> language, std::string objectName) override {
        // A missing language is written as "start (none)", so it can never pass for a real code
        // such as "start en_US".
        _calls->push_back("start " + language.value_or("(none)"));
        object = objectName;
    }
    void StopSpeechRecognition() override { _calls->push_back("stop"); }
    // Static because the fixture gives the device away in SetUp and keeps no pointer to it. It
    // holds the object name from the latest start, which is where Device() posts its answers.
    static inline std::string object;

private:
    std::vector<std::string>* _calls;
};

// Two hints and one answer all sit on card 95, so the tests reach them as CardHint0, CardHint1 and
// CardHint2, the last being the answer.
const char* kVosk = R"({"ID": "Vosk", "number": 6, "maxTime": 3600, "totalTime": 3600, "musicFilename": "vosk_theme",
  "codes": [{"number": 1}],
  "hints": [{"number": 95, "hasMoreHint": true}, {"number": 95}], "answers": [{"hintNumber": 95}],
  "machines": [{"number": 95, "solutions": "96"}]})";

// A fragment without outer braces. The doubled and the trailing slash in the speech text are there
// on purpose: the empty pieces must not become phrases.
const char* kTexts = R"("machine_95_speech": "Alpha//Bravo/",
  "machine_95_wrong_1": "Nobody is called that.", "machine_95_wrong_2": "Only static.",
  "hint_95_first": "Listen.", "hint_95": "Look at the door.", "answer_hint_95": "Say Bravo.")";

class Microphone : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        kavrin::platform::SpeechNative::Set(std::make_unique<ScriptedDevice>(&calls));
    }
    void TearDown() override {
        kavrin::platform::SpeechNative::Reset();
        MachineTest::TearDown();
    }
    // The locale changes after the game starts but before the machine opens, and the cached locale
    // has to be dropped for the change to be seen. A failed ASSERT here only leaves Open(), so the
    // calling test still runs on.
    void Open(const std::string& locale = "English") {
        StartGame("Vosk", kVosk, kTexts);
        if (locale != "English") {
            engine::Prefs::SetString("locale", locale);
            Nolvarine::LocaleGlobals::ResetCachedLocale();
        }
        ASSERT_TRUE(adv->audioSource()->isPlaying());
        OpenMachine(95);
        ASSERT_TRUE(MachineOpen());
        Step(3);
    }
    // Needs a start to have been recorded first, since that supplies the object name. The step
    // afterwards lets the game handle the message before the test checks anything.
    void Device(const char* method, const std::string& text) {
        kavrin::platform::NativeMessages::Post(ScriptedDevice::object, method, text);
        Step();
    }
    kavrin::MachineVosk_95* mic() const { return machine<kavrin::MachineVosk_95>(); }
    bool NoSpeechShown() const { return Shown(Object("NoSpeech")); }
    std::string Display() const { return TextOf("Heard")->text; }
    bool MusicPlaying() const { return adv->audioSource()->isPlaying(); }
    // Matches the whole entry, so a start in another language is not counted as "start en_US".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
};

TEST_F(Microphone, HearingAPhraseSolvesItOnce) {
    Open();
    EXPECT_EQ(mic()->solutions(), (std::vector<std::string>{"alpha", "bravo"}));
    EXPECT_EQ(calls, std::vector<std::string>{"start en_US"});
    EXPECT_FALSE(MusicPlaying()) << "the music pauses while the machine listens";
    EXPECT_FALSE(NoSpeechShown());
    EXPECT_EQ(Display(), "...");

    Device(msg::kResult, "Alph");
    EXPECT_EQ(Display(), "alph");
    EXPECT_FALSE(SolutionShown()) << "a phrase must be heard whole";
    // 0.9 and then 0.2 seconds bracket the one-second wait: no restart by 0.9, a second start by
    // 1.1.
    RunFor(0.9f);
    EXPECT_EQ(Count("start en_US"), 1);
    RunFor(0.2f);
    EXPECT_EQ(Count("start en_US"), 2) << "a pass that ended starts again a second later";
    Step();
    EXPECT_EQ(Display(), "...");

    // A partial result is enough, and extra words around the phrase do no harm: "bravo" is found
    // in "bravo two".
    Device(msg::kPartialResult, "Bravo Two");
    EXPECT_TRUE(SolutionShown());
    EXPECT_FALSE(Shown(Object("TouchAnswers"))) << "nothing left to answer";
    EXPECT_EQ(SolutionText(), "96");
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(adv->cfg->GetMachine(95)->Succeeded());

    // "alpha" is also a solution, so it would show up if it were still taken in. The ended message
    // and 1.5 seconds give a restart more than its one-second wait.
    Device(msg::kResult, "alpha");
    Device(msg::kEnded, "");
    RunFor(1.5f);
    EXPECT_EQ(Display(), "bravo two") << "later answers are ignored";
    EXPECT_EQ(Count("start en_US"), 2) << "a solved machine listens no more";
}

TEST_F(Microphone, ARecognitionErrorOffersTheTouchAnswers) {
    Open();
    Device(msg::kError, "no match");
    ASSERT_TRUE(NoSpeechShown());
    EXPECT_EQ(Count("start en_US"), 1);

    const float before = adv->time();
    // Clears the sounds heard so far, so that the single beep counted below comes from this wrong
    // answer.
    ClearHeard();
    Click("Answer3");
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), "Only static.") << "the wrong answer's own message, not the minute-lost one";
    EXPECT_EQ(Heard("beep"), 1);
    // The clock counts down, so the earlier reading is the larger one. A wrong answer costs 60
    // seconds, and the margin of 1 covers time that passes during the clicks.
    EXPECT_NEAR(before - adv->time(), 60, 1);
    EXPECT_EQ(adv->machineErrorCount(), 1);
    CloseAlert();
    Click("Answer2");
    EXPECT_EQ(AlertMessage(), "Nobody is called that.");
    CloseAlert();

    Click("Answer1");
    EXPECT_TRUE(SolutionShown());
    EXPECT_TRUE(MusicPlaying());
}

// A room the recogniser cannot follow: the players open the touch answers
// themselves while it listens, and a phrase still heard solves it.
TEST_F(Microphone, TheTouchAnswersOpenWhileListening) {
    Open();
    ASSERT_TRUE(Shown(Object("TouchAnswers")));
    EXPECT_FALSE(NoSpeechShown());
    Click("TouchAnswers");
    EXPECT_TRUE(NoSpeechShown());
    EXPECT_FALSE(Shown(Object("TouchAnswers")));
    EXPECT_EQ(Count("stop"), 0) << "listening goes on";
    // The scripted device still answers to the name from the first start, as opening the touch
    // answers caused no stop.
    Device(msg::kResult, "bravo");
    EXPECT_TRUE(SolutionShown());
}

TEST_F(Microphone, TheAnswerButtonSolvesItThreeSecondsAfterTheHintCloses) {
    Open();
    Click("CardHint0");
    Click("HintClose");
    Click("CardHint1");
    Click("HintClose");
    Click("CardHint2");
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "Say Bravo.");
    // Five seconds is longer than the three-second delay, so a countdown begun when the answer
    // opened would already have solved it.
    RunFor(5);
    EXPECT_FALSE(SolutionShown()) << "nothing happens while the answer is read";
    Click("HintClose");
    // 2.8 seconds falls just short of the delay, and 0.4 more makes 3.2, just past it.
    RunFor(2.8f);
    EXPECT_FALSE(SolutionShown());
    RunFor(0.4f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(calls.back(), "stop");
}

TEST_F(Microphone, WithTheTouchAnswersTheAnswerButtonOnlyTells) {
    Open();
    Device(msg::kError, "");
    Click("CardHint0");
    Click("HintClose");
    Click("CardHint1");
    Click("HintClose");
    Click("CardHint2");
    Click("HintClose");
    // Longer than the three seconds after which the answer button would solve a listening machine.
    RunFor(4);
    EXPECT_FALSE(SolutionShown());
    EXPECT_TRUE(NoSpeechShown());
}

TEST_F(Microphone, ChineseLanguagesGetTheTouchAnswersAtOnce) {
    for (const char* locale : {"Chinese", "ChineseT"}) {
        SCOPED_TRACE(locale);
        // The first pass uses the SetUp that gtest ran. The second needs a fresh game, and this
        // pair keeps the calls balanced with gtest's own final TearDown.
        if (adv) {
            TearDown();
            SetUp();
        }
        Open(locale);
        EXPECT_TRUE(NoSpeechShown());
        EXPECT_FALSE(Shown(Object("TouchAnswers"))) << "the answers are already there";
        EXPECT_TRUE(calls.empty()) << "no listening";
        EXPECT_TRUE(MusicPlaying());
        // Nothing paused the music here, as the machine never listened. Pausing it by hand makes
        // the resume on quitting visible.
        adv->PauseMusic(true);
        Click("Quit");
        Step();
        EXPECT_FALSE(MachineOpen());
        EXPECT_TRUE(MusicPlaying()) << "quitting resumes the music";
    }
}

// The desktop's own recogniser on the headless backend has no microphone:
// the players get the touch answers through the real error path.
TEST_F(Microphone, NoMicrophoneMeansTouchAnswers) {
    // Has to come before Open(), because opening the machine starts the listening. It removes the
    // scripted device that SetUp installed.
    kavrin::platform::SpeechNative::Reset();
    Open();
    // The error comes from the recogniser itself rather than from Device(), so the test waits for
    // it up to a limit instead of expecting it at once.
    ASSERT_TRUE(RunUntil([this] { return NoSpeechShown(); }, 2));
    Click("Quit");
    Step();
    EXPECT_TRUE(MusicPlaying());
}

}  // namespace
}  // namespace machinetest
