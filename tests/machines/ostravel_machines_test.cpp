// Ostravel's machines through their real templates: the sluice levers and
// the adit's branches, the symbol door, the adit gate and the rescuers'
// phonograph. What each one wants is read from the data file its card is
// drawn from, and the deck's pictures name those files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineOstravel_3.h"
#include "machines/MachineOstravel_60.h"
#include "media/CaptionOverlay.h"
#include "machines/MachineOstravel_81.h"
#include "machines/MachineOstravel_99.h"
#include "machines/MachineScreen.h"

namespace machinetest {
namespace {

const char* kOstravel = R"({"ID": "Ostravel", "number": 2, "maxTime": 3600, "totalTime": 3600,
  "musicFilename": "ostravel_theme",
  "codes": [{"number": 1, "type": "End", "extraNumber": 4}],
  "hints": [{"number": 3}, {"number": 65}, {"number": 81}, {"number": 99, "hasMoreHint": true}, {"number": 99}],
  "answers": [{"hintNumber": 3}, {"hintNumber": 65}, {"hintNumber": 81}, {"hintNumber": 99}],
  "machines": [{"number": 3, "message": "machine_3", "cardsToTake": "40", "cardsToDiscard": "3"},
               {"number": 39, "solutions": "52"}, {"number": 60, "solutions": "61"},
               {"number": 65, "message": "machine_65", "cardsToTake": "64,99"},
               {"number": 81, "solutions": "87"}, {"number": 99}]})";

const char* kTexts = R"("code_1": "The mine is behind you.", "machine_3": "The tunnel drains away.",
  "machine_65": "The chalk leads on.", "caption_knocks_2": "Three light taps on a pipe.")";

std::unique_ptr<engine::JsonNode> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(gametest::SourceRoot() / path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::ParseJson(ss.str()).root;
}
std::unique_ptr<engine::JsonNode> Data(const std::string& name) {
    return ReadFile("assets/resources/MachineData/" + name + ".json");
}
int Int(const engine::JsonNode* n) { return std::stoi(n->Text()); }

// The door's sequence as the cards tell it: the roster's tokens, in order,
// looked up on the lamp board.
std::vector<int> RosterSigns() {
    auto door = Data("Machine_Ostravel_81");
    const engine::JsonNode* board = door->Find("board");
    const engine::JsonNode* roster = door->Find("roster");
    std::vector<int> out;
    for (int i = 0; i < roster->Count(); ++i)
        for (int h = 0; h < board->Count(); ++h)
            if (Int(board->At(h)) == Int(roster->At(i)->Find("token"))) out.push_back(h);
    return out;
}

class OstravelMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Ostravel", kOstravel, kTexts);
    }
    bool Locked(const std::string& group) { return !Object(group)->GetComponent<engine::CanvasGroup>()->interactable; }
    std::string Digit(int i) { return TextOf("Digit" + std::to_string(i))->text; }
    static std::string SpriteOf(engine::GameObject* go) {
        auto* img = go ? go->GetComponent<engine::Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : std::string("none");
    }
};

// The sluice: the lever the flooded pipe reaches on the card (data: the
// pipes, which lever each mouth leads to, and the mouth in the flood).
TEST_F(OstravelMachines, SluiceWantsTheLeverOfTheFloodedPipe) {
    auto data = Data("Machine_Ostravel_3");
    const int right = Int(data->Find("pipes")->At(Int(data->Find("flood")))) + 1;
    const int wrong = right == 1 ? 2 : 1;
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    for (int i = 0; i < data->Find("levers")->Count(); ++i)
        EXPECT_EQ(TextOf("Lever" + std::to_string(i + 1))->text, data->Find("levers")->At(i)->Text());
    ClearHeard();
    Click("Lever" + std::to_string(wrong));
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_TRUE(Locked("Levers"));
    RunFor(0.9f);
    EXPECT_FALSE(AlertShown()) << "the test comes one second after the pull";
    RunFor(0.2f);
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(Heard("beep"), 1);
    EXPECT_TRUE(Toggle("Lever" + std::to_string(wrong))->isOn()) << "levers fall back once the alert is closed";
    CloseAlert();
    EXPECT_FALSE(Toggle("Lever" + std::to_string(wrong))->isOn());
    EXPECT_FALSE(Locked("Levers"));

    Click("Lever" + std::to_string(right));
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The tunnel drains away.");
    EXPECT_FALSE(Locked("Levers"));
    CloseHostCard();

    // Pulling a lever back starts nothing; the right one with another is wrong.
    ClearHeard();
    Click("Lever" + std::to_string(right));
    RunFor(1.5f);
    EXPECT_EQ(Heard("click"), 0);
    EXPECT_FALSE(AlertShown());
    Click("Lever" + std::to_string(right));
    RunFor(1.1f);
    CloseHostCard();
    Click("Lever" + std::to_string(wrong));
    RunFor(1.1f);
    EXPECT_TRUE(AlertShown());
}

