// The game in progress on the disk: a game played on the real tutorial, its
// process ended without warning, and a new process that resumes it from the
// menu's offer, paused, with everything back on screen; saves that cannot be
// used are set aside with a message; a finished or quit game leaves none.
#include <algorithm>
#include <functional>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/GameSave.h"
#include "game/GameText.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/NumberInput.h"
#include "game/ResumeOffer.h"
#include "machines/MachineScreen.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using kavrin::GameSave;

std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Seconds shown by the countdown ("27:52" is 1672).
int Seconds(const std::string& shown) {
    const size_t colon = shown.find(':');
    if (colon == std::string::npos) return -1;
    return std::stoi(shown.substr(0, colon)) * 60 + std::stoi(shown.substr(colon + 1));
}

class ResumeTest : public gametest::GameTest {
protected:
    ResumeTest() : GameTest("resume", 3) {}

    void SetUp() override {
        GameTest::SetUp();
        // The real tutorial, in a copy of the content this test may change.
        fs::copy(gametest::SourceRoot() / "assets/content", content, fs::copy_options::recursive);
    }

    fs::path SaveFile() const { return data / GameSave::kFileName; }

    // The process ends with no chance to tidy up; its files stay.
    void Kill() {
        adv = nullptr;
        gametest::FreshProcess();
        kavrin::Menu::_firstLaunch = true;
    }

    // A new process: the menu, its resume offer (null when there is none).
    kavrin::ResumeOffer* OpenMenu() {
        engine::SceneManager::LoadScene("Menu");
        Step(4);
        auto* offer = kavrin::FindInActiveScene<kavrin::ResumeOffer>();
        EXPECT_NE(offer, nullptr) << "the menu has no resume offer";
        return offer;
    }

    std::string OfferText(kavrin::ResumeOffer* offer) const {
        return offer && offer->messageText ? offer->messageText->text : "";
    }

    // Resume on the menu; the game screen once it has started.
    kavrin::Adventure* Resume(kavrin::ResumeOffer* offer) {
        Click(offer->resumeButton.get());
        EXPECT_TRUE(RunUntil([] { return kavrin::Adventure::instance() != nullptr; }, 3)) << "no game screen";
        Step(2);  // its start sequence begins
        adv = kavrin::Adventure::instance();
        if (adv) {
            EXPECT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5));
        }
        return adv;
    }

    std::string Timer() const { return adv && adv->ui.timerText ? adv->ui.timerText->text : ""; }
};

