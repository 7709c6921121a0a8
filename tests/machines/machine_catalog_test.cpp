// The description of every machine template (what it needs, what it yields)
// agrees with the templates the build registers and with what they build.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "MachineCatalog.h"
#include "MessageKeys.h"
#include "game/BruvaneDialog.h"
#include "engine/core/Resources.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/Machine.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace machinetest {
namespace {

using kavrin::tools::MachineCatalog;
using kavrin::tools::MachineTemplateInfo;

std::vector<std::string> RegisteredMachineTemplates() {
    kavrin::scenes::RegisterAll();
    std::vector<std::string> out;
    for (const std::string& path : engine::Resources::TemplatePaths())
        // The probe templates of the host's own tests are not the app's.
        if (path.rfind("Machines/", 0) == 0 && path.find("Probe") == std::string::npos) out.push_back(path.substr(9));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MachineCatalog, DescribesExactlyTheRegisteredTemplates) {
    std::vector<std::string> described;
    for (const MachineTemplateInfo& t : MachineCatalog::BuiltIn()) described.push_back(t.name);
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described, RegisteredMachineTemplates());
}

// A story sound's caption is a key the checker asks every table for: each
// one a template's data file names belongs to one of its sounds.
TEST(MachineCatalog, NamesTheCaptionKeysOfTheTemplatesSounds) {
    engine::Resources::SetRoot((gametest::SourceRoot() / "assets/resources").string());
    int captioned = 0;
    for (const MachineTemplateInfo& t : MachineCatalog::BuiltIn())
        for (const auto& [sound, key] : kavrin::scenes::machine_look::CaptionKeys(t.name)) {
            ++captioned;
            EXPECT_NE(std::find(t.needs.sounds.begin(), t.needs.sounds.end(), sound), t.needs.sounds.end()) << t.name << ": " << sound;
            EXPECT_NE(std::find(t.needs.keys.begin(), t.needs.keys.end(), key), t.needs.keys.end()) << t.name << ": " << key;
        }
    EXPECT_GE(captioned, 5) << "the phonograph's cylinders, the maze's dead end, the bells' wrong tune";
}

kavrin::MachineCfg Record(int number, std::string name, std::string solutions, std::string take = "") {
    kavrin::MachineCfg m;
    m.number = number;
    m.name = std::move(name);
    m.solutions = std::move(solutions);
    m.cardsToTake = std::move(take);
    m.objectNumber = 4;
    return m;
}

TEST(MachineCatalog, RevealsWhatASolvedMachineLeadsTo) {
    kavrin::AdventureCfg cfg;
    cfg.ID = "Vosk";
    kavrin::CodeCfg one;
    one.number = 1;
    one.cardsToTake = "50";
    cfg.codes = std::vector<kavrin::CodeCfg>{one};
    MachineCatalog catalog;
    kavrin::MachineFormCfg keypad;
    keypad.kind = kavrin::MachineFormKind::Keypad;
    keypad.hintButtons = 2;
    catalog.Add(MachineCatalog::Describe("Pad", keypad, "Machines/Pad.json"));
    kavrin::MachineFormCfg levers3;
    levers3.kind = kavrin::MachineFormKind::ToggleSolutions;
    levers3.toggles = std::vector<kavrin::MachineFormToggle>{{"1", false, false, -1}, {"2", false, false, 0},
                                                             {"3", false, false, 1}, {"4", false, false, 2}};
    catalog.Add(MachineCatalog::Describe("Levers", levers3, "Machines/Levers.json"));
    kavrin::MachineFormCfg switches;
    catalog.Add(MachineCatalog::Describe("Switches", switches, "Machines/Switches.json"));

    // Three endings picked by levers: every solution text.
    auto levers = Reveals(Record(12, "Levers", "17,18,19"), cfg, catalog);
    EXPECT_EQ(levers.solutionTexts, (std::vector<std::string>{"17", "18", "19"}));
    EXPECT_EQ(levers.objectNumber, 4);
    EXPECT_EQ(levers.hintNumber, 0);
    // No solutions: the result card with the cards to take.
    auto radio = Reveals(Record(14, "Switches", "", "15"), cfg, catalog);
    EXPECT_TRUE(radio.resultCard);
    EXPECT_EQ(radio.cardsToTake, "15");
    // The composed name, a code shown at the end and card-hint buttons.
    auto generator = Reveals(Record(41, "", "X"), cfg, catalog);
    EXPECT_EQ(generator.templateName, "Machine_Vosk_41");
    ASSERT_EQ(generator.codesShown.size(), 1u);
    EXPECT_EQ(generator.codesShown[0]->cardsToTake, "50");
    EXPECT_TRUE(generator.solutionTexts.empty());
    EXPECT_EQ(generator.objectNumber, 0);  // it never reports a success
    EXPECT_EQ(generator.hintNumber, 41);
    // A data-form keypad opens any code; an unknown name has no template.
    auto pad = Reveals(Record(7, "Pad", ""), cfg, catalog);
    EXPECT_TRUE(pad.anyKnownCode);
    EXPECT_EQ(pad.hintNumber, 7);
    EXPECT_EQ(Reveals(Record(8, "Nowhere", ""), cfg, catalog).info, nullptr);
}