// The adit's branches: the tunnel chalked with the sign of the first miner
// down (the roster and the board); each tunnel shows its chalk sign.
TEST_F(OstravelMachines, AditBranchesWantTheTunnelOfTheFirstMinersSign) {
    auto data = Data("Machine_Ostravel_65");
    const engine::JsonNode* tunnels = data->Find("tunnels");
    const int sign = RosterSigns().at(0);
    int right = -1;
    OpenMachine(65);
    ASSERT_TRUE(MachineOpen());
    for (int i = 0; i < tunnels->Count(); ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(TextOf("Lever" + n)->text, n);
        EXPECT_EQ(SpriteOf(Object("Sign" + n)), "symbol_" + tunnels->At(i)->Text());
        if (Int(tunnels->At(i)) == sign) right = i + 1;
    }
    ASSERT_GT(right, 0) << "no tunnel carries the first miner's sign";
    Click("Lever" + std::to_string(right == 1 ? 2 : 1));
    RunFor(1.1f);
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    Click("Lever" + std::to_string(right));
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The chalk leads on.");
    EXPECT_EQ(adv->machineErrorCount(), 1);
}

// The machines' parts are pictures of their own: a lever drawn in both
// positions (the "on" one over the "off" one while pulled), the door's own
// carvings, and a different icon on each card-hint button.
TEST_F(OstravelMachines, PartsShowTheirOwnPicturesAndStates) {
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    engine::Toggle* lever = Toggle("Lever1");
    EXPECT_NE(SpriteOf(lever->targetGraphic->gameObject()).find("lever_off"), std::string::npos);
    EXPECT_NE(SpriteOf(lever->graphic->gameObject()).find("lever_on"), std::string::npos);
    EXPECT_FALSE(Shown(lever->graphic->gameObject()) && lever->graphic->enabled() && !lever->isOn());
    Click("Lever1");
    EXPECT_TRUE(lever->isOn());
    EXPECT_TRUE(lever->graphic->enabled() && Shown(lever->graphic->gameObject())) << "the pulled picture shows";
    RunFor(1.2f);
    if (AlertShown()) CloseAlert();
    if (HostCardShown()) CloseHostCard();
    Click("Quit");
    Step();

    OpenMachine(81);
    ASSERT_TRUE(MachineOpen());
    std::set<std::string> symbols, hints;
    const int signs = Data("Machine_Ostravel_81")->Find("symbols")->Count();
    for (int i = 0; i < signs; ++i) {
        const std::string s = SpriteOf(Object("Key" + std::to_string(i))->transform()->Find("Icon")->gameObject());
        EXPECT_EQ(s, "symbol_" + std::to_string(i));
        symbols.insert(s);
    }
    EXPECT_EQ(static_cast<int>(symbols.size()), signs);
    EXPECT_EQ(Object("Key" + std::to_string(signs)), nullptr);
    for (int i = 0; i < 2; ++i)
        hints.insert(SpriteOf(Object("CardHint" + std::to_string(i))->transform()->Find("Icon")->gameObject()));
    EXPECT_EQ(hints.size(), 2u) << "the hint and the second hint look different";
}