TEST_F(ResumeTest, ResumeAfterAKillBringsBackEveryPieceOfStatePaused) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    Type(adv->ui.buttonCode.get(), "0012");  // a used code with cards
    adv->codeScreen()->OnQuit();
    Type(adv->ui.buttonCode.get(), "8800");  // a trap: two minutes, a code penalty
    adv->codeScreen()->OnQuit();
    Click(adv->ui.buttonPenalty.get());  // one minute, the alert colour
    CloseAlert();
    Type(adv->ui.buttonHint.get(), "15");  // a first hint asked
    ASSERT_TRUE(Shown(adv->hintScreen()));
    adv->hintScreen()->OnQuit();
    RunFor(121);  // the first hidden object shows by itself and arms the second
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    adv->SetFlag("lamp_lit", true);  // what machines keep between openings
    adv->SetString("dial_step", "3");
    Type(adv->ui.buttonMachine.get(), "21");  // a machine left open
    ASSERT_TRUE(adv->machineHost() && adv->machineHost()->OpenMachineCfg()) << "machine 21 did not open";
    RunFor(8);  // a few seconds of play after the last change

    const std::string before = Timer();
    const int hints = adv->requestedHintCount();
    ASSERT_EQ(adv->penaltyCount(), 1);
    ASSERT_EQ(adv->codePenaltyCount(), 1);
    ASSERT_EQ(hints, 1);
    ASSERT_EQ(adv->hintList()->Label(0), "15");
    ASSERT_EQ(adv->hintList()->Label(1), "o1");
    ASSERT_EQ(adv->hiddenObjectNumber(), 2);
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_FALSE(fs::exists(SaveFile().string() + ".tmp"));
    Kill();

    kavrin::ResumeOffer* offer = OpenMenu();
    ASSERT_TRUE(offer && offer->offered()) << "no offer to resume";
    EXPECT_TRUE(Shown(offer->panel.get()));
    // The adventure's own name and the time left, at most 5 s behind.
    const std::string text = OfferText(offer);
    EXPECT_NE(text.find("Resume Tutorial"), std::string::npos) << text;
    const size_t colon = text.rfind(':', text.find(" left"));
    ASSERT_NE(colon, std::string::npos) << text;
    const int offered = Seconds(text.substr(colon - 2, 5));
    EXPECT_GE(offered, Seconds(before)) << text;
    EXPECT_LE(offered, Seconds(before) + 5) << text;

    ASSERT_NE(Resume(offer), nullptr);
    // Paused: the players press play.
    EXPECT_FALSE(adv->playing());
    EXPECT_TRUE(Shown(adv->ui.buttonPlay.get()));
    EXPECT_FALSE(Shown(adv->ui.buttonPause.get()));
    EXPECT_EQ(Seconds(Timer()), offered);
    RunFor(3);
    EXPECT_EQ(Seconds(Timer()), offered) << "the countdown runs before play";
    // The machine is open again in front of the game.
    auto* machines = dynamic_cast<kavrin::MachineScreen*>(adv->machineHost());
    ASSERT_TRUE(machines && machines->machineObject());
    EXPECT_EQ(machines->OpenMachineCfg()->number, 21);
    EXPECT_TRUE(Shown(machines->machineObject()));
    EXPECT_EQ(adv->penaltyCount(), 1);
    EXPECT_EQ(adv->codePenaltyCount(), 1);
    EXPECT_TRUE(adv->HasFlag("lamp_lit"));
    EXPECT_EQ(adv->GetString("dial_step", ""), "3");
    EXPECT_EQ(adv->hintList()->Label(0), "15");
    EXPECT_EQ(adv->hintList()->Label(1), "o1");
    EXPECT_EQ(adv->hintList()->Label(2), "?");
    EXPECT_EQ(adv->hiddenObjectNumber(), 2);
    EXPECT_TRUE(adv->cfg->GetCode(12)->Used());
    EXPECT_EQ(adv->currentMusicName(), "tuto_theme");

    machines->Close();
    Click(adv->ui.buttonPlay.get());
    EXPECT_TRUE(adv->playing());
    EXPECT_TRUE(adv->ui.buttonHintList->interactable) << "the list has entries";
    RunFor(2);
    EXPECT_EQ(Seconds(Timer()), offered - 2);
    // The hint already asked is not counted again; the reminder shown does
    // not come back.
    Type(adv->ui.buttonHint.get(), "15");
    EXPECT_EQ(adv->requestedHintCount(), hints);
    adv->hintScreen()->OnQuit();
    // The next hint goes to the next slot of the ring.
    Type(adv->ui.buttonHint.get(), "12");
    EXPECT_EQ(adv->hintList()->Label(2), "12");
    EXPECT_EQ(adv->requestedHintCount(), hints + 1);
}

