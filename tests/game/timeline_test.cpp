// The group's timeline: the tutorial played to its End on the real game
// screen, every entry with the playing time it came at; pauses and quiet
// stretches marked idle; the timeline kept by the save across a restart;
// and the limits a timeline keeps.
#include <nlohmann/json.hpp>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameSave.h"
#include "game/HintScreen.h"
#include "game/Timeline.h"
#include "support/GameFixture.h"

namespace {

using kavrin::Timeline;
using kavrin::TimelineEntry;
using Kind = TimelineEntry::Kind;

// Runs the timeline against the real game content on a clock the tests control. SetUp and TearDown
// swap the static wall clock, and the helpers press controls by name so that a test reads as a
// list of the players' actions.
class TimelineTest : public gametest::GameTest {
protected:
    TimelineTest() : GameTest("timeline", 7) {}
    void SetUp() override {
        GameTest::SetUp();
        // Set after the base SetUp so that this path is the one in force when a test opens "Tuto".
        engine::Application::contentPath = (gametest::SourceRoot() / "assets/content").string();
        // The wall clock follows the virtual one, so pauses are measured on it.
        Timeline::wallClock = [] { return 1.7e9 + engine::Time::monotonic; };
    }
    void TearDown() override {
        // The clock is static and outlives the test. A fixed one replaces it here, which also
        // drops the shifted clock that the restart test installs.
        Timeline::wallClock = [] { return 1.7e9; };
        GameTest::TearDown();
    }