TEST_F(OstravelMachines, SymbolDoorWantsTheRostersSignsAndChecksAFullRowHalfASecondLater) {
    const std::vector<int> sequence = RosterSigns();
    ASSERT_EQ(sequence.size(), 4u);
    OpenMachine(81);
    ASSERT_TRUE(MachineOpen());
    for (int k = 0; k < 3; ++k) Click("Key" + std::to_string(sequence[0]));
    // The same symbol fills several slots.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(Shown(Object("Slot" + std::to_string(slot))->transform()->GetChild(sequence[0])->gameObject()));
    EXPECT_FALSE(Locked("Keys"));
    Click("Key" + std::to_string(sequence[3]));
    EXPECT_TRUE(Locked("Keys")) << "the fourth press locks the keys at once";
    RunFor(0.4f);
    EXPECT_FALSE(AlertShown());
    RunFor(0.2f);
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    EXPECT_FALSE(Locked("Keys"));
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Shown(Object("Slot" + std::to_string(slot))->transform()->GetChild(i)->gameObject()));

    ClearHeard();
    for (int k : sequence) Click("Key" + std::to_string(k));
    EXPECT_EQ(Heard("key"), 4);
    RunFor(0.6f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "87");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_TRUE(Locked("Keys")) << "a solved door stays locked";
}

// The gate: one lock after the other, in the colours and marks of the card,
// each wanting its number from the data file.
TEST_F(OstravelMachines, AditGateStepsThroughItsLocksToTheFinalCode) {
    auto data = Data("Machine_Ostravel_99");
    const engine::JsonNode* locks = data->Find("locks");
    ASSERT_EQ(locks->Count(), 3);
    OpenMachine(99);
    ASSERT_TRUE(MachineOpen());
    EXPECT_EQ(adv->currentMusicName(), "Mars_2");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Object("Step" + std::to_string(i + 1))->transform()->Find("Mark")->gameObject()->GetComponent<engine::Text>()->text, locks->At(i)->Find("mark")->Text());
        EXPECT_EQ(Shown(Object("Step" + std::to_string(i + 1))), i == 0);
    }
    const auto colourOf = [&](int step) {
        return Object("Step" + std::to_string(step))->transform()->Find("Lock")->gameObject()->GetComponent<engine::Image>()->color;
    };
    EXPECT_GT(colourOf(1).g, colourOf(1).r) << "the first lock is the green one";

    // A wrong code costs a minute and keeps the lock.
    Click("Key9");
    Click("Key9");
    Click("Ok");
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(Digit(0), "9") << "digits clear once the alert is closed";
    CloseAlert();
    EXPECT_EQ(Digit(0), "");
    EXPECT_EQ(machine<kavrin::MachineOstravel_99>()->step(), 0);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string value = locks->At(i)->Find("value")->Text();
        ASSERT_EQ(value.size(), 2u);
        ClearHeard();
        for (char c : value) Click(std::string("Key") + c);
        Click("Key9");  // a third digit: no place, no sound
        EXPECT_EQ(Heard("key"), 2);
        Click("Ok");
        if (i < 2) {
            EXPECT_EQ(Heard("chime"), 1);
            EXPECT_TRUE(Locked("Controls"));
            RunFor(1.1f);
            EXPECT_FALSE(Shown(Object("Step" + std::to_string(i + 1))));
            EXPECT_TRUE(Shown(Object("Step" + std::to_string(i + 2))));
            EXPECT_FALSE(Locked("Controls"));
        }
    }
    Step(2);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), "The mine is behind you.");
    EXPECT_FALSE(SolutionShown());
    EXPECT_FALSE(adv->cfg->GetMachine(99)->Succeeded());
    EXPECT_EQ(adv->currentMusicName(), "Mars_2") << "the gate's music goes on";
}

// The same gate from the keyboard: digits, Backspace and Enter work its keys,
// Enter closes the alert of a wrong code, Escape leaves the machine.
TEST_F(OstravelMachines, KeyboardWorksTheGatesKeypad) {
    const std::string first = Data("Machine_Ostravel_99")->Find("locks")->At(0)->Find("value")->Text();
    OpenMachine(99);
    ASSERT_TRUE(MachineOpen());
    input->PressKey(engine::KeyCode::Alpha9);
    input->PressKey(engine::KeyCode::Keypad8);
    EXPECT_EQ(Digit(0), "9");
    EXPECT_EQ(Digit(1), "8");
    input->PressKey(engine::KeyCode::Backspace);
    input->PressKey(engine::KeyCode::Alpha9);
    input->PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(AlertShown()) << "a wrong code";
    input->PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(AlertShown()) << "Enter closes the alert in front";
    EXPECT_TRUE(MachineOpen());
    for (char c : first) input->PressKey(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (c - '0')));
    EXPECT_EQ(Digit(0) + Digit(1), first);
    input->PressKey(engine::KeyCode::KeypadEnter);
    RunFor(1.1f);
    EXPECT_EQ(machine<kavrin::MachineOstravel_99>()->step(), 1);
    input->PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(MachineOpen());
    EXPECT_FALSE(ChoiceShown()) << "Escape in a machine never asks to leave the game";
}