// Every way out of a game against the save it leaves: whether the menu
// offers the game afterwards and how far its countdown is behind the one the
// players left. Leaving through the quit dialog keeps the game as a kill
// would; only the End and a confirmed "New game" throw it away.
TEST_F(ResumeTest, EveryWayOutLeavesTheSaveItShould) {
    auto choose = [this](const char* button) {
        ASSERT_TRUE(ChoiceShown());
        for (auto* b : adv->choiceDialog()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name == button) Click(b);
        Step(2);
    };
    struct Case {
        const char* way;
        std::function<void()> leave;
        bool saved;       // a save is on the disk afterwards
        double behind;    // at most this many seconds of play lost
    };
    const Case cases[] = {
        {"quit, No", [&] { Click(adv->ui.buttonQuit.get()); Step(); choose("Choice2"); RunFor(2); }, true, 5},
        {"quit, Yes", [&] { Click(adv->ui.buttonQuit.get()); Step(); choose("Choice1"); }, true, 0.1},
        {"quit, Enter", [&] { Click(adv->ui.buttonQuit.get()); Step(); input->PressKey(engine::KeyCode::Return); Step(2);
                               EXPECT_FALSE(ChoiceShown()); EXPECT_TRUE(adv->playing()) << "Enter left the game"; }, true, 5},
        {"window closed", [&] { engine::Engine::Get().Quitting(); }, true, 0.1},
        {"killed", [] {}, true, 5},
        {"the End", [&] { Type(adv->ui.buttonCode.get(), "4242"); Step(2); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_NE(OpenGame("Tuto", true), nullptr);
        RunFor(7.3f);  // some play since the last write
        ASSERT_TRUE(fs::exists(SaveFile())) << "no save once the game runs";
        c.leave();
        const double left = adv && kavrin::Adventure::instance() ? adv->time() : 0;
        EXPECT_EQ(fs::exists(SaveFile()), c.saved);
        if (c.saved) {
            const nlohmann::json doc = nlohmann::json::parse(ReadAll(SaveFile()));
            const double kept = doc["clock"]["time"].get<double>();
            EXPECT_GE(kept, left - 0.01);
            EXPECT_LE(kept, left + c.behind) << "the save is older than it may be";
        }
        Kill();
        kavrin::ResumeOffer* offer = OpenMenu();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->offered(), c.saved);
        Kill();
        fs::remove(SaveFile());
    }

    // Leaving with "Yes": the menu that opens offers the game at once, paused.
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(3);
    Click(adv->ui.buttonQuit.get());
    Step();
    EXPECT_EQ(ChoiceMessage(), "Leave this adventure? The game is kept: the menu offers to resume it.");
    choose("Choice1");
    const std::string shown = Timer();
    ASSERT_TRUE(RunUntil([] { return kavrin::FindInActiveScene<kavrin::ResumeOffer>() != nullptr; }, 3)) << "no menu";
    RunFor(1.5f);  // the menu fades in
    kavrin::ResumeOffer* offer = kavrin::FindInActiveScene<kavrin::ResumeOffer>();
    ASSERT_TRUE(offer && offer->offered()) << "leaving did not keep the game";
    EXPECT_NE(OfferText(offer).find(shown), std::string::npos) << OfferText(offer) << " after " << shown;
    ASSERT_NE(Resume(offer), nullptr);
    EXPECT_FALSE(adv->playing());
    EXPECT_EQ(Timer(), shown);
    Kill();

    // The offer: "New game" asks first; "No" (the main button, Enter's)
    // keeps the game and the offer; "Yes" throws it away.
    struct OfferCase {
        const char* way;
        std::vector<const char*> presses;  // "new", "main" or "Enter"
        bool saved;
    };
    const OfferCase offerCases[] = {
        {"New game, No", {"new", "main"}, true},
        {"New game, Enter", {"new", "Enter"}, true},
        {"New game, Escape", {"new", "Escape"}, true},
        {"New game, Yes", {"new", "new"}, false},
    };
    for (const OfferCase& c : offerCases) {
        SCOPED_TRACE(c.way);
        ASSERT_TRUE(fs::exists(SaveFile()));
        offer = OpenMenu();
        ASSERT_TRUE(offer && offer->offered());
        const std::string question = OfferText(offer);
        for (const char* press : c.presses) {
            if (std::string(press) == "new") Click(offer->newGameButton.get());
            if (std::string(press) == "main") Click(offer->resumeButton.get());
            if (std::string(press) == "Enter") input->PressKey(engine::KeyCode::Return);
            if (std::string(press) == "Escape") input->PressKey(engine::KeyCode::Escape);
            Step(2);
            if (offer->confirming()) {
                EXPECT_EQ(OfferText(offer), "Start again? The game in progress will be lost.");
                EXPECT_EQ(Label(offer->resumeButton.get()), "No") << "the main button keeps the game";
                EXPECT_EQ(Label(offer->newGameButton.get()), "Yes");
                EXPECT_TRUE(fs::exists(SaveFile())) << "lost before the answer";
            }
        }
        EXPECT_EQ(fs::exists(SaveFile()), c.saved);
        EXPECT_EQ(Shown(offer->panel.get()), c.saved);
        if (c.saved) {
            EXPECT_FALSE(offer->confirming());
            EXPECT_EQ(OfferText(offer), question) << "back to the offer";
            EXPECT_EQ(Label(offer->resumeButton.get()), "Resume");
            EXPECT_TRUE(kavrin::Adventure::instance() == nullptr) << "the answer resumed the game";
        }
        Kill();
    }
    offer = OpenMenu();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(Shown(offer->panel.get())) << "nothing to offer";
}

// A kill costs at most five seconds of play, whatever the frames: the game
// is written at least every few seconds of real time, and the idle loop
// wakes for it (not only at the countdown's next second).
TEST_F(ResumeTest, NoMoreThanFiveSecondsBetweenWritesWhilePlaying) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    double last = engine::Time::monotonic, largest = 0;
    std::string lastText = ReadAll(SaveFile());
    auto frame = [&](double dt) {
        backend.Step(static_cast<float>(dt));
        const std::string text = ReadAll(SaveFile());
        if (text == lastText) return;
        largest = std::max(largest, engine::Time::monotonic - last);
        last = engine::Time::monotonic;
        lastText = text;
    };
    // The desktop loop on the bare screen: one frame just after the moment
    // the screen said it next changes, at most a second apart.
    auto idle = [&](double seconds) {
        engine::Engine::Get().TakeNextChange();
        for (double t = 0; t < seconds;) {
            const double next = std::min(1.0, engine::Engine::Get().TakeNextChange().seconds) + 0.002;
            frame(next);
            t += next;
        }
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A change in the middle of a second (the keypad opened and closed),
        // written at once, then the idle loop.
        for (int i = 0; i < 7 + 5 * round; ++i) frame(0.05);
        Click(adv->ui.buttonHint.get());
        for (int i = 0; i < 30; ++i) frame(0.2);  // the low rate of an open panel
        adv->ui.numberInput->gameObject()->SetActive(false);
        frame(0.05);
        idle(25);
    }
    EXPECT_GT(largest, 0);
    EXPECT_LE(largest, 5.0) << "a kill could cost more than five seconds";
}