    // The visible control of that name on the game screen (machines included).
    engine::Selectable* Control(const std::string& name) {
        // Controls of one name can exist on several panels, so the object must also be active in
        // the hierarchy before it counts as the visible one.
        for (auto* s : adv->GetComponentsInChildren<engine::Selectable>(false))
            if (s->gameObject()->name == name && s->gameObject()->activeInHierarchy()) return s;
        ADD_FAILURE() << "no visible control " << name;
        return nullptr;
    }
    void Press(const std::string& name) {
        Click(Control(name));
        Step(2);
    }
    // Answers a yes or no question. Half a second passes first, so the question is up before its
    // button is looked for; Choice1 is yes and Choice2 is no.
    void Answer(bool yes) {
        RunFor(0.5f);
        Press(yes ? "Choice1" : "Choice2");
    }
    // Goes through adv at each call, so after a game is opened again it reads the timeline of the
    // new game screen.
    const std::vector<TimelineEntry>& entries() const { return adv->timeline().entries(); }
};

// What an entry is, in a line a failure can show.
std::string Describe(const TimelineEntry& e) { return e.ToJson().dump(); }

// Builds the expected list alongside the play, one push after each action, then compares it with
// the timeline in one pass. The indexes used at the end, such as got[7] for the machine's wrong
// answer, follow the order of these pushes, so an action added in the middle shifts them.
TEST_F(TimelineTest, TheTutorialPlayedToItsEndIsToldEntryByEntryWithItsTimes) {
    ASSERT_TRUE(OpenGame("Tuto", true));
    struct Expected {
        Kind kind;
        double t;
        int number = 0;
        std::string detail;  // a code's result, a hint's level
    };
    // Opening with true starts the play, so the first entry is already there at time zero.
    std::vector<Expected> want = {{Kind::Play, 0}};
    // Read just after an action, so it can be a few frames later than the time in the entry; the
    // comparison allows 0.2 s for that.
    auto at = [this] { return adv->elapsedTime(); };

    RunFor(10);
    Type(adv->ui.buttonCode.get(), "0012");
    want.push_back({Kind::Code, at(), 12, "right"});
    Click(adv->codeScreen()->takeButtons[0].get());
    Step();
    Type(adv->ui.buttonCode.get(), "1234");  // no such code
    want.push_back({Kind::Code, at(), 1234, "wrong"});
    Press("Close");
    Type(adv->ui.buttonHint.get(), "12");
    want.push_back({Kind::Hint, at(), 12, "1"});
    Press("Level2");
    // The second level is given only after a yes, and the expected time is taken after that
    // answer, not when the level was asked for.
    Answer(true);
    want.push_back({Kind::Hint, at(), 12, "2"});
    Press("Close");

    // The first reminder comes by itself at two minutes of play.
    RunUntil([this] { return AlertShown(); }, 130);
    // The time is the fixed 120 and not at(), because the reminder is due at a set playing time
    // whatever the loop's last step was.
    want.push_back({Kind::Reminder, 120, 1, "auto"});
    CloseAlert();

    Type(adv->ui.buttonMachine.get(), "1");
    want.push_back({Kind::Machine, at(), 1});
    // An alert may come up with the machine; it is closed so that the next press reaches the
    // machine itself.
    if (AlertShown()) CloseAlert();
    Press("Ok");  // nothing set: a wrong answer
    want.push_back({Kind::Failed, at(), 1});
    if (AlertShown()) CloseAlert();
    // The whole solution: two switches, the first step control three times, the second once, then
    // Ok. Only the last press submits it, so one Solved entry is expected for seven presses.
    for (const char* control : {"SwitchA", "SwitchC", "Step0", "Step0", "Step0", "Step1", "Ok"}) Press(control);
    want.push_back({Kind::Solved, at(), 1});
    Press("SolutionOk");

    Click(adv->ui.buttonPenalty.get());
    want.push_back({Kind::Penalty, at()});
    CloseAlert();

    // Eleven minutes paused: the pause is no playing time, and it is idle.
    Click(adv->ui.buttonPause.get());
    want.push_back({Kind::Pause, at()});
    RunFor(660);
    Click(adv->ui.buttonPlay.get());
    // Playing time stands still in a pause, so this entry carries about the same time as the Pause
    // before it. The 660 seconds show up only in its paused field, which is measured on the wall
    // clock.
    want.push_back({Kind::Play, at(), 0, "idle"});
    // Eleven minutes of play with nobody touching anything.
    const double quietFrom = at();
    RunFor(660);
    Type(adv->ui.buttonCode.get(), "8800");
    // Expected ahead of the code that ends the quiet, and dated from the start of the quiet
    // stretch. Its end is checked below against the time of that code.
    want.push_back({Kind::Idle, quietFrom});
    want.push_back({Kind::Code, at(), 8800, "trap"});
    Press("Close");
    Type(adv->ui.buttonCode.get(), "4242");
    want.push_back({Kind::Code, at(), 4242, "right"});
    // Code 4242 has to end the game, or the last check, that nothing more is told, would prove
    // nothing.
    ASSERT_NE(adv->endCode(), nullptr);

    const auto& got = entries();
    // An assertion, because the loop and the fixed indexes below would read past the end of a
    // shorter list. On failure the message prints each entry as JSON.
    ASSERT_EQ(got.size(), want.size()) << [&] {
        std::string all;
        for (const auto& e : got) all += Describe(e) + "\n";
        return all;
    }();
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + Describe(got[i]));
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_NEAR(got[i].t, want[i].t, 0.2);
        // Compared for each kind, so an entry without a number of its own must hold the default 0.
        EXPECT_EQ(got[i].number, want[i].number);
        // What detail means depends on the kind: a result for a code, a level for a hint, "idle"
        // for a play. Other kinds do not compare it.
        const std::string& d = want[i].detail;
        if (got[i].kind == Kind::Code) {
            EXPECT_EQ(got[i].result, d);
        } else if (got[i].kind == Kind::Hint) {
            EXPECT_EQ(std::to_string(got[i].level), d);
        } else if (got[i].kind == Kind::Reminder) {
            EXPECT_TRUE(got[i].automatic);
        } else if (got[i].kind == Kind::Play) {
            // Works both ways: the first Play has no detail and must not be idle, while the one
            // after eleven minutes of pause must be.
            EXPECT_EQ(got[i].idle, d == "idle");
        }
    }
    // What each cost and handed out.
    EXPECT_EQ(got[1].take, "15");
    EXPECT_EQ(got[2].minutes, 1) << "a wrong code costs the adventure's minutes";
    EXPECT_EQ(got[7].minutes, 1) << "a machine's wrong answer costs a minute";
    EXPECT_EQ(got[8].take, "") << "the training machine's solution is its text";
    EXPECT_EQ(got[9].minutes, 1);
    EXPECT_NEAR(got[11].paused, 660, 1);
    EXPECT_NEAR(got[12].to, got[13].t, 0.5) << "the quiet ends at the first press";
    // The trap takes two minutes, where the wrong code at got[2] took one.
    EXPECT_EQ(got[13].minutes, 2);
    EXPECT_EQ(got[14].type, "End");
    // Nothing more is told once the game is over.
    RunFor(5);
    EXPECT_EQ(entries().size(), want.size());
}