// Every picture of the deck that shows a machine's layout names the file it
// is drawn from, and that file is the one the machine is built from.
TEST(OstravelDeck, MachinePicturesNameTheirMachinesData) {
    auto deck = ReadFile("assets/content/GameData/Ostravel/Deck/deck.json");
    ASSERT_NE(deck, nullptr);
    const std::map<std::string, std::string> wanted = {
        {"ostravel-sluice", "Machine_Ostravel_3"},    {"ostravel-pipes", "Machine_Ostravel_3"},
        {"ostravel-plan", "Machine_Ostravel_39"},     {"ostravel-roster", "Machine_Ostravel_81"},
        {"ostravel-board", "Machine_Ostravel_81"},    {"ostravel-symbol-door", "Machine_Ostravel_81"},
        {"ostravel-track", "Machine_Ostravel_53"},    {"ostravel-tunnels", "Machine_Ostravel_65"},
        {"ostravel-gate", "Machine_Ostravel_99"},
    };
    // The data-form machines: the switches, their colours and the levers are
    // drawn from the very file the machine is built from.
    const std::map<std::string, std::string> forms = {
        {"ostravel-firing-box", "Machine_Ostravel_87"},   {"ostravel-lockers", "Machine_Ostravel_84"},
        {"ostravel-pump-panel", "Machine_Ostravel_46"},   {"ostravel-points-levers", "Machine_Ostravel_53"},
    };
    std::set<std::string> seen;
    const engine::JsonNode* cards = deck->Find("cards");
    for (int i = 0; i < cards->Count(); ++i) {
        const engine::JsonNode* items = cards->At(i)->Find("art")->Find("items");
        for (int k = 0; k < items->Count(); ++k) {
            const std::string draw = items->At(k)->Find("draw")->Text();
            SCOPED_TRACE(draw);
            if (auto w = wanted.find(draw); w != wanted.end()) {
                const engine::JsonNode* data = items->At(k)->Find("data");
                ASSERT_NE(data, nullptr);
                EXPECT_EQ(data->Text(), w->second);
                EXPECT_NE(Data(w->second), nullptr) << "no such file";
                seen.insert(draw);
            } else if (auto f = forms.find(draw); f != forms.end()) {
                const engine::JsonNode* form = items->At(k)->Find("form");
                ASSERT_NE(form, nullptr);
                EXPECT_EQ(form->Text(), f->second);
                EXPECT_NE(ReadFile("assets/content/GameData/Ostravel/Machines/" + f->second + ".json"), nullptr) << "no such file";
                seen.insert(draw);
            }
        }
    }
    EXPECT_EQ(seen.size(), wanted.size() + forms.size()) << "a machine's card lost its picture";
}

// The points: the only way on the track plan from the cart to the hut sets
// the levers exactly as the points machine wants them.
TEST(OstravelDeck, TheTrackPlansOnlyWayIsThePointsMachinesAnswer) {
    auto track = Data("Machine_Ostravel_53");
    auto form = ReadFile("assets/content/GameData/Ostravel/Machines/Machine_Ostravel_53.json");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(form, nullptr);
    const engine::JsonNode* points = track->Find("points");
    std::map<std::string, bool> turned;
    // From the cart along the plain track, then at each points the way that
    // still reaches the hut; the other way must end in a dead end.
    std::function<bool(const std::string&)> reaches = [&](const std::string& at) -> bool {
        if (at == track->Find("goal")->Text()) return true;
        const engine::JsonNode* p = points->Find(at);
        if (!p) return false;
        const bool straight = reaches(p->Find("straight")->Text());
        const bool turn = reaches(p->Find("turn")->Text());
        EXPECT_NE(straight, turn) << "points " << at << " must leave one way only";
        turned[at] = turn;
        return straight || turn;
    };
    const engine::JsonNode* first = track->Find("track")->At(0);
    ASSERT_EQ(first->At(0)->Text(), track->Find("start")->Text());
    ASSERT_TRUE(reaches(first->At(1)->Text()));
    const engine::JsonNode* toggles = form->Find("toggles");
    ASSERT_EQ(toggles->Count(), static_cast<int>(turned.size()));
    for (int i = 0; i < toggles->Count(); ++i) {
        const std::string caption = toggles->At(i)->Find("caption")->Text();
        SCOPED_TRACE(caption);
        ASSERT_TRUE(turned.count(caption));
        EXPECT_EQ(toggles->At(i)->Find("requiredValue")->Text() == "true", turned[caption]);
    }
}