// The countdown reached zero while the keypad was open, then the app was
// killed: the resumed game still has that to show once the keypad closes.
TEST_F(ResumeTest, ATimeOverStillToShowComesBackWithTheGame) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    Click(adv->ui.buttonCode.get());
    Step();
    adv->setTime(0.5);
    RunFor(6);
    ASSERT_TRUE(adv->timeOver());
    ASSERT_FALSE(AlertShown()) << "the time over opened over the keypad";
    Kill();
    kavrin::ResumeOffer* offer = OpenMenu();
    ASSERT_TRUE(offer && offer->offered());
    ASSERT_NE(Resume(offer), nullptr);
    ASSERT_TRUE(Shown(adv->ui.numberInput.get())) << "the keypad is open again";
    adv->ui.numberInput->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(AlertShown()) << "shown before play goes on";
    Click(adv->ui.buttonPlay.get());
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 2)) << "the time over was lost";
    EXPECT_EQ(AlertMessage(), kavrin::Tr("countdown_reached_zero"));
}

TEST_F(ResumeTest, TheOfferNamesTheAdventureAndTheTimeInThePlayersLanguage) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(1);
    Kill();
    nlohmann::json doc = nlohmann::json::parse(ReadAll(SaveFile()));
    struct Case {
        const char* locale;
        double time;
        const char* text;
        const char* resume;  // the buttons' labels
        const char* newGame;
    };
    const Case cases[] = {
        {"English", 1672.6, "Resume Tutorial: First Steps?\n27:52 left\nTime: Standard", "Resume", "New game"},
        {"English", -65.2, "Resume Tutorial: First Steps?\n01:05 of overtime\nTime: Standard", "Resume", "New game"},
        {"French", 1672.6, "Reprendre Tutoriel : Premiers pas\u00A0?\nIl reste 27:52\nTemps\u00A0: Standard", "Reprendre", "Nouvelle partie"},
        {"German", 59, "Einführung: Erste Schritte fortsetzen?\nNoch 00:59\nZeit: Standard", "Fortsetzen", "Neues Spiel"},
        {"Russian", 600, "Продолжить «Обучение: первые шаги»?\nОсталось 10:00\nВремя: Стандарт", "Продолжить", "Новая игра"},
        {"Chinese", 600, "继续“教程：第一步”？\n剩余 10:00\n时间：标准", "继续", "新游戏"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.time));
        engine::Prefs::SetString("locale", c.locale);
        doc["clock"]["time"] = c.time;
        gametest::WriteFile(SaveFile(), doc.dump());
        kavrin::ResumeOffer* offer = OpenMenu();
        ASSERT_TRUE(offer && offer->offered());
        EXPECT_EQ(OfferText(offer), c.text);
        EXPECT_EQ(Label(offer->resumeButton.get()), c.resume);
        EXPECT_EQ(Label(offer->newGameButton.get()), c.newGame);
        Kill();
    }
}

