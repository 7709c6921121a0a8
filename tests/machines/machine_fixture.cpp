/*
 * Runs real games for the machine tests, with the machine host placed on the game screen.
 * StartGame writes an adventure into the test content and StartSample points the engine at the
 * shipped one; both end in Launch, which hooks the scene loading, opens the game and checks that
 * the controller found the host. The helpers after that reach everything through adv, first the
 * host and then its current machine object, so a game has to be started before they are of use.
 * Without one, the Shown queries answer false and the text queries an empty string.
 */
#include "machine_fixture.h"

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/HintScreen.h"
#include "machines/MachineScreen.h"
#include "scenes/machines/MachinePanels.h"

namespace machinetest {

namespace {

// SetUp writes this table outside the adventures' own folders, into the test content. StartSample
// switches to another content path and so does not read it.
const char* kGlobalTable = R"({"language": "English", "localizations": {
  "yes": "Yes", "no": "No", "ok": "OK", "minute_lost": "You lose one minute.",
  "minutes_lost": "You lose {0} minutes.", "machine_not_found": "No machine {0}.",
  "machine01_help": "Set every switch and counter, then press OK.", "take_card": "Take this card:"
}})";

// Places the machine host on the game screen as the scene does: under the
// controller, after the game's own result card, below the hint, event and
// victory panels and the dialogs (an event or an alert shows over a machine).
void PlaceMachineHost(engine::Scene& scene) {
    // The first root that holds an adventure gets the host, and the search ends there.
    for (auto& root : scene.rootObjects()) {
        auto* adv = root->GetComponentInChildren<kavrin::Adventure>(true);
        if (!adv) continue;
        engine::GameObject* parent = adv->gameObject();
        engine::GameObject* host = kavrin::scenes::BuildMachineScreen(parent);
        if (auto* above = parent->GetComponentInChildren<kavrin::HintScreen>(true)) {
            // Sibling indexes only compare children of the same parent, so this climbs from the
            // hint screen to the ancestor directly under the controller. If the hint screen is
            // itself such a child, the loop does not run.
            engine::GameObject* top = above->gameObject();
            while (top->parentObject() && top->parentObject() != parent) top = top->parentObject();
            // Taking over this index puts the host just before the hint panel, and later siblings
            // are drawn on top. Without a hint screen the host stays where BuildMachineScreen put
            // it.
            host->transform()->SetSiblingIndex(top->transform()->GetSiblingIndex());
        }
        return;
    }
}

// Searches depth first and returns the first match, so a second object of the same name is not
// reached. Hidden objects are found too. A null root gives null, which lets callers pass
// machineObject() unchecked.
engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (auto& c : root->children())
        if (auto* g = FindNamed(c.get(), name)) return g;
    return nullptr;
}

}  // namespace

void MachineTest::SetUp() {
    GameTest::SetUp();
    gametest::WriteFile(content / "GameData/Locale/English/locale.json", kGlobalTable);
}

// The localizations are key and text pairs without outer braces; an empty string still makes a
// valid, empty table.
kavrin::Adventure* MachineTest::StartGame(const std::string& id, const std::string& adventureJson,
                                          const std::string& localizations) {
    gametest::WriteFile(content / "GameData" / id / (id + ".json"), adventureJson);
    gametest::WriteFile(content / "GameData" / id / "Locale/English/locale.json",
                        R"({"language": "English", "localizations": {)" + localizations + "}}");
    return Launch(id);
}