class Phonograph : public OstravelMachines {
protected:
    kavrin::MachineOstravel_60* m() { return machine<kavrin::MachineOstravel_60>(); }
    // Each step panel has a control of its own called "Next", so it is looked up below its panel;
    // the bare name would not say which one is meant.
    bool NextShown(int step) { return Shown(Object("Step" + std::to_string(step))->transform()->Find("Next")->gameObject()); }
    void ClickNext(int step) {
        Click(Object("Step" + std::to_string(step))->transform()->Find("Next")->gameObject()->GetComponent<engine::Button>());
    }
    // Expects machine 60 to be open already and takes the shortest way to the main panel. Each
    // wait ends as soon as its condition holds, so the seconds given are upper limits.
    void ThroughTheIntro() {
        ASSERT_TRUE(RunUntil([&] { return NextShown(1); }, 6));
        ClickNext(1);
        // The panel fades in, so being shown is not enough; the voices are pressed once its alpha
        // has reached 1.
        ASSERT_TRUE(RunUntil([&] { return Shown(Object("Step2")) && CanvasAlpha("Step2") >= 1; }, 3));
        for (const char* v : {"Voice1", "Voice2", "Voice3"}) Click(v);
        ASSERT_TRUE(RunUntil([&] { return NextShown(2); }, 10));
        ClickNext(2);
        ASSERT_TRUE(RunUntil([&] { return NextShown(3); }, 6));
        ClickNext(3);
        ASSERT_TRUE(RunUntil([&] { return m()->inMain(); }, 3));
        RunFor(2.1f);
    }
    float CanvasAlpha(const std::string& name) { return Object(name)->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(Phonograph, IntroShowsTheWayOnOnlyOnceEveryCylinderWasHeard) {
    OpenMachine(60);
    ASSERT_TRUE(MachineOpen());
    Step();
    EXPECT_FALSE(adv->audioSource()->isPlaying()) << "the game music pauses for the phonograph";
    EXPECT_FALSE(Shown(Object("Main")));
    RunFor(4.5f);
    EXPECT_FALSE(NextShown(1)) << "the first panel is read for three seconds";
    ASSERT_TRUE(RunUntil([&] { return NextShown(1); }, 1));
    ClickNext(1);
    ASSERT_TRUE(RunUntil([&] { return Shown(Object("Step2")) && CanvasAlpha("Step2") >= 1; }, 3));

    ClearHeard();
    Click("Voice1");
    Click("Voice3");
    EXPECT_EQ(Heard("ostravel_knocks_1"), 1) << "the cylinders are the miners' tapping";
    EXPECT_EQ(Heard("ostravel_knocks_3"), 1);
    RunFor(10);
    EXPECT_FALSE(NextShown(2));
    Click("Voice2");
    ASSERT_NE(m()->answers[1], nullptr);
    const float cylinder = m()->answers[1]->length;
    RunFor(cylinder - 0.2f);
    EXPECT_FALSE(NextShown(2)) << "not while the last cylinder plays";
    RunFor(0.4f);
    EXPECT_TRUE(NextShown(2));
}

// The tapping is the puzzle: its words show while a cylinder plays, from
// the key its data file names, and go once it has played.
TEST_F(Phonograph, ACylinderIsCaptionedWhileItPlays) {
    OpenMachine(60);
    ASSERT_TRUE(RunUntil([&] { return NextShown(1); }, 6));
    ClickNext(1);
    ASSERT_TRUE(RunUntil([&] { return Shown(Object("Step2")) && CanvasAlpha("Step2") >= 1; }, 3));
    kavrin::CaptionOverlay* captions = kavrin::CaptionOverlay::instance();
    ASSERT_NE(captions, nullptr);
    Click("Voice2");
    Step();
    EXPECT_EQ(captions->shownText(), "Three light taps on a pipe.");
    RunFor(m()->answers[1]->length + 0.3f);
    EXPECT_FALSE(captions->shown()) << "the words go with the sound";
    Click("Voice1");  // a cylinder without words in this table shows none
    Step();
    EXPECT_FALSE(captions->shown());
}

TEST_F(Phonograph, QuittingDuringTheIntroBringsTheMusicBack) {
    OpenMachine(60);
    RunFor(2);
    ASSERT_FALSE(adv->audioSource()->isPlaying());
    // The pause belongs to the machine, so leaving before the main panel must undo it; otherwise
    // the game would go on in silence.
    Click("Quit");
    Step();
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

// The digits the cylinders tap (the same data the recordings are made from),
// in the cylinders' order, open the way on and start the phonograph's music.
TEST_F(Phonograph, TheTappedDigitsPlayItsOwnMusic) {
    auto data = Data("Machine_Ostravel_60");
    const engine::JsonNode* digits = data->Find("digits");
    ASSERT_EQ(digits->Count(), 3);
    OpenMachine(60);
    ThroughTheIntro();
    ASSERT_TRUE(Shown(Object("Main")));
    EXPECT_FALSE(Shown(Object("Intro")));

    Click("Key" + digits->At(0)->Text());
    Click("Key" + digits->At(1)->Text());
    Click("Ok");  // one digit short
    ASSERT_TRUE(AlertShown());
    CloseAlert();
    EXPECT_EQ(Digit(0), "");

    ClearHeard();
    for (int i = 0; i < 3; ++i) Click("Key" + digits->At(i)->Text());
    Click("Key1");
    EXPECT_EQ(Heard("key"), 3) << "a fourth digit does nothing, not even a sound";
    Click("Ok");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "61");
    EXPECT_EQ(adv->currentMusicName(), "Jupiter");
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

}  // namespace
}  // namespace machinetest

namespace machinetest {
namespace {

// A machine whose data file is missing or broken opens an empty screen,
// says why in the log, and lets the players leave: the game goes on.
class OstravelBrokenData : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The real resources, but for the machines' data.
        resources = content.parent_path() / "resources";
        const auto real = gametest::SourceRoot() / "assets/resources";
        std::filesystem::create_directories(resources / "MachineData");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "MachineData")
                std::filesystem::create_directory_symlink(entry.path(), resources / entry.path().filename());
        gametest::WriteFile(resources / "MachineData/Machine_Ostravel_39.json", R"({"map": ["#.#", "#S"])");
        gametest::WriteFile(resources / "MachineData/Machine_Ostravel_81.json", "[1, 2]");
        gametest::WriteFile(resources / "MachineData/Machine_Ostravel_3.json", R"({"levers": ["1", "2"], "pipes": "x"})");
        engine::Resources::SetRoot(resources.string());
        StartGame("Ostravel", kOstravel, kTexts);
    }
    std::filesystem::path resources;
};

TEST_F(OstravelBrokenData, MachinesWithoutTheirDataOpenEmptyAndLetThePlayersLeave) {
    struct Case { int machine; const char* logged; const char* press; };
    for (Case c : {Case{39, "MachineData/Machine_Ostravel_39", nullptr}, Case{81, "MachineData/Machine_Ostravel_81", nullptr},
                   Case{99, "cannot load machine data : MachineData/Machine_Ostravel_99", "Ok"},
                   Case{60, "cannot load machine data : MachineData/Machine_Ostravel_60", nullptr},
                   Case{3, "", "Lever1"}, Case{65, "", nullptr}}) {
        SCOPED_TRACE(c.machine);
        engine::LogCapture log;
        OpenMachine(c.machine);
        ASSERT_TRUE(MachineOpen());
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        if (c.press && Control(c.press)) Click(c.press);
        RunFor(1.5f);
        if (AlertShown()) CloseAlert();
        EXPECT_FALSE(SolutionShown());
        Click("Quit");
        Step();
        EXPECT_FALSE(MachineOpen());
    }
}

}  // namespace
}  // namespace machinetest