TEST_F(ResumeTest, EnterResumesEscapeNeverThrowsTheGameAway) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(1);
    Kill();
    kavrin::ResumeOffer* offer = OpenMenu();
    ASSERT_TRUE(offer && offer->offered());
    input->PressKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(Shown(offer->panel.get()));
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_FALSE(engine::Application::quitRequested) << "the offer takes the keys first";
    input->PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(RunUntil([] { return kavrin::Adventure::instance() != nullptr; }, 3)) << "Enter did not resume";
    Step(2);
    adv = kavrin::Adventure::instance();
    ASSERT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5));
    EXPECT_TRUE(adv->started());
    EXPECT_FALSE(adv->playing());

    // The message of a save set aside: Escape closes it.
    Kill();
    gametest::WriteFile(SaveFile(), "{\"format\": 1");
    offer = OpenMenu();
    ASSERT_TRUE(offer && !offer->offered() && Shown(offer->panel.get()));
    input->PressKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(Shown(offer->panel.get()));
}

TEST_F(ResumeTest, UnusableSavesAreSetAsideWithALineAndAMessage) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(1);
    Kill();
    const std::string good = ReadAll(SaveFile());
    ASSERT_FALSE(good.empty());
    nlohmann::json doc = nlohmann::json::parse(good);
    nlohmann::json otherFormat = doc;
    otherFormat["format"] = GameSave::kFormat + 1;
    nlohmann::json missingPart = doc;
    missingPart["state"].erase("open");
    nlohmann::json lostAdventure = doc;
    lostAdventure["adventure"] = "../Tuto";

    struct Case {
        const char* what;
        std::string text;
        bool changeContent;  // the adventure's file changes after the save
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), false, "not a complete save"},
        {"empty", "", false, "not a complete save"},
        {"another format", otherFormat.dump(), false, "another version of the app"},
        {"a part missing", missingPart.dump(), false, "not a complete save"},
        {"no such adventure", lostAdventure.dump(), false, "names no adventure"},
        {"changed content", good, true, "the adventure \"Tuto\" has changed since"},
        {"far too large", std::string(GameSave::kMaxBytes, ' ') + good, false, "far larger than a save"},
    };
    const fs::path config = content / "GameData/Tuto/Tuto.json";
    const std::string original = ReadAll(config);
    int setAside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::WriteFile(SaveFile(), c.text);
        if (c.changeContent) gametest::WriteFile(config, original + "\n");
        engine::LogCapture log;
        kavrin::ResumeOffer* offer = OpenMenu();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->offered());
        EXPECT_TRUE(Shown(offer->panel.get()));
        EXPECT_EQ(OfferText(offer), "The saved game could not be resumed. It was set aside.");
        EXPECT_TRUE(Shown(offer->closeButton.get()));
        EXPECT_FALSE(Shown(offer->resumeButton.get()));
        EXPECT_EQ(log.Count("The saved game cannot be resumed: "), 1);
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_FALSE(fs::exists(SaveFile()));
        // Each save set aside keeps a name of its own (an empty one is not kept).
        if (!c.text.empty()) {
            const fs::path aside = data / (std::string(GameSave::kFileName) + ".set-aside" +
                                           (setAside == 0 ? "" : "." + std::to_string(setAside)));
            // (Of a file far beyond a save's size, what was read of it.)
            const std::string kept = ReadAll(aside);
            EXPECT_EQ(kept.size(), std::min(c.text.size(), kept.size()));
            EXPECT_GE(kept.size(), std::min(c.text.size(), GameSave::kMaxBytes));
            EXPECT_EQ(kept, c.text.substr(0, kept.size()));
            ++setAside;
        }
        Click(offer->closeButton.get());
        Step();
        EXPECT_FALSE(Shown(offer->panel.get()));
        gametest::WriteFile(config, original);
        Kill();
    }
}

