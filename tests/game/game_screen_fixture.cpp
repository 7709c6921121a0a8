#include "game_screen_fixture.h"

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
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/NumberInput.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace fs = std::filesystem;

namespace screentest {

// One code of every kind, a Dial with and without its second version,
// cards with every discard picture, a story sound with music.
const char* const kAdventureJson = R"({
  "ID": "Bruv", "number": 8, "useCode": true, "hiddenObjectMode": "UserDefined",
  "musicFilename": "bruvane_theme",
  "maxTime": 3600, "totalTime": 3000, "penaltyTime": 2, "wrongCodePenaltyTime": 3,
  "codes": [
    {"number": 1000, "type": "Error"},
    {"number": 12, "type": "Code", "cardsToTake": "21,22"},
    {"number": 13, "type": "Code", "cardsToTake": "5"},
    {"number": 1111, "type": "Code", "extraNumber": 1},
    {"number": 3333, "type": "Flag"},
    {"number": 4444, "type": "NFlag"},
    {"number": 5500, "type": "Reset", "extraNumber": 45},
    {"number": 6600, "type": "extra", "extraNumber": 5},
    {"number": 2468, "type": "Dial"},
    {"number": 2468, "type": "Code", "cardsToDiscard": "12,B35,R7,J3,V9"},
    {"number": 2469, "type": "Dial"},
    {"number": 8800, "type": "Penal", "extraNumber": 2},
    {"number": 8810, "type": 8, "extraNumber": -1},
    {"number": 9900, "type": "Early"},
    {"number": 2222, "type": "Sound"},
    {"number": 1300, "type": "Code", "soundName": "bruvane_door", "musicName": "bruvane_chase"},
    {"number": 1105, "type": "Event", "eventNumber": 5},
    {"number": 7567, "type": "Code"}, {"number": 75671, "type": "Code"}, {"number": 75672, "type": "Code"},
    {"number": 8471, "type": "Code"}, {"number": 5049, "type": "Code"}, {"number": 50491, "type": "Code"},
    {"number": 9, "type": "End", "extraNumber": 2},
    {"number": 7777, "type": "End", "extraNumber": 4}
  ],
  "hints": [{"number": 7}, {"number": 21}],
  "machines": [{"number": 14}],
  "events": [{"number": 9, "type": "End", "extraNumber": 3, "message": "event_9"}]
})";

namespace {

const char* kGlobalTable = R"({"language": "English", "localizations": {
  "yes": "Yes", "no": "No", "quit_game": "Leave the game?", "ok": "OK",
  "minute_lost": "You lose one minute.", "minutes_lost": "You lose {0} minutes.",
  "countdown_reached_zero": "Time is up!", "need_4_digits": "Type four digits.",
  "number_empty": "Type a number.", "hint_not_found": "No hint for card {0}.",
  "machine_not_found": "No machine {0}.", "special_machine": "That machine is special.",
  "dont_touch": "Do not touch.", "code_wrong": "Wrong code.", "score": "Score",
  "replay_sound": "Play it again?", "take_card": "Take this card", "take_cards": "Take these cards",
  "hint_number": "Hint for card {0}", "hidden_object": "Something is hidden!",
  "nothing_to_report": "Nothing to report."
}})";

const char* kAdventureTable = R"({"language": "English", "localizations": {
  "title": "Bruv", "code_1000": "Nothing happens.", "code_12": "The door opens.", "code_13": "A key.",
  "code_1111": "A lamp lights up.", "code_3333": "The flag code.", "code_4444": "The other flag code.",
  "code_5500": "The clock restarts.", "code_6600": "Five more minutes.", "code_2468_dial": "Answer the guard.",
  "code_2468": "The guard lets you pass.", "code_2469_dial": "A lonely dial.", "code_8800": "A trap!",
  "code_8810": "Another trap!", "code_9900_early": "Too early.", "code_2222": "bruvane_radio",
  "code_1300": "Footsteps.", "code_1105": "An event.", "code_7567": "Plain.", "code_75671": "Russian.",
  "code_75672": "Overtime.", "code_8471": "Today!", "code_5049": "Plain 5049.", "code_50491": "Dutch 5049.",
  "code_9": "Too late.", "code_7777": "You made it!", "code_error": "Not yet!", "code_403_early": "Too soon.", "code_707_early": "Wait for it.",
  "code_202": "Two-oh-two.", "code_303": "Three-oh-three.", "code_403": "Four-oh-three.", "code_604": "Six-oh-four.",
  "hint_7": "Look at the seven.", "hint_21": "Look at the clock.", "event_9": "The last train.",
  "bruvane_dialog_1_question": "Who guards the gate?", "bruvane_dialog_1_left": "The owl", "bruvane_dialog_1_right": "The fox",
  "bruvane_dialog_2_question": "When?", "bruvane_dialog_2_left": "At dawn", "bruvane_dialog_2_right": "At dusk",
  "bruvane_dialog_3_question": "How many?", "bruvane_dialog_3_left": "Two", "bruvane_dialog_3_right": "Three"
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

}  // namespace