// Saves a running game, simulates a new process twenty minutes later and resumes, then repeats the
// resume with the timeline cut out of the save.
TEST_F(TimelineTest, TheSaveKeepsTheTimelineAndARestartCountsAsAPause) {
    ASSERT_TRUE(OpenGame("Tuto", true));
    RunFor(30);
    Type(adv->ui.buttonCode.get(), "0012");
    // The game has already started, so the name is not taken at all, not even in a cleaned form.
    adv->SetTeamName("  The\tOwls \x01 ");
    EXPECT_EQ(adv->timeline().team, "") << "the name is typed before the first play";
    kavrin::GameSave::Flush(*adv);
    // A copy, since it is compared with the resumed game after the first game is gone.
    const Timeline before = adv->timeline();
    ASSERT_EQ(before.entries().size(), 2u);

    // The process ends while playing; the players come back 20 minutes later.
    const double wall = Timeline::wallClock();
    gametest::FreshProcess();
    // The new clock runs on from the old reading plus 1200 s. The check of 1200 within 2 s relies
    // on the virtual clock starting again near zero in the fresh process.
    Timeline::wallClock = [wall] { return wall + 1200 + engine::Time::monotonic; };
    kavrin::SavedGame saved;
    ASSERT_EQ(kavrin::GameSave::Inspect(saved), kavrin::GameSave::Found::Usable);
    // Must come before OpenGame, which picks up the save. Opening with false leaves the game
    // paused, so Resume is the third entry and Play comes only with the click.
    kavrin::GameSave::Resume(saved);
    ASSERT_TRUE(OpenGame("Tuto", false));
    ASSERT_EQ(entries().size(), 3u);
    EXPECT_EQ(adv->timeline().id, before.id);
    EXPECT_EQ(adv->timeline().date, before.date);
    EXPECT_EQ(entries()[1].number, 12);
    EXPECT_EQ(entries()[2].kind, Kind::Resume);
    Click(adv->ui.buttonPlay.get());
    ASSERT_EQ(entries().size(), 4u);
    EXPECT_NEAR(entries()[3].paused, 1200, 2) << "from the last save to the next play, on the wall clock";
    EXPECT_TRUE(entries()[3].idle);

    // A save of a version that kept no timeline resumes with an empty one.
    kavrin::GameSave::Flush(*adv);
    auto doc = nlohmann::json::parse(*kavrin::save_store::Read(kavrin::GameSave::kFileName));
    // The timeline sits under this key; the rest of the save is left as it was and must still be
    // accepted.
    doc.erase("story");
    gametest::FreshProcess();
    kavrin::GameSave::Resume({doc["adventure"], 0, doc.dump()});
    ASSERT_TRUE(OpenGame("Tuto", false));
    EXPECT_TRUE(adv->started());
    // Only the Resume entry: the earlier ones went with the erased key, while the game itself is
    // still a started one.
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].kind, Kind::Resume);
}