// Saves that are sound files but hold what this adventure's game cannot
// (a fifth machine, a countdown off any clock, a speed the game never
// offers): never offered, set aside at the menu with a line saying what is
// wrong and a message for the players.
TEST_F(ResumeTest, EveryFieldOfASaveIsHeldToWhatTheAdventureCanHold) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(1);
    Kill();
    const nlohmann::json good = nlohmann::json::parse(ReadAll(SaveFile()));
    using J = nlohmann::json;
    struct Case {
        const char* what;
        const char* part;   // under "state", or "clock/…"
        J value;
        const char* logged;  // empty: the save is fine
    };
    const Case cases[] = {
        {"a fifth machine", "machinesOpened", "00000", "another number of machines"},
        {"a record's state that is not a bit", "codesUsed", std::string(good["state"]["codesUsed"]).replace(0, 1, "7"), "not 0 or 1"},
        {"a count beyond any int", "pauseCount", 1e300, "not a whole number"},
        {"a count out of range", "penaltyCount", 1LL << 40, "out of range"},
        {"a negative count", "machineErrorCount", -3, "the machine error count is out of range"},
        {"more hints than the adventure has", "requestedHintCount", 99, "the hint count is out of range"},
        {"a time that is a text", "eventTime", "soon", "not a number"},
        {"a machine it lacks", "open", {{"keypad", -1}, {"hint", -1}, {"hintList", false}, {"event", -1}, {"machine", 7}},
         "a record the adventure lacks"},
        {"the countdown far in overtime", "clock/time", -1e9, "out of range"},
        {"the countdown far above its start", "clock/time", 9.99e8, "out of range"},
        {"the countdown above any time the adventure gives", "clock/time", 1800 + 600 + 1, "the countdown is out of range"},
        {"a day of overtime", "clock/time", -86400, ""},
        {"a negative playing time", "clock/elapsed", -5e8, "the playing time is out of range"},
        {"an alert colour for an hour", "clock/alert", 3600, "alert colour is out of range"},
        {"a stopped countdown", "timeFactor", 0, "the countdown's speed is out of range"},
        {"a countdown running backwards", "timeFactor", -1000, "the countdown's speed is out of range"},
        {"a racing countdown", "timeFactor", 1000000, "the countdown's speed is out of range"},
        {"a speed the game offers", "timeFactor", 8, ""},
        {"a countdown mode that is none", "timerMode", 99, "the countdown's mode is out of range"},
        {"a reminder the adventure lacks", "hiddenObjectNumber", 7, "the reminder's number is out of range"},
        {"an event number nothing schedules", "eventNumber", 4711, "the event's number is out of range"},
        {"a reminder due in a thousand years", "hiddenObjectTime", 3.2e7, "the reminder's due time is out of range"},
        {"a lamp code's mark of 2", "flagCode", 2, "the lamp code's mark is out of range"},
        {"a music outside the sounds", "music", "../../../etc/passwd", "not the name of a music"},
        {"a hint list naming a card without a hint", "hintList", {{"labels", {"?", "977", "?", "?", "?", "?"}}, {"next", 0}, {"has", true}},
         "which the adventure lacks"},
        {"a hint list's next slot beyond it", "hintList", {{"labels", {"?", "?", "?", "?", "?", "?"}}, {"next", 6}, {"has", false}},
         "next slot is out of range"},
        {"a keypad mode that is none", "open", {{"keypad", 5}, {"hint", -1}, {"hintList", false}, {"event", -1}, {"machine", -1}},
         "the keypad's mode is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = good;
        const std::string part = c.part;
        if (part.rfind("clock/", 0) == 0)
            doc["clock"][part.substr(6)] = c.value;
        else
            doc["state"][part] = c.value;
        gametest::WriteFile(SaveFile(), doc.dump());
        engine::LogCapture log;
        kavrin::ResumeOffer* offer = OpenMenu();
        ASSERT_NE(offer, nullptr);
        if (std::string(c.logged).empty()) {
            EXPECT_TRUE(offer->offered()) << "a sound save was refused";
            EXPECT_EQ(log.Count("The saved game cannot be resumed"), 0);
            ASSERT_NE(Resume(offer), nullptr);
            EXPECT_TRUE(adv->started());
        } else {
            EXPECT_FALSE(offer->offered());
            EXPECT_TRUE(Shown(offer->panel.get()));
            EXPECT_EQ(OfferText(offer), "The saved game could not be resumed. It was set aside.");
            EXPECT_EQ(log.Count("The saved game cannot be resumed: it does not fit the adventure ("), 1);
            EXPECT_EQ(log.Count(c.logged), 1);
            EXPECT_FALSE(fs::exists(SaveFile()));
        }
        Kill();
        fs::remove(SaveFile());
    }
}