void ScreenTest::SetUp() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    fs::path repo = src ? src : fs::current_path();
    fs::path base = fs::temp_directory_path() /
                    ("kavrin-screen-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    content = base / "content";
    data = base / "data";
    fs::create_directories(data);
    Write(content / "GameData/Locale/English/locale.json", kGlobalTable);
    Write(content / "GameData/Bruv/Locale/English/locale.json", kAdventureTable);
    engine::Application::contentPath = content.string();
    engine::Application::persistentDataPath = data.string();
    engine::Resources::SetRoot((repo / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("locale", "English");
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Random::InitState(7);
    FreshProcess();
    input = std::make_unique<engine::VirtualInput>(backend);
}

void ScreenTest::TearDown() {
    input.reset();
    FreshProcess();
    fs::remove_all(content.parent_path());
}

kavrin::Adventure* ScreenTest::StartGame(bool play) {
    Write(content / "GameData/Bruv/Bruv.json", adventureJson);
    kavrin::Adventure::AdventureName = "Bruv";
    kavrin::Adventure::Language = "English";
    engine::SceneManager::LoadScene("Adventure");
    Step(2);
    adv = kavrin::Adventure::instance();
    if (!adv) {
        ADD_FAILURE() << "no game controller in the scene";
        return nullptr;
    }
    EXPECT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5.0f)) << "start sequence never ended";
    if (play) {
        Click(adv->ui.buttonPlay.get());
        EXPECT_TRUE(adv->playing());
    }
    ClearHeard();
    return adv;
}

void ScreenTest::Click(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(input->Click(b)) << "the press did not reach " << b->gameObject()->name;
}

engine::Button* ScreenTest::Key(const std::string& name) {
    for (auto* b : keypad()->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name == name) return b;
    ADD_FAILURE() << "no key " << name;
    return nullptr;
}

void ScreenTest::Type(engine::Button* modeButton, const std::string& digits) {
    Click(modeButton);
    Step();
    ASSERT_TRUE(Shown(keypad())) << "the keypad did not open";
    for (char d : digits) Click(Key(std::string("Key") + d));
    Click(Key("Ok"));
    Step();
}

void ScreenTest::TypeCode(const std::string& digits) { Type(adv->ui.buttonCode.get(), digits); }

void ScreenTest::Answer(int choice) {
    ASSERT_TRUE(ChoiceShown());
    auto* d = adv->choiceDialog();
    engine::Button* b = nullptr;
    for (auto* btn : d->GetComponentsInChildren<engine::Button>())
        if (btn->gameObject()->name == (choice == 0 ? "Choice1" : "Choice2")) b = btn;
    Click(b);
    Step(2);
}

void ScreenTest::CloseAlert() {
    ASSERT_TRUE(AlertShown());
    for (auto* b : adv->alertDialog()->GetComponentsInChildren<engine::Button>()) Click(b);
    Step();
}

bool ScreenTest::AlertShown() const { return adv && adv->alertDialog() && adv->alertDialog()->isShown(); }
std::string ScreenTest::AlertMessage() const { return AlertShown() ? adv->alertDialog()->message() : ""; }
bool ScreenTest::ChoiceShown() const { return adv && adv->choiceDialog() && Shown(adv->choiceDialog()->gameObject()); }
std::string ScreenTest::ChoiceMessage() const {
    auto* d = adv ? adv->choiceDialog() : nullptr;
    return d && d->messageText ? d->messageText->text : std::string();
}
kavrin::CodeScreen* ScreenTest::card() const { return adv ? adv->codeScreen() : nullptr; }
kavrin::NumberInput* ScreenTest::keypad() const { return adv ? adv->ui.numberInput.get() : nullptr; }
std::string ScreenTest::TimerText() const { return adv && adv->ui.timerText ? adv->ui.timerText->text : ""; }

int ScreenTest::Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& r : engine::AudioSystem::history())
        if (r.clip == clip) ++n;
    return n;
}
void ScreenTest::ClearHeard() { engine::AudioSystem::ClearHistory(); }

bool ScreenTest::Shown(const engine::Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    auto* b = dynamic_cast<const engine::Behaviour*>(c);
    return !b || b->enabled();
}
bool ScreenTest::Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

std::string ScreenTest::Label(engine::Button* b) {
    auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : std::string();
}

}  // namespace screentest