TEST_F(TimelineTest, ABrokenTimelineInTheSaveIsSetAsideLikeAnyBrokenSave) {
    ASSERT_TRUE(OpenGame("Tuto", true));
    RunFor(5);
    kavrin::GameSave::Flush(*adv);
    auto doc = nlohmann::json::parse(*kavrin::save_store::Read(kavrin::GameSave::kFileName));
    // One unknown kind in an otherwise valid save is enough to have the whole save refused, not
    // just that entry.
    doc["story"]["entries"][0]["kind"] = "teleport";
    gametest::FreshProcess();
    kavrin::GameSave::Resume({"Tuto", 0, doc.dump()});
    ASSERT_TRUE(OpenGame("Tuto", false));
    EXPECT_FALSE(adv->started()) << "a fresh game";
    EXPECT_TRUE(AlertShown());
    EXPECT_TRUE(std::filesystem::exists(data / "game-save.json.set-aside"));
}

TEST(TimelineLimits, KeepsTheFirstEntriesAndCountsTheRest) {
    Timeline tl;
    int told = 0;
    tl.onAdded = [&told](const TimelineEntry&) { ++told; };
    // Five more than the limit, each with its index as its time, so the last time kept tells which
    // end was cut.
    for (size_t i = 0; i < Timeline::kMaxEntries + 5; ++i) {
        TimelineEntry e;
        e.kind = Kind::Failed;
        e.t = static_cast<double>(i);
        tl.Add(e);
    }
    EXPECT_EQ(tl.entries().size(), Timeline::kMaxEntries);
    EXPECT_EQ(tl.dropped(), 5u);
    // The callback is called for entries that are kept, not for the five dropped ones.
    EXPECT_EQ(told, static_cast<int>(Timeline::kMaxEntries));
    // Goes through text, as a save does, so the count of dropped entries must be written out and
    // read back too.
    const Timeline back = Timeline::FromJson(nlohmann::json::parse(tl.ToJson().dump()));
    EXPECT_EQ(back.entries().size(), Timeline::kMaxEntries);
    EXPECT_EQ(back.dropped(), 5u);
    EXPECT_EQ(back.entries().back().t, static_cast<double>(Timeline::kMaxEntries - 1));
}

TEST(TimelineLimits, TeamNamesAreCleanedAndCut) {
    // A null kept means only the length is checked. In "broken \xc3 utf" the lone byte goes and
    // the two spaces around it become one, giving "broken utf".
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"The Owls", "The Owls"},
        {"  spaced   out  ", "spaced out"},
        {"tab\tand\nline", "tab and line"},
        {"bell\x07", "bell"},
        {"\xc3\xa9quipe \xe7\x8c\xab", "\xc3\xa9quipe \xe7\x8c\xab"},      // é, a CJK character
        {"broken \xc3 utf", "broken utf"},                                  // a lone lead byte
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},          // 24 characters
        {"\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab"
         "\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab"
         "\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab\xe7\x8c\xab"
         "\xe7\x8c\xab",
         nullptr},  // 25 of them: cut at whole characters
    };
    for (const Case& c : cases) {
        // The limit counts characters, not bytes: 25 characters of three bytes are 75 bytes and
        // come back as 72, which is 24 whole characters.
        const std::string kept = Timeline::CleanTeamName(c.typed);
        if (c.kept)
            EXPECT_EQ(kept, c.kept) << c.typed;
        else
            EXPECT_EQ(kept.size(), 24u * 3) << "24 whole characters of three bytes";
    }
}

TEST(TimelineLimits, AnEntryThatIsNoEntryIsRefusedWithItsReason) {
    const char* bad[] = {
        R"({"entries": [{"t": "soon", "kind": "play"}]})",
        R"({"entries": [{"t": 1e300, "kind": "play"}]})",
        R"({"entries": [{"t": 1, "kind": "teleport"}]})",
        R"({"entries": {"t": 1}})",
        R"({"team": 7})",
        R"({"date": -5})",
    };
    // The type matters: the JSON library's own exceptions do not derive from std::runtime_error,
    // so a wrong type in the text must be turned into that error by FromJson.
    for (const char* text : bad) EXPECT_THROW(Timeline::FromJson(nlohmann::json::parse(text)), std::runtime_error) << text;
    EXPECT_TRUE(Timeline::FromJson(nlohmann::json()).entries().empty()) << "none at all reads as empty";
}

}  // namespace