// A save that turns out not to fit only when the game screen puts it back
// (its adventure changed between the offer and the game): a fresh game
// starts, and the players are told why.
TEST_F(ResumeTest, ASaveRefusedByTheGameScreenSaysSo) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(1);
    Kill();
    nlohmann::json doc = nlohmann::json::parse(ReadAll(SaveFile()));
    doc["state"]["timeFactor"] = 0;
    kavrin::SavedGame game;
    game.adventure = "Tuto";
    game.text = doc.dump();
    engine::LogCapture log;
    GameSave::Resume(game);
    ASSERT_NE(OpenGame("Tuto", false), nullptr);
    EXPECT_FALSE(adv->started()) << "the game starts afresh";
    EXPECT_EQ(Timer(), "30:00");
    ASSERT_TRUE(AlertShown()) << "the players are not told";
    EXPECT_EQ(AlertMessage(), "The saved game could not be resumed. It was set aside.");
    EXPECT_EQ(log.Count("the countdown's speed is out of range"), 1);
}

// Setting aside keeps the newest copies and drops the oldest; where the data
// folder cannot take a copy, the save stays where it is, the log says so and
// the players are told it could not be set aside.
TEST_F(ResumeTest, SettingAsideKeepsTheNewestCopiesAndNeverLosesTheSave) {
    const std::string aside = (data / GameSave::kFileName).string() + ".set-aside";
    for (int i = 0; i < GameSave::kSetAsideCopies + 3; ++i) {
        gametest::WriteFile(SaveFile(), "{\"broken\": " + std::to_string(i));
        kavrin::SavedGame game;
        ASSERT_EQ(GameSave::Inspect(game), GameSave::Found::SetAside);
        EXPECT_EQ(game.aside, kavrin::SaveAside::Kept);
    }
    std::vector<int> kept;  // the numbers the copies hold
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().string().rfind(aside, 0) != 0) continue;
        const std::string text = ReadAll(e.path());
        kept.push_back(std::stoi(text.substr(text.find(':') + 1)));
    }
    std::sort(kept.begin(), kept.end());
    const int copies = static_cast<int>(kept.size());
    ASSERT_FALSE(kept.empty());
    const std::string newest = "{\"broken\": " + std::to_string(kept.back());
    const std::string oldest = "{\"broken\": " + std::to_string(kept.front());
    EXPECT_EQ(copies, GameSave::kSetAsideCopies);
    EXPECT_EQ(newest, "{\"broken\": " + std::to_string(GameSave::kSetAsideCopies + 2)) << "the newest copy was not kept";
    EXPECT_EQ(oldest, "{\"broken\": 3") << "the oldest copies were not the ones dropped";

    // The next copy's name cannot be written (a folder stands in the way of
    // its temporary file, as a read-only data folder would refuse it).
    const std::string next = aside + "." + std::to_string(GameSave::kSetAsideCopies + 3);
    fs::create_directories(next + ".tmp");
    gametest::WriteFile(SaveFile(), "{\"broken\": \"again\"");
    engine::LogCapture log;
    kavrin::ResumeOffer* offer = OpenMenu();
    ASSERT_TRUE(offer && !offer->offered());
    EXPECT_EQ(OfferText(offer),
              "The saved game could not be resumed, nor set aside: the data folder cannot be written. It stays as it is.");
    EXPECT_EQ(log.Count("could not be set aside as game-save.json.set-aside." + std::to_string(GameSave::kSetAsideCopies + 3) +
                        " and stays as game-save.json"), 1);
    EXPECT_EQ(log.Count("it is kept as"), 0) << "the log claims a copy that is not there";
    EXPECT_EQ(ReadAll(SaveFile()), "{\"broken\": \"again\"") << "the save was lost";
}

