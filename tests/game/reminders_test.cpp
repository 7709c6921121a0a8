// Hidden-object reminders on the real tutorial, whose deck says where each
// hidden number is and what it is: the reminder says what to do with the
// number, the hint list names it in words, and it is dropped once the
// players have used its number anyway. The label under the countdown says
// what the game will do with hidden numbers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/GameFixture.h"

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/HintList.h"

namespace {

namespace fs = std::filesystem;

class RemindersTest : public gametest::GameTest {
protected:
    RemindersTest() : GameTest("reminders") {}
    void SetUp() override {
        GameTest::SetUp();
        fs::copy(gametest::SourceRoot() / "assets/content", content, fs::copy_options::recursive);
    }
    std::string Slot(int i) const {
        auto* list = adv->hintList();
        return list && list->buttons[i].text ? list->buttons[i].text->text : "";
    }
};

TEST_F(RemindersTest, TheAlertSaysWhatToDoAndTheListNamesWhereItHides) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    ASSERT_TRUE(RunUntil([this] { return AlertShown(); }, 125));
    EXPECT_EQ(AlertMessage(),
              "Something is hidden!\n\nLook at the lamp on card 12: a small number hides in its light. Numbers like this are "
              "hidden objects.\n\nFound its number? Take the card with that number.");
    EXPECT_EQ(adv->hintList()->Label(0), "o1") << "what the slot holds (and the save keeps)";
    EXPECT_EQ(Slot(0), "Hidden on\ncard 12") << "broken where the table breaks it";
    RunFor(0.4f);
    CloseAlert();
    // Opened again from the list: the same words.
    adv->OnButtonHintList();
    Step();
    Click(adv->hintList()->buttons[0].button.get());
    Step();
    ASSERT_TRUE(AlertShown());
    EXPECT_NE(AlertMessage().find("Take the card with that number."), std::string::npos) << AlertMessage();
}

// The players found the lamp's number before the reminder was due and used
// it (its card's gramophone code): the reminder never comes, and the chain
// goes on to the next one.
TEST_F(RemindersTest, AReminderWhoseNumberIsUsedIsDropped) {
    ASSERT_NE(OpenGame("Tuto", true), nullptr);
    RunFor(30);
    Type(adv->ui.buttonCode.get(), "2000");
    ASSERT_TRUE(Shown(adv->codeScreen()));
    adv->codeScreen()->OnQuit();
    engine::LogCapture log;
    RunFor(100);
    EXPECT_FALSE(AlertShown()) << "a reminder of a number already used";
    EXPECT_EQ(adv->hiddenObjectNumber(), 2) << "the chain did not go on";
    EXPECT_EQ(log.Count("Hidden object 1 needs no reminder"), 1);
    EXPECT_EQ(adv->hintList()->Label(0), "?") << "a dropped reminder is not listed";
}

// The label says what this game does: told by itself, or the Hidden button
// - from the very first frame, whatever the adventure's mode.
TEST_F(RemindersTest, TheHiddenObjectLabelSaysWhatThisGameWillDo) {
    const fs::path file = content / "GameData/Tuto/Tuto.json";
    std::string original;
    {
        std::ifstream in(file);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string automatic = "Hidden objects: automatic. You are told when a card hides a number.";
    const std::string manual = "Hidden objects: press Hidden when a card seems to hide a number.";
    struct Case {
        const char* mode;
        int preference;
        bool reminders;
        const char* shown;  // null: no label
    };
    const Case cases[] = {
        {"Manual", 1, true, manual.c_str()},
        {"Auto", 0, true, automatic.c_str()},
        {"UserDefined", 1, true, automatic.c_str()},
        {"UserDefined", 0, true, manual.c_str()},
        {"Auto", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.preference) + (c.reminders ? "" : " without reminders"));
        std::string text = original;
        const size_t at = text.find("\"hiddenObjectMode\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find(',', at) - at, std::string("\"hiddenObjectMode\": \"") + c.mode + "\"");
        if (!c.reminders) {
            const size_t from = text.find("\"hiddenObjects\"");
            text.replace(from, text.find(']', from) + 1 - from, "\"hiddenObjects\": []");
        }
        gametest::WriteFile(file, text);
        engine::Prefs::SetInt(kavrin::Settings::kHiddenAuto, c.preference);
        kavrin::Adventure::AdventureName = "Tuto";
        kavrin::Adventure::Language = "English";
        engine::SceneManager::LoadScene("Adventure");
        Step(2);  // the first frame of the screen, its fade still running
        adv = kavrin::Adventure::instance();
        ASSERT_NE(adv, nullptr);
        ASSERT_FALSE(adv->startSequence().IsDone()) << "the fade is already over";
        engine::Text* label = adv->ui.autoText.get();
        if (c.shown) {
            EXPECT_TRUE(Shown(label));
            EXPECT_EQ(label->text, c.shown);
        } else {
            EXPECT_FALSE(Shown(label));
        }
        ASSERT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5));
        EXPECT_EQ(Shown(label) ? label->text : "", c.shown ? c.shown : "") << "changed after the fade";
        gametest::FreshProcess();
        adv = nullptr;
    }
}

}  // namespace
