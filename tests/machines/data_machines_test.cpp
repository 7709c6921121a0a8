// Machines an adventure writes as content: registered at the start of its
// game with the title, switches, counters, picture and card-hint buttons of
// their file; a broken file or a built-in name is left out; the next
// adventure does not see them.
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineForms.h"

namespace machinetest {
namespace {

const char* kForge = R"({"ID": "Forge", "maxTime": 1800, "totalTime": 1800,
  "hints": [{"number": 30, "hasMoreHint": true}, {"number": 30}],
  "answers": [{"hintNumber": 30}],
  "machines": [{"number": 30, "name": "Bellows", "solutions": "31"},
               {"number": 40, "name": "Furnace", "solutions": "A,B"},
               {"number": 50, "name": "Machine_Vosk_41"}, {"number": 60, "name": "Cracked"}]})";

const char* kForgeTexts = R"("ui_bellows": "The bellows", "ui_bellows_text": "Pump to the right pressure.",
  "ui_furnace": "The furnace", "hint_30_first": "Look at the gauge.", "hint_30": "Two pumps.",
  "answer_hint_30": "Switch 2 on, pressure 4.")";

const char* kBellows = R"({"kind": "Standard", "title": "ui_bellows", "text": "ui_bellows_text",
  "picture": "plate.png", "hintButtons": 3,
  "toggles": [{"caption": "1"}, {"caption": "2", "requiredValue": true}],
  "labels": [{"requiredValue": "4", "resetValue": "0", "increment": 2}]})";

// Lever 2 starts on, as the file says; lever 3 stands for the second ending.
const char* kFurnace = R"({"kind": "ToggleSolutions", "title": "ui_furnace", "throwError": false,
  "toggles": [{"solutionIndex": -1}, {"solutionIndex": -1, "startValue": true}, {"solutionIndex": 1}]})";

class DataMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        const auto dir = content / "GameData/Forge/Machines";
        gametest::WriteFile(dir / "Bellows.json", kBellows);
        gametest::WriteFile(dir / "Furnace.json", kFurnace);
        gametest::WriteFile(dir / "Machine_Vosk_41.json", R"({"kind": "Keypad"})");
        gametest::WriteFile(dir / "Cracked.json", R"({"kind": "Sometimes"})");
        std::vector<uint8_t> rgba(8 * 8 * 4, 200);
        const std::vector<uint8_t> png = engine::BuiltinImageCodec().EncodePNG(8, 8, rgba);
        gametest::WriteFile(dir / "plate.png", std::string(png.begin(), png.end()));
        StartGame("Forge", kForge, kForgeTexts);
    }
};

TEST_F(DataMachines, SolvedOnTheGameScreenAsTheFileDescribesIt) {
    OpenMachine(30);
    ASSERT_TRUE(MachineOpen());
    EXPECT_EQ(TextOf("Title")->text, "The bellows");
    EXPECT_EQ(TextOf("Instructions")->text, "Pump to the right pressure.");
    auto* picture = Object("Picture") ? Object("Picture")->GetComponent<engine::Image>() : nullptr;
    ASSERT_NE(picture, nullptr) << "the picture of the file";
    ASSERT_NE(picture->sprite, nullptr);
    EXPECT_FALSE(picture->raycastTarget) << "the picture never takes a press from the controls";
    // A wrong setting costs a minute like any machine.
    Click("Ok");
    EXPECT_EQ(adv->machineErrorCount(), 1);
    CloseAlert();
    Click("Switch2");
    Click("Step0");
    Click("Step0");
    EXPECT_EQ(TextOf("Counter0")->text, "4");
    Click("Ok");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "31");
    EXPECT_TRUE(adv->cfg->GetMachine(30)->Succeeded());
}

