// Bruvane's two machines as the adventure ships them: the harbour crane (levers
// with one right dock) and the office radio (band switches and channel dials),
// built from their data files, played on the real game screen; their cards
// drawn from the same files, and what the cards tell agrees with the setting
// each machine asks for. Then the way aboard: the harbour master's questions,
// and the anchor chain after a wrong answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/AdventureCfg.h"
#include "content/ContentFiles.h"
#include "content/MachineForm.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "machine_fixture.h"
#include "machines/MachineForms.h"
#include "machines/MachineScreen.h"

namespace machinetest {
namespace {

std::filesystem::path Sample() { return gametest::SourceRoot() / "assets/content/GameData/Bruvane"; }

kavrin::MachineFormCfg Form(const std::string& name) {
    kavrin::MachineFormCfg form;
    EXPECT_TRUE(kavrin::MachineForms::Load((Sample() / "Machines" / (name + ".json")).string(), form)) << name;
    return form;
}

// The deck's card of that number, as the picture script reads it.
const engine::JsonNode* DeckCard(const engine::JsonNode& deck, int number) {
    const engine::JsonNode* cards = deck.Find("cards");
    for (int i = 0; cards && i < cards->Count(); ++i)
        if (const engine::JsonNode* n = cards->At(i)->Find("number"); n && n->Text() == std::to_string(number))
            return cards->At(i);
    return nullptr;
}

// The first art item of a card drawn by `drawer`.
const engine::JsonNode* ArtItem(const engine::JsonNode* card, const std::string& drawer) {
    const engine::JsonNode* items = card && card->Find("art") ? card->Find("art")->Find("items") : nullptr;
    for (int i = 0; items && i < items->Count(); ++i)
        if (const engine::JsonNode* d = items->At(i)->Find("draw"); d && d->Text() == drawer) return items->At(i);
    return nullptr;
}

std::string Str(const engine::JsonNode* n) { return n ? n->Text() : std::string(); }

// A control under `root` by its path ("Frame/Close").
engine::Button* ButtonAt(engine::Component* root, const std::string& path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

class BruvaneMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_NE(StartSample("Bruvane"), nullptr);
        // Read through the content loader, as the game reads it: only now is
        // the sample's folder the content folder.
        deck = kavrin::ReadJsonFile((Sample() / "Deck/deck.json").string());
        ASSERT_NE(deck, nullptr);
    }
    // The timed story runs until the lighthouse goes dark; the crane waits for it.
    void EndTheTimedStory() { adv->SetNextEvent(-1); }
    std::unique_ptr<engine::JsonNode> deck;
};

TEST_F(BruvaneMachines, CraneBuiltFromItsFileAndDrawnFromIt) {
    const kavrin::MachineFormCfg form = Form("ToggleSolutions_Bruvane12");
    ASSERT_TRUE(form.toggles.has_value());
    const engine::JsonNode* art = ArtItem(DeckCard(*deck, 12), "bruvane-levers");
    ASSERT_NE(art, nullptr) << "card 12 draws the crane's levers";
    EXPECT_EQ(Str(art->Find("machine")), adv->cfg->GetMachine(12)->name) << "from the file machine 12 opens";

    EndTheTimedStory();
    OpenMachine(12);
    ASSERT_TRUE(MachineOpen());
    for (size_t i = 0; i < form.toggles->size(); ++i) {
        engine::GameObject* lever = Object("Lever" + std::to_string(i + 1));
        ASSERT_NE(lever, nullptr) << i;
        EXPECT_EQ(lever->GetComponentInChildren<engine::Text>(true)->text, (*form.toggles)[i].caption);
    }
    EXPECT_EQ(Object("Lever" + std::to_string(form.toggles->size() + 1)), nullptr) << "no lever the card does not draw";
    // Four levers stand in two rows of two, as the card draws them.
    ASSERT_EQ(form.toggles->size(), 4u);
    auto at = [this](int i) { return Object("Lever" + std::to_string(i))->GetComponent<engine::RectTransform>()->anchoredPosition; };
    EXPECT_EQ(at(1).y, at(2).y);
    EXPECT_EQ(at(3).y, at(4).y);
    EXPECT_GT(at(1).y, at(3).y);
    EXPECT_EQ(at(1).x, at(3).x);
    EXPECT_LT(at(1).x, at(2).x);
}

TEST_F(BruvaneMachines, CraneWantsTheAlbasDockAndSaysWhenAnotherIsPulled) {
    // The map (card 34) shows which dock the ship with the Alba's flag (card 6) lies at.
    const engine::JsonNode* ship = ArtItem(DeckCard(*deck, 6), "bruvane-ship");
    const engine::JsonNode* map = ArtItem(DeckCard(*deck, 34), "bruvane-map");
    ASSERT_TRUE(ship && map);
    std::string dock;
    for (int i = 0; i < map->Find("docks")->Count(); ++i)
        if (map->Find("docks")->At(i)->At(1)->Text() == Str(ship->Find("flag"))) dock = map->Find("docks")->At(i)->At(0)->Text();
    const kavrin::MachineFormCfg form = Form("ToggleSolutions_Bruvane12");
    int right = 0, solutions = 0;
    for (size_t i = 0; i < form.toggles->size(); ++i) {
        if ((*form.toggles)[i].solutionIndex == -1) continue;
        ++solutions;
        right = static_cast<int>(i) + 1;
        EXPECT_EQ((*form.toggles)[i].caption, dock) << "the only lever that leads on is the Alba's dock";
    }
    ASSERT_EQ(solutions, 1) << "a wrong dock is a mistake, never an ending of its own";

    EndTheTimedStory();
    OpenMachine(12);
    ASSERT_TRUE(MachineOpen());
    for (int wrong : {0, right == 1 ? 2 : 1}) {
        SCOPED_TRACE(wrong);
        if (wrong) Click("Lever" + std::to_string(wrong));
        ClearHeard();
        Click("Ok");
        EXPECT_TRUE(AlertShown());
        EXPECT_EQ(AlertMessage(), "1 minute lost!");
        EXPECT_EQ(Heard("beep"), 1);
        EXPECT_FALSE(SolutionShown());
        CloseAlert();
    }
    EXPECT_EQ(adv->machineErrorCount(), 2);
    Click("Lever" + std::to_string(right));
    Click("Ok");
    ASSERT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "47");
    EXPECT_EQ(adv->hiddenObjectNumber(), 4) << "the engine room's reminder";
    EXPECT_EQ(adv->eventNumber(), 96) << "the engine starts";
}

