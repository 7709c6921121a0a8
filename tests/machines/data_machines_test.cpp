// Machines an adventure writes as content: registered at the start of its
// game with the title, switches, counters, picture and card-hint buttons of
// their file; a broken file or a built-in name is left out; the next
// adventure does not see them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "content/AdventureCfg.h"
#include "content/MachineForm.h"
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

// Machines 30 and 40 get their form from a file, 50 carries the name of a built-in machine and 60
// names a file with an unknown kind. The two hint entries for 30 are its two levels, the first one
// marked as having more to follow.
const char* kForge = R"({"ID": "Forge", "maxTime": 1800, "totalTime": 1800,
  "hints": [{"number": 30, "hasMoreHint": true}, {"number": 30}],
  "answers": [{"hintNumber": 30}],
  "machines": [{"number": 30, "name": "Bellows", "solutions": "31"},
               {"number": 40, "name": "Furnace", "solutions": "A,B"},
               {"number": 50, "name": "Machine_Vosk_41"}, {"number": 60, "name": "Cracked"}]})";

// Only the inside of the localizations object: StartGame puts the braces around it.
const char* kForgeTexts = R"("ui_bellows": "The bellows", "ui_bellows_text": "Pump to the right pressure.",
  "ui_furnace": "The furnace", "hint_30_first": "Look at the gauge.", "hint_30": "Two pumps.",
  "answer_hint_30": "Switch 2 on, pressure 4.")";

const char* kBellows = R"({"kind": "Standard", "title": "ui_bellows", "text": "ui_bellows_text",
  "picture": "plate.png", "hintButtons": 3,
  "toggles": [{"caption": "1", "colour": "red", "mark": "\u25cf"}, {"caption": "2", "requiredValue": true, "colour": "mauve"}],
  "labels": [{"requiredValue": "4", "resetValue": "0", "increment": 2}]})";

// Lever 2 starts on, as the file says; lever 3 stands for the second ending.
const char* kFurnace = R"({"kind": "ToggleSolutions", "title": "ui_furnace", "throwError": false,
  "toggles": [{"solutionIndex": -1}, {"solutionIndex": -1, "startValue": true}, {"solutionIndex": 1, "colour": "yellow"}]})";

class DataMachines : public MachineTest {
protected:
    // The machine files have to be on disk before StartGame, because the forms are registered
    // while the game starts.
    void SetUp() override {
        MachineTest::SetUp();
        const auto dir = content / "GameData/Forge/Machines";
        gametest::WriteFile(dir / "Bellows.json", kBellows);
        gametest::WriteFile(dir / "Furnace.json", kFurnace);
        // A valid kind under a built-in name, so that the name alone is the reason for leaving it
        // out.
        gametest::WriteFile(dir / "Machine_Vosk_41.json", R"({"kind": "Keypad"})");
        gametest::WriteFile(dir / "Cracked.json", R"({"kind": "Sometimes"})");
        // 8 by 8 pixels of four bytes each, 256 bytes in all, encoded as a real PNG so that the
        // picture can be decoded into a sprite.
        std::vector<uint8_t> rgba(8 * 8 * 4, 200);
        const std::vector<uint8_t> png = engine::BuiltinImageCodec().EncodePNG(8, 8, rgba);
        gametest::WriteFile(dir / "plate.png", std::string(png.begin(), png.end()));
        StartGame("Forge", kForge, kForgeTexts);
    }
};

// Follows one machine from its texts and picture through a wrong try to the solution, so each
// value checked here comes from kBellows, kForge or kForgeTexts.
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
    // Nothing has been set yet: switch 2 is off and the counter is not at 4, which makes this
    // first try wrong.
    EXPECT_EQ(adv->machineErrorCount(), 1);
    CloseAlert();
    Click("Switch2");
    Click("Step0");
    Click("Step0");
    EXPECT_EQ(TextOf("Counter0")->text, "4");
    Click("Ok");
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "31");
    // The success is also kept in the adventure's own record of the machine, not just shown on the
    // screen.
    EXPECT_TRUE(adv->cfg->GetMachine(30)->Succeeded());
}

// The three buttons ask for the texts hint_30_first, hint_30 and answer_hint_30 in that order. The
// count of requested hints rises to 1 with the first and must still be 1 after the other two.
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

// A lever's solutionIndex points into the solutions "A,B" counted from 0, and -1 means no ending.
// Lever names count from 1, so Lever3 is the third toggle, whose index 1 gives "B". Lever 2 is on
// from the start but has -1, so it picks nothing.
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

