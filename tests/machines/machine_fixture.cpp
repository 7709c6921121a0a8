#include "machine_fixture.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/HintScreen.h"
#include "game/CodeScreen.h"
#include "game/NumberInput.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "machines/MachineScreen.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace fs = std::filesystem;

namespace machinetest {

namespace {

const char* kGlobalTable = R"({"language": "English", "localizations": {
  "yes": "Yes", "no": "No", "ok": "OK", "minute_lost": "You lose one minute.",
  "minutes_lost": "You lose {0} minutes.", "machine_not_found": "No machine {0}.",
  "machine01_help": "Set every switch and counter, then press OK.", "take_card": "Take this card:"
}})";

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void FreshProcess() {
    engine::Engine::Get().Reset();
    engine::AudioMixer::ClearRegistry();
    engine::AudioSystem::ClearHistory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    kavrin::platform::Platform::Reset();
    kavrin::Adventure::AdventureName.clear();
    kavrin::Adventure::Config.reset();
    kavrin::Adventure::Language.clear();
    engine::Application::isFocused = true;
    kavrin::scenes::RegisterAll();
}

// Places the machine host on the game screen as the scene does: under the
// controller, after the game's own result card, below the hint, event and
// victory panels and the dialogs (an event or an alert shows over a machine).
void PlaceMachineHost(engine::Scene& scene) {
    for (auto& root : scene.rootObjects()) {
        auto* adv = root->GetComponentInChildren<kavrin::Adventure>(true);
        if (!adv) continue;
        engine::GameObject* parent = adv->gameObject();
        engine::GameObject* host = kavrin::scenes::BuildMachineScreen(parent);
        if (auto* above = parent->GetComponentInChildren<kavrin::HintScreen>(true)) {
            engine::GameObject* top = above->gameObject();
            while (top->parentObject() && top->parentObject() != parent) top = top->parentObject();
            host->transform()->SetSiblingIndex(top->transform()->GetSiblingIndex());
        }
        return;
    }
}

engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (auto& c : root->children())
        if (auto* g = FindNamed(c.get(), name)) return g;
    return nullptr;
}

}  // namespace

void MachineTest::SetUp() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    fs::path repo = src ? src : fs::current_path();
    fs::path base = fs::temp_directory_path() /
                    ("kavrin-machines-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    content = base / "content";
    data = base / "data";
    fs::create_directories(data);
    Write(content / "GameData/Locale/English/locale.json", kGlobalTable);
    engine::Application::contentPath = content.string();
    engine::Application::persistentDataPath = data.string();
    engine::Resources::SetRoot((repo / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("locale", "English");
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Random::InitState(11);
    FreshProcess();
    input = std::make_unique<engine::VirtualInput>(backend);
}

void MachineTest::TearDown() {
    input.reset();
    engine::SceneManager::sceneLoaded = nullptr;
    FreshProcess();
    fs::remove_all(content.parent_path());
}

kavrin::Adventure* MachineTest::StartGame(const std::string& id, const std::string& adventureJson,
                                          const std::string& localizations) {
    Write(content / "GameData" / id / (id + ".json"), adventureJson);
    Write(content / "GameData" / id / "Locale/English/locale.json",
          R"({"language": "English", "localizations": {)" + localizations + "}}");
    return Launch(id);
}

kavrin::Adventure* MachineTest::StartSample(const std::string& id) {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    fs::path repo = src ? src : fs::current_path();
    engine::Application::contentPath = (repo / "assets/content").string();
    return Launch(id);
}

kavrin::Adventure* MachineTest::Launch(const std::string& id) {
    kavrin::Adventure::AdventureName = id;
    kavrin::Adventure::Language = "English";
    engine::SceneManager::sceneLoaded = [](engine::Scene& s) { if (s.name() == "Adventure") PlaceMachineHost(s); };
    engine::SceneManager::LoadScene("Adventure");
    Step(2);
    adv = kavrin::Adventure::instance();
    if (!adv) {
        ADD_FAILURE() << "no game controller in the scene";
        return nullptr;
    }
    EXPECT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5.0f)) << "start sequence never ended";
    EXPECT_NE(adv->machineScreen(), nullptr) << "the controller did not find the machine host";
    Click(adv->ui.buttonPlay.get());
    EXPECT_TRUE(adv->playing());
    ClearHeard();
    return adv;
}