// The crane starts the engine: five minutes, and at 00:00 the game itself
// shows what card 98 says it will (0096, the Alba gets away).
TEST_F(BruvaneMachines, TheCraneStartsTheFinalCountdownThatEndsTheGameByItself) {
    EndTheTimedStory();
    OpenMachine(12);
    Click("Lever3");
    Click("Ok");
    ASSERT_TRUE(SolutionShown());
    Click("SolutionOk");
    // The event's card, on the event screen over the game.
    kavrin::CodeScreen* eventCard = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        eventCard = adv->eventScreen() ? adv->eventScreen()->GetComponentInChildren<kavrin::CodeScreen>(true) : nullptr;
        return eventCard && Shown(eventCard->gameObject());
    }, 10)) << "the engine's event card";
    EXPECT_NE(eventCard->messageText->text.find("The engine roars!"), std::string::npos) << eventCard->messageText->text;
    EXPECT_NEAR(adv->time(), 5 * 60, 5);
    engine::Button* close = ButtonAt(eventCard, "Frame/Close");
    ASSERT_NE(close, nullptr);
    Click(close);
    Step();
    // The crane armed the engine room's reminder: it comes first.
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 30));
    EXPECT_NE(AlertMessage().find("engine room on card 99"), std::string::npos) << AlertMessage();
    CloseAlert();
    RunFor(5 * 60 - 40);
    EXPECT_EQ(adv->endCode(), nullptr) << "not before the five minutes are up";
    ASSERT_TRUE(RunUntil([this] { return CardShown() && CardMessage().find("the smugglers of Bruvane got away") != std::string::npos; }, 40))
        << CardMessage();
    EXPECT_EQ(adv->endCode(), adv->cfg->GetCode(96, false));
}