// For a test that starts its own adventure with the shipped machine files; call it before
// StartGame, which registers them. A missing source folder makes the directory iterator throw, so
// the test fails instead of running without machines.
void MachineTest::CopySampleMachines(const std::string& id) {
    const auto from = gametest::SourceRoot() / "assets/content/GameData" / id / "Machines";
    const auto to = content / "GameData" / id / "Machines";
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

kavrin::Adventure* MachineTest::StartSample(const std::string& id) {
    engine::Application::contentPath = (gametest::SourceRoot() / "assets/content").string();
    return Launch(id);
}

// The hook must be set before OpenGame, which loads the scene. Sounds are cleared last, so Heard
// does not count those of the start.
kavrin::Adventure* MachineTest::Launch(const std::string& id) {
    // The lambda captures nothing, so it may outlive the test that set it.
    engine::SceneManager::sceneLoaded = [](engine::Scene& s) { if (s.name() == "Adventure") PlaceMachineHost(s); };
    if (!OpenGame(id, true)) return nullptr;
    // ASSERT cannot be used in a function that returns a value, so a missing host is recorded and
    // the adventure is still returned.
    EXPECT_NE(dynamic_cast<kavrin::MachineScreen*>(adv->machineHost()), nullptr) << "the controller did not find the machine host";
    ClearHeard();
    return adv;
}

// A failed ASSERT leaves only this helper, so tests check MachineOpen before they go on.
void MachineTest::OpenMachine(int number) {
    ASSERT_NE(adv, nullptr);
    Type(adv->ui.buttonMachine.get(), std::to_string(number));
}

// The machine is searched before the rest of the host, so its own control wins over one of the
// same name around it. A missing control is a test failure as well as a null result.
engine::Selectable* MachineTest::Control(const std::string& name) const {
    engine::GameObject* go = FindNamed(machineObject(), name);
    if (!go && host()) go = FindNamed(host()->gameObject(), name);
    auto* s = go ? go->GetComponent<engine::Selectable>() : nullptr;
    if (!s) ADD_FAILURE() << "no control " << name;
    return s;
}
// A control of another type gives null without a recorded failure, as only Control reports and it
// did find something.
engine::Button* MachineTest::Button(const std::string& name) const { return dynamic_cast<engine::Button*>(Control(name)); }
engine::Toggle* MachineTest::Toggle(const std::string& name) const { return dynamic_cast<engine::Toggle*>(Control(name)); }
// Unlike Control this stays quiet when nothing is found, so tests can use it to check that an
// object is absent.
engine::GameObject* MachineTest::Object(const std::string& name) const { return FindNamed(machineObject(), name); }
engine::Text* MachineTest::TextOf(const std::string& objectName) const {
    engine::GameObject* go = FindNamed(machineObject(), objectName);
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Looked up on each call, so no pointer is kept from one game to the next.
kavrin::MachineScreen* MachineTest::host() const { return adv ? dynamic_cast<kavrin::MachineScreen*>(adv->machineHost()) : nullptr; }
engine::GameObject* MachineTest::machineObject() const { return host() ? host()->machineObject() : nullptr; }
// The host can be on the screen without a machine, so both have to be shown.
bool MachineTest::MachineOpen() const { return host() && Shown(host()->gameObject()) && Shown(machineObject()); }
bool MachineTest::SolutionShown() const { return host() && Shown(host()->solutionScreen.get()); }
std::string MachineTest::SolutionText() const { return host() && host()->solutionText ? host()->solutionText->text : ""; }
bool MachineTest::HintShown() const { return host() && Shown(host()->hintScreen.get()); }
std::string MachineTest::HintText() const { return host() && host()->hintText ? host()->hintText->text : ""; }
bool MachineTest::CardShown() const { return adv && adv->codeScreen() && Shown(adv->codeScreen()->gameObject()); }
std::string MachineTest::CardMessage() const {
    if (!CardShown()) return "";
    // An end code shows its text in the card's larger end line.
    for (engine::Text* t : {adv->codeScreen()->endText.get(), adv->codeScreen()->messageText.get()})
        if (t && t->enabled() && !t->text.empty()) return t->text;
    return "";
}
// This is the host's own card screen, apart from the game's result card that CardShown looks at.
bool MachineTest::HostCardShown() const { return host() && host()->cardScreen() && Shown(host()->cardScreen()->gameObject()); }
std::string MachineTest::HostCardMessage() const {
    return HostCardShown() && host()->cardScreen()->messageText ? host()->cardScreen()->messageText->text : "";
}
void MachineTest::CloseHostCard() {
    ASSERT_TRUE(HostCardShown());
    // Searched under the card itself, because Control starts at the machine and could press
    // another object named Close.
    engine::GameObject* close = FindNamed(host()->cardScreen()->gameObject(), "Close");
    ASSERT_NE(close, nullptr);
    Click(close->GetComponent<engine::Button>());
    Step();
}

// "click" also counts its two variants: a history of click_1, click_2 and click gives 3. Other
// names must match exactly.
int MachineTest::Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& r : engine::AudioSystem::history())
        if (r.clip == clip || (clip == "click" && (r.clip == "click_1" || r.clip == "click_2"))) ++n;
    return n;
}

}  // namespace machinetest