// A switch of a coloured wire shows the wire's end as its card draws it (a
// disc of the card's own shade, its mark on it) and still switches when
// pressed; a colour the app does not know leaves the switch plain.
TEST_F(DataMachines, ASwitchOfAColouredWireShowsItsColourAndMark) {
    engine::LogCapture log;
    OpenMachine(30);
    ASSERT_TRUE(MachineOpen());
    engine::GameObject* wire = Object("Switch1") ? Object("Switch1")->transform()->Find("Label/Wire")->gameObject() : nullptr;
    ASSERT_NE(wire, nullptr);
    EXPECT_TRUE(Shown(wire));
    const engine::Color c = wire->GetComponent<engine::Image>()->color;
    const kavrin::MachineFormColour* red = kavrin::FindMachineFormColour("red");
    ASSERT_NE(red, nullptr);
    EXPECT_NEAR(c.r * 255, red->r, 0.5);
    EXPECT_NEAR(c.g * 255, red->g, 0.5);
    EXPECT_NEAR(c.b * 255, red->b, 0.5);
    EXPECT_EQ(TextOf("Mark")->text, "\u25cf");
    EXPECT_GT(TextOf("Mark")->color.r, 0.9f) << "light on a dark colour";
    EXPECT_FALSE(wire->GetComponent<engine::Image>()->raycastTarget);
    Click("Switch1");
    EXPECT_TRUE(Toggle("Switch1")->isOn()) << "the wire's end never takes the switch's press";

    EXPECT_EQ(Object("Switch2")->transform()->Find("Label/Wire"), nullptr);
    EXPECT_EQ(log.Count("no colour \"mauve\""), 1);
    Click("Quit");
    Step();

    OpenMachine(40);
    ASSERT_TRUE(MachineOpen());
    ASSERT_NE(Object("Lever3")->transform()->Find("Label/Wire"), nullptr) << "levers carry a colour too";
    EXPECT_EQ(Object("Lever3")->transform()->Find("Label/Wire/Mark"), nullptr) << "no mark written, none drawn";
    EXPECT_EQ(Object("Lever1")->transform()->Find("Label/Wire"), nullptr);
}

// The machine's shades are the card pictures' own, so the red a card shows is
// the red on screen.
TEST(MachineFormColours, AreTheCardPicturesPalette) {
    std::ifstream in(gametest::SourceRoot() / "scripts/gen-cards.py");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = text.find("\nCOLOURS = {");
    ASSERT_NE(start, std::string::npos);
    const std::string block = text.substr(start, text.find('}', start) - start);
    const std::regex entry(R"re("(\w+)": \((\d+), (\d+), (\d+)\))re");
    size_t seen = 0;
    for (std::sregex_iterator it(block.begin(), block.end(), entry), end; it != end; ++it, ++seen) {
        const std::smatch& m = *it;
        SCOPED_TRACE(m[1].str());
        const kavrin::MachineFormColour* c = kavrin::FindMachineFormColour(m[1].str());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::vector<int>({c->r, c->g, c->b}), std::vector<int>({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])}));
    }
    EXPECT_EQ(seen, kavrin::MachineFormColours().size()) << "a colour only the machine knows";
}

TEST_F(DataMachines, ABuiltInNameOrABrokenFileIsLeftOutAndTheNextGameForgetsThem) {
    // Of the four files written in SetUp only two are taken.
    const auto& registered = kavrin::MachineForms::Registered();
    EXPECT_EQ(registered, (std::vector<std::string>{"Bellows", "Furnace"}));
    // The built-in machine keeps its own screen.
    OpenMachine(50);
    ASSERT_TRUE(MachineOpen());
    EXPECT_NE(Object("CardHint1"), nullptr) << "the generator of the app, not a keypad";
    Click("Quit");
    Step();
    // The adventure lists machine 60, but its file was refused, so there is no form to open.
    OpenMachine(60);
    EXPECT_FALSE(MachineOpen());

    // Another adventure's game: the forge's machines are gone.
    kavrin::MachineForms::Register((content / "GameData/Other/").string());
    // No machine file was written for the other adventure. Registering it must therefore empty the
    // list, not add to it.
    EXPECT_TRUE(kavrin::MachineForms::Registered().empty());
    EXPECT_FALSE(engine::Resources::HasTemplate("Machines/Bellows"));
    // Forgetting the forms of an adventure must leave the built-in templates in place.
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