TEST_F(ResumeTest, AnOpenEndEventAndItsFinalCountdownComeBackAsTheyWere) {
    gametest::WriteFile(content / "GameData/Mini/Mini.json", R"({
      "ID": "Mini", "maxTime": 1200, "hiddenObjectMode": "UserDefined",
      "codes": [{"number": 1111, "type": "Code", "extraNumber": 1}, {"number": 4444, "type": "NFlag"}],
      "events": [{"number": 1, "type": "End", "time": 10, "extraNumber": 3, "message": "event_1", "nextEvent": 2},
                 {"number": 2, "type": "Normal", "time": 30, "message": "event_2"}]
    })");
    gametest::WriteFile(content / "GameData/Mini/Locale/English/locale.json",
                        R"({"language": "English", "localizations": {"title": "Mini", "code_1111": "The lamp lights up.",
                            "code_4444": "By the lamp's light.", "code_wrong": "Wrong code.",
                            "event_1": "The last train leaves.", "event_2": "The doors close."}})");
    ASSERT_NE(OpenGame("Mini", true), nullptr);
    Type(adv->ui.buttonCode.get(), "1111");  // the lamp: what the flag code asks for
    adv->codeScreen()->OnQuit();
    RunFor(11);  // the End event: its card and a three-minute final countdown
    ASSERT_TRUE(Shown(adv->eventScreen()));
    ASSERT_EQ(adv->timerMode(), kavrin::TimerMode::ForceEnd);
    RunFor(20);
    const int left = Seconds(Timer());
    ASSERT_LT(left, 180);
    Kill();

    kavrin::SavedGame game;
    ASSERT_EQ(GameSave::Inspect(game), GameSave::Found::Usable);
    EXPECT_EQ(game.adventure, "Mini");
    GameSave::Resume(game);
    ASSERT_NE(OpenGame("Mini", false), nullptr);
    EXPECT_FALSE(adv->playing());
    EXPECT_TRUE(Shown(adv->eventScreen())) << "the event's card is up again";
    EXPECT_EQ(adv->timerMode(), kavrin::TimerMode::ForceEnd);
    EXPECT_GE(Seconds(Timer()), left) << "the final countdown does not start anew";
    EXPECT_LE(Seconds(Timer()), left + 6);
    // Closing the card goes on with the chain: the next event comes 30 s later.
    adv->eventScreen()->Close();
    Step();
    Click(adv->ui.buttonPlay.get());
    EXPECT_EQ(adv->eventNumber(), 2);
    EXPECT_EQ(adv->lastEvent()->number, 1);
    // The lamp is still lit for the flag code.
    Type(adv->ui.buttonCode.get(), "4444");
    ASSERT_TRUE(Shown(adv->codeScreen()));
    EXPECT_EQ(adv->codeScreen()->messageText->text, "By the lamp's light.");
    adv->codeScreen()->OnQuit();
    RunFor(31);
    EXPECT_TRUE(Shown(adv->eventScreen()));
    EXPECT_EQ(adv->eventScreen()->Event()->number, 2);
}

}  // namespace