void MachineTest::OpenMachine(int number) {
    ASSERT_NE(adv, nullptr);
    Click(adv->ui.buttonMachine.get());
    Step();
    kavrin::NumberInput* keypad = adv->ui.numberInput.get();
    ASSERT_TRUE(Shown(keypad->gameObject())) << "the keypad did not open";
    auto key = [keypad](const std::string& name) -> engine::Button* {
        for (auto* b : keypad->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    };
    for (char d : std::to_string(number)) Click(key(std::string("Key") + d));
    Click(key("Ok"));
    Step();
}

void MachineTest::Click(engine::Selectable* s) {
    ASSERT_NE(s, nullptr);
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(input->Click(s)) << "the press did not reach " << s->gameObject()->name;
}

engine::Selectable* MachineTest::Control(const std::string& name) const {
    engine::GameObject* go = FindNamed(machineObject(), name);
    if (!go && host()) go = FindNamed(host()->gameObject(), name);
    auto* s = go ? go->GetComponent<engine::Selectable>() : nullptr;
    if (!s) ADD_FAILURE() << "no control " << name;
    return s;
}
engine::Button* MachineTest::Button(const std::string& name) const { return dynamic_cast<engine::Button*>(Control(name)); }
engine::Toggle* MachineTest::Toggle(const std::string& name) const { return dynamic_cast<engine::Toggle*>(Control(name)); }
engine::GameObject* MachineTest::Object(const std::string& name) const { return FindNamed(machineObject(), name); }
engine::Text* MachineTest::TextOf(const std::string& objectName) const {
    engine::GameObject* go = FindNamed(machineObject(), objectName);
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

kavrin::MachineScreen* MachineTest::host() const { return adv ? adv->machineScreen() : nullptr; }
engine::GameObject* MachineTest::machineObject() const { return host() ? host()->machineObject() : nullptr; }
bool MachineTest::MachineOpen() const { return host() && Shown(host()->gameObject()) && Shown(machineObject()); }
bool MachineTest::SolutionShown() const { return host() && Shown(host()->solutionScreen.get()); }
std::string MachineTest::SolutionText() const { return host() && host()->solutionText ? host()->solutionText->text : ""; }
bool MachineTest::HintShown() const { return host() && Shown(host()->hintScreen.get()); }
std::string MachineTest::HintText() const { return host() && host()->hintText ? host()->hintText->text : ""; }
bool MachineTest::AlertShown() const { return adv && adv->alertDialog() && adv->alertDialog()->isShown(); }
std::string MachineTest::AlertMessage() const { return AlertShown() ? adv->alertDialog()->message() : ""; }
void MachineTest::CloseAlert() {
    ASSERT_TRUE(AlertShown());
    for (auto* b : adv->alertDialog()->GetComponentsInChildren<engine::Button>()) Click(b);
    Step();
}
bool MachineTest::CardShown() const { return adv && adv->codeScreen() && Shown(adv->codeScreen()->gameObject()); }
std::string MachineTest::CardMessage() const {
    if (!CardShown()) return "";
    // An end code shows its text in the card's larger end line.
    for (engine::Text* t : {adv->codeScreen()->endText.get(), adv->codeScreen()->messageText.get()})
        if (t && t->enabled() && !t->text.empty()) return t->text;
    return "";
}
bool MachineTest::HostCardShown() const { return host() && host()->cardScreen() && Shown(host()->cardScreen()->gameObject()); }
std::string MachineTest::HostCardMessage() const {
    return HostCardShown() && host()->cardScreen()->messageText ? host()->cardScreen()->messageText->text : "";
}
void MachineTest::CloseHostCard() {
    ASSERT_TRUE(HostCardShown());
    engine::GameObject* close = FindNamed(host()->cardScreen()->gameObject(), "Close");
    ASSERT_NE(close, nullptr);
    Click(close->GetComponent<engine::Button>());
    Step();
}

int MachineTest::Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& r : engine::AudioSystem::history())
        if (r.clip == clip || (clip == "click" && (r.clip == "click_1" || r.clip == "click_2"))) ++n;
    return n;
}
void MachineTest::ClearHeard() { engine::AudioSystem::ClearHistory(); }

}  // namespace machinetest
