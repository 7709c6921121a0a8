// The keypad rules of Vosk's own template, on the real adventure: the
// generator's code is not typed, and today's date is shown as typed.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "content/AdventureCfg.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameText.h"
#include "game/NumberInput.h"
#include "machine_fixture.h"

namespace machinetest {
namespace {

using kavrin::NumberInput;

class VoskStation : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_NE(StartSample("Vosk"), nullptr);
    }
    void TearDown() override {
        NumberInput::today = [] {
            std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            return t;
        };
        MachineTest::TearDown();
    }
    void TypeCode(const std::string& digits) { Type(adv->ui.buttonCode.get(), digits); }
    kavrin::CodeScreen* card() const { return adv->codeScreen(); }
    int CardsToTake() const {
        int n = 0;
        for (const auto& b : card()->takeButtons) n += Shown(b->gameObject());
        return n;
    }
};

// 0001 is the code the generator shows when it starts: typed by hand it is
// turned away with a word of its own, and costs nothing.
TEST_F(VoskStation, TheGeneratorsCodeTypedByHandOpensNothing) {
    const float before = adv->time();
    TypeCode("0001");
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertMessage(), kavrin::Tr("code_1_typed"));
    EXPECT_FALSE(Shown(card()->gameObject()));
    EXPECT_EQ(adv->codePenaltyCount(), 0);
    EXPECT_GT(adv->time(), before - 10) << "no minute lost";
    EXPECT_FALSE(adv->cfg->GetCode(1, false)->Used());
    CloseAlert();

    // Started at its panel, the generator still shows it, with its card.
    OpenMachine(41);
    for (const char* b : {"SwitchIII", "SwitchI", "SwitchV", "SwitchII", "SwitchIV"}) Click(std::string(b));
    RunFor(0.6f);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(CardMessage(), kavrin::Tr("code_1"));
    EXPECT_EQ(card()->takeButtons[0]->GetComponentInChildren<engine::Text>()->text, "10");
}

// Today's date, in either order, becomes the game's 8471: shown under the
// date the players typed, saying it was the date, and opening nothing.
TEST_F(VoskStation, TodaysDateIsShownAsTypedAndOpensNothing) {
    NumberInput::today = [] {
        std::tm t{};
        t.tm_mday = 5;
        t.tm_mon = 2;
        t.tm_year = 126;
        return t;
    };
    for (const char* typed : {"0503", "0305"}) {
        SCOPED_TRACE(typed);
        TypeCode(typed);
        ASSERT_TRUE(Shown(card()->gameObject()));
        EXPECT_EQ(card()->numberText->text, typed);
        EXPECT_EQ(card()->messageText->text, kavrin::Tr("code_8471"));
        EXPECT_EQ(CardsToTake(), 0);
        EXPECT_EQ(adv->codePenaltyCount(), 0);
        EXPECT_TRUE(adv->cfg->GetCode(8471, false)->Used()) << "the game's own code counts as taken";
        card()->OnQuit();
    }
    TypeCode("8471");
    EXPECT_EQ(card()->numberText->text, "8471");
    EXPECT_EQ(card()->messageText->text, kavrin::Tr("code_8471"));
    EXPECT_EQ(CardsToTake(), 0);
}

// Every trap of the station (a wrong key, fuse, channel, runway...) costs a
// minute, and its card says so: the countdown's colour alone is easy to miss.
TEST_F(VoskStation, EveryTrapSaysItCostsAMinute) {
    int traps = 0;
    for (const kavrin::CodeCfg& code : *adv->cfg->codes) {
        if (code.type != kavrin::CodeType::Penal) continue;
        SCOPED_TRACE(code.number);
        const int before = adv->codePenaltyCount();
        TypeCode(code.number < 1000 ? "0" + std::to_string(code.number) : std::to_string(code.number));
        ASSERT_TRUE(Shown(card()->gameObject()));
        EXPECT_EQ(adv->codePenaltyCount(), before + 1);
        EXPECT_NE(card()->messageText->text.find("You lose one minute."), std::string::npos)
            << card()->messageText->text;
        card()->OnQuit();
        ++traps;
    }
    EXPECT_GE(traps, 10) << "the station's traps are read from its file";
}

// The bunk room's reminder points at the crumpled scrap (card 28). A group
// that has typed the radio room's code has joined the scrap to its other
// half, so the reminder has nothing left to say and never comes.
TEST_F(VoskStation, TheBunkRoomReminderIsDroppedOnceTheRadioRoomIsOpen) {
    OpenMachine(41);
    for (const char* b : {"SwitchIII", "SwitchI", "SwitchV", "SwitchII", "SwitchIV"}) Click(std::string(b));
    RunFor(0.6f);
    ASSERT_TRUE(CardShown());
    card()->OnQuit();
    TypeCode("4736");
    ASSERT_TRUE(Shown(card()->gameObject()));
    card()->OnQuit();

    // The corridor's reminder (the storeroom's number) still comes: nothing
    // typed shows the storeroom was found. The bunk room's follows it.
    bool corridor = false, bunks = false;
    for (int s = 0; s < 20 * 60; ++s) {
        RunFor(1.0f);
        if (!AlertShown()) continue;
        const std::string message = AlertMessage();
        corridor |= message.find(kavrin::Tr("hiddenObject_2")) != std::string::npos;
        bunks |= message.find(kavrin::Tr("hiddenObject_3")) != std::string::npos;
        CloseAlert();
    }
    EXPECT_TRUE(corridor);
    EXPECT_FALSE(bunks);
}

}  // namespace
}  // namespace machinetest