TEST(MachineCatalog, DataFormSolutionsComeFromItsSwitches) {
    kavrin::MachineFormCfg form;
    form.kind = kavrin::MachineFormKind::ToggleSolutions;
    form.title = "ui_x_title";
    form.toggles = std::vector<kavrin::MachineFormToggle>{{"1", false, false, -1}, {"2", false, false, 2},
                                                          {"3", false, false, 0}, {"4", false, false, 2}};
    const MachineTemplateInfo info = MachineCatalog::Describe("X", form, "Machines/X.json");
    EXPECT_EQ(info.yields.solutionIndices, (std::vector<int>{0, 2}));
    EXPECT_EQ(info.needs.keys, (std::vector<std::string>{"ui_x_title"}));
    EXPECT_EQ(info.className, "MachineToggleSolutions");
}

// The checker asks for the keys of as many Dial questions as the dialog has.
TEST(MachineCatalog, DialQuestionsMatchTheDialogTemplate) {
    kavrin::scenes::RegisterAll();
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Adventures/Bruvane/BruvaneDialog"));
    ASSERT_NE(go, nullptr);
    auto* dialog = go->GetComponentInChildren<kavrin::BruvaneDialog>(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(static_cast<int>(dialog->answers.size()), kavrin::tools::kDialQuestions);
    engine::Object::Destroy(go);
}

class MachineCatalogOnScreen : public MachineTest {};

// Opens every template on the real game screen and compares its machine
// class and its card-hint buttons with the description.
TEST_F(MachineCatalogOnScreen, HintButtonsAndClassMatchWhatTheTemplateBuilds) {
    const auto& all = MachineCatalog::BuiltIn();
    std::string machines;
    for (size_t i = 0; i < all.size(); ++i)
        machines += std::string(i ? "," : "") + "{\"number\": " + std::to_string(i + 1) + ", \"name\": \"" +
                    all[i].name + "\", \"solutions\": \"A,B,C\"}";
    ASSERT_NE(StartGame("Cat", "{\"ID\": \"Cat\", \"maxTime\": 3600, \"machines\": [" + machines + "]}"), nullptr);
    for (size_t i = 0; i < all.size(); ++i) {
        const MachineTemplateInfo& t = all[i];
        SCOPED_TRACE(t.name);
        OpenMachine(static_cast<int>(i + 1));
        ASSERT_TRUE(MachineOpen());
        if (AlertShown()) CloseAlert();
        auto* m = machine<kavrin::Machine>();
        ASSERT_NE(m, nullptr);
        // The mangled name carries the class name with its length in front,
        // so MachineOstravel_3 does not match MachineOstravel_39.
        const std::string mangled = typeid(*m).name();
        EXPECT_NE(mangled.find(std::to_string(t.className.size()) + t.className), std::string::npos) << mangled;
        int buttons = 0;
        while (Object("CardHint" + std::to_string(buttons))) ++buttons;
        EXPECT_EQ(buttons, t.needs.hintButtons);
        Click("Quit");
        Step();
    }
}

}  // namespace
}  // namespace machinetest