TEST_F(DataMachines, CardHintButtonsGiveBothLevelsAndTheAnswer) {
    OpenMachine(30);
    ASSERT_TRUE(MachineOpen());
    Click("CardHint0");
    EXPECT_EQ(HintText(), "Look at the gauge.");
    EXPECT_EQ(adv->requestedHintCount(), 1);
    Click("HintClose");
    Click("CardHint1");
    EXPECT_EQ(HintText(), "Two pumps.");
    Click("HintClose");
    Click("CardHint2");
    EXPECT_EQ(HintText(), "Switch 2 on, pressure 4.");
    EXPECT_EQ(adv->requestedHintCount(), 1) << "only the first level counts";
}

TEST_F(DataMachines, LeversStartAsWrittenAndPickTheirEnding) {
    OpenMachine(40);
    ASSERT_TRUE(MachineOpen());
    EXPECT_FALSE(Toggle("Lever1")->isOn());
    EXPECT_TRUE(Toggle("Lever2")->isOn());
    Click("Ok");  // no lever that stands for an ending: nothing, no minute lost
    EXPECT_FALSE(SolutionShown());
    EXPECT_EQ(adv->machineErrorCount(), 0);
    Click("Lever3");
    Click("Ok");
    EXPECT_EQ(SolutionText(), "B");
}

TEST_F(DataMachines, ABuiltInNameOrABrokenFileIsLeftOutAndTheNextGameForgetsThem) {
    const auto& registered = kavrin::MachineForms::Registered();
    EXPECT_EQ(registered, (std::vector<std::string>{"Bellows", "Furnace"}));
    // The built-in machine keeps its own screen.
    OpenMachine(50);
    ASSERT_TRUE(MachineOpen());
    EXPECT_NE(Object("CardHint1"), nullptr) << "the generator of the app, not a keypad";
    Click("Quit");
    Step();
    OpenMachine(60);
    EXPECT_FALSE(MachineOpen());

    // Another adventure's game: the forge's machines are gone.
    kavrin::MachineForms::Register((content / "GameData/Other/").string());
    EXPECT_TRUE(kavrin::MachineForms::Registered().empty());
    EXPECT_FALSE(engine::Resources::HasTemplate("Machines/Bellows"));
    EXPECT_TRUE(engine::Resources::HasTemplate("Machines/Machine_Vosk_41"));
}

// A file that asks for more than a machine's screen holds is refused whole
// (a dropped seventh switch would let the puzzle solve without it), with a
// line saying why; up to the limits it is taken.
TEST_F(DataMachines, AFileBeyondTheScreensControlsIsRefusedWithALine) {
    auto switches = [](int n) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "{\"caption\": \"" + std::to_string(i + 1) + "\"}";
        return s + "]";
    };
    auto counters = [](int n) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "{\"requiredValue\": \"1\"}";
        return s + "]";
    };
    struct Case {
        const char* what;
        std::string file;
        const char* refused;  // the log's reason; empty: taken
    };
    const Case cases[] = {
        {"six switches", "{\"toggles\": " + switches(6) + "}", ""},
        {"seven switches", "{\"toggles\": " + switches(7) + "}", "7 switches, where a machine holds at most 6"},
        {"seven levers", "{\"kind\": \"ToggleSolutions\", \"toggles\": " + switches(7) + "}", "7 switches"},
        {"three counters", "{\"labels\": " + counters(3) + "}", ""},
        {"four counters", "{\"labels\": " + counters(4) + "}", "4 counters, where a machine holds at most 3"},
        {"three hint buttons", "{\"hintButtons\": 3}", ""},
        {"four hint buttons", "{\"hintButtons\": 4}", "\"hintButtons\" is 4, where a machine holds 0 to 3"},
        {"a negative number of hint buttons", "{\"hintButtons\": -1}", "\"hintButtons\" is -1"},
    };
    const auto dir = content / "GameData/Limits/Machines";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "Machine.json";
        gametest::WriteFile(file, c.file);
        engine::LogCapture log;
        kavrin::MachineFormCfg form;
        const bool taken = kavrin::MachineForms::Load(file.string(), form);
        EXPECT_EQ(taken, std::string(c.refused).empty());
        if (!taken) {
            EXPECT_EQ(log.Count(c.refused), 1);
            EXPECT_EQ(log.Count("the file is left out"), 1);
        }
    }
}

}  // namespace
}  // namespace machinetest