TEST_F(BruvaneMachines, RadioBuiltFromItsFileAndTunedByTheCards) {
    const kavrin::MachineFormCfg form = Form("Machine_Bruvane_14");
    ASSERT_TRUE(form.toggles && form.labels);
    const engine::JsonNode* art = ArtItem(DeckCard(*deck, 14), "bruvane-radio");
    ASSERT_NE(art, nullptr) << "card 14 draws the radio";
    EXPECT_EQ(Str(art->Find("machine")), "Machine_Bruvane_14");
    EXPECT_TRUE(adv->cfg->GetMachine(14)->name.empty()) << "machine 14 opens Machine_Bruvane_14 by its number";

    // The radio list (card 25) gives the band and channel of the Alba's flag (card 6).
    const engine::JsonNode* list = ArtItem(DeckCard(*deck, 25), "bruvane-radiolist");
    const std::string flag = Str(ArtItem(DeckCard(*deck, 6), "bruvane-ship")->Find("flag"));
    std::string band, channel;
    for (int i = 0; list && i < list->Find("rows")->Count(); ++i)
        if (list->Find("rows")->At(i)->At(0)->Text() == flag) {
            band = list->Find("rows")->At(i)->At(1)->Text();
            channel = list->Find("rows")->At(i)->At(2)->Text();
        }
    ASSERT_FALSE(band.empty());
    std::string required;
    for (const kavrin::MachineFormCounter& c : *form.labels) required += c.requiredValue;
    EXPECT_EQ(required, channel);
    for (const kavrin::MachineFormToggle& t : *form.toggles) EXPECT_EQ(t.requiredValue, t.caption == band) << t.caption;

    OpenMachine(14);
    ASSERT_TRUE(MachineOpen());
    for (const kavrin::MachineFormToggle& t : *form.toggles)
        EXPECT_EQ(Object("Switch" + t.caption)->GetComponentInChildren<engine::Text>(true)->text, t.caption);
    EXPECT_NE(Object("Counter" + std::to_string(form.labels->size() - 1)), nullptr);
    EXPECT_EQ(Object("Counter" + std::to_string(form.labels->size())), nullptr);

    // The anchor's channel on the wrong band: a minute, and the dials start again.
    Click("Switch" + std::string(band == "A" ? "B" : "A"));
    Click("Step0");
    Click("Step1");
    Click("Ok");
    EXPECT_EQ(AlertMessage(), "1 minute lost!");
    CloseAlert();
    EXPECT_EQ(TextOf("Counter1")->text, "0");
    EXPECT_FALSE(HostCardShown());

    Click("Switch" + band);
    for (size_t i = 0; i < form.labels->size(); ++i)
        for (int k = 0; k < std::stoi((*form.labels)[i].requiredValue); ++k) Click("Step" + std::to_string(i));
    Click("Ok");
    ASSERT_TRUE(HostCardShown());
    EXPECT_NE(HostCardMessage().find("Band B, channel 16"), std::string::npos) << HostCardMessage();
    EXPECT_TRUE(adv->cfg->GetMachine(14)->Succeeded());
}

// ---- the gangway -------------------------------------------------------------

class BruvaneGangway : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_NE(StartSample("Bruvane"), nullptr);
    }
    void Code(const std::string& digits) { Type(adv->ui.buttonCode.get(), digits); Step(2); }
    // The question dialog, placed on the result card while it asks.
    engine::Transform* Dialog() const { return adv->codeScreen()->transform()->Find("BruvaneDialog"); }
    void AnswerQuestion(bool left) {
        engine::Transform* d = Dialog();
        ASSERT_NE(d, nullptr);
        Click(ButtonAt(d, left ? "Left" : "Right"));
        Step(2);
    }
    std::vector<std::string> Labels(const std::vector<engine::Ref<engine::Button>>& buttons) const {
        std::vector<std::string> out;
        for (const auto& b : buttons)
            if (b && Shown(b->gameObject())) out.push_back(Label(b.get()));
        return out;
    }
};

TEST_F(BruvaneGangway, ThreeRightAnswersLeadAboardAndTakeBackTheHarbourCards) {
    Code("5173");
    ASSERT_NE(Dialog(), nullptr);
    for (bool left : {true, false, false}) AnswerQuestion(left);
    EXPECT_EQ(Dialog(), nullptr);
    ASSERT_TRUE(CardShown());
    EXPECT_NE(CardMessage().find("Welcome aboard"), std::string::npos);
    EXPECT_EQ(Labels(adv->codeScreen()->takeButtons), std::vector<std::string>{"40"});
    EXPECT_EQ(Labels(adv->codeScreen()->discardButtons), (std::vector<std::string>{"31", "4", "32", "35", "7", "36"}));
}

// One wrong answer, whichever question: the harbour master never asks again,
// and his code then always shows the other way aboard.
class BruvaneWrongAnswer : public BruvaneGangway, public ::testing::WithParamInterface<int> {};

TEST_P(BruvaneWrongAnswer, LeavesTheAnchorChainAndItLeadsAboard) {
    const int wrongAt = GetParam();
    const bool rightAnswers[] = {true, false, false};
    Code("5173");
    for (int q = 0; q <= wrongAt; ++q) AnswerQuestion(q == wrongAt ? !rightAnswers[q] : rightAnswers[q]);
    EXPECT_EQ(Dialog(), nullptr);
    for (int typed = 0; typed < 2; ++typed) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(CardShown());
        EXPECT_NE(CardMessage().find("another way aboard"), std::string::npos) << CardMessage();
        EXPECT_EQ(Labels(adv->codeScreen()->takeButtons), std::vector<std::string>{"50"});
        EXPECT_TRUE(Labels(adv->codeScreen()->discardButtons).empty());
        Click(adv->codeScreen()->takeButtons[0].get());
        Step();
        Code("5173");
        EXPECT_EQ(Dialog(), nullptr) << "no question a second time";
    }
    Click(adv->codeScreen()->takeButtons[0].get());
    Step();
    Code("5831");
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Labels(adv->codeScreen()->takeButtons), std::vector<std::string>{"40"});
    const auto discards = Labels(adv->codeScreen()->discardButtons);
    EXPECT_NE(std::find(discards.begin(), discards.end(), "50"), discards.end());
}

INSTANTIATE_TEST_SUITE_P(Question, BruvaneWrongAnswer, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace machinetest
