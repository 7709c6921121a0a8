/*
 * Runs the real game screen for tests, from an empty temporary folder to presses on its controls.
 * SetUp prepares folders, preferences and a fresh process, then OpenGame loads the scene and keeps
 * its controller in adv, which Key, Type and the alert and choice readers go through. Presses end
 * in Click, which waits for the control to be reachable. Until OpenGame has run adv is null, and
 * the readers then answer false or empty.
 */
#include "support/GameFixture.h"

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
#include "game/Adventure.h"
#include "game/GameSave.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/NumberInput.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace fs = std::filesystem;

namespace gametest {

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // file can be read at once.
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void GameTest::SetUp() {
    // Tag, process id and test name together keep tests that run at the same time out of each
    // other's folders.
    fs::path base = fs::temp_directory_path() /
                    ("kavrin-" + tag_ + "-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    content = base / "content";
    data = base / "data";
    fs::create_directories(data);
    engine::Application::contentPath = content.string();
    engine::Application::persistentDataPath = data.string();
    engine::Resources::SetRoot((SourceRoot() / "assets/resources").string());
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("locale", "English");
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    // Without a seed the generator is left as it stands, so a test that depends on chance must
    // pass one.
    if (seed_) engine::Random::InitState(*seed_);
    FreshProcess();
    input = std::make_unique<engine::VirtualInput>(backend);
}

void GameTest::TearDown() {
    input.reset();
    // The callback is static and would outlive the test, together with whatever its handler
    // captured.
    engine::SceneManager::sceneLoaded = nullptr;
    FreshProcess();
    // The parent of content is the test's base folder, so this removes data as well.
    fs::remove_all(content.parent_path());
}

kavrin::Adventure* GameTest::OpenGame(const std::string& id, bool play) {
    // Both statics are cleared by the FreshProcess in SetUp, so they have to be set here, for each
    // game opened.
    kavrin::Adventure::AdventureName = id;
    kavrin::Adventure::Language = "English";
    engine::SceneManager::LoadScene("Adventure");
    Step(2);
    adv = kavrin::Adventure::instance();
    if (!adv) {
        // A failure recorded this way does not stop the test: the caller gets null and carries on.
        ADD_FAILURE() << "no game controller in the scene";
        return nullptr;
    }
    EXPECT_TRUE(RunUntil([this] { return adv->startSequence().IsDone(); }, 5.0f)) << "start sequence never ended";
    if (play) {
        Click(adv->ui.buttonPlay.get());
        EXPECT_TRUE(adv->playing());
    }
    return adv;
}

namespace {
// Whether a press at the control's centre reaches it now.
bool Reachable(engine::Selectable* s) {
    // Layout is brought up to date first, because the centre is measured from it.
    engine::Canvas::ForceUpdateCanvases();
    if (!s->gameObject()->activeInHierarchy()) return false;
    // The topmost object is often a child, such as a button's label, so its ancestors are searched
    // for the control; an object outside the control means it is covered.
    engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(s->gameObject()));
    for (engine::GameObject* g = top; g; g = g->parentObject())
        if (g == s->gameObject()) return true;
    return false;
}
}  // namespace

// Waits at most 40 frames of 1/60 s, about 0.67 s, and not at all for an inactive control. A
// failed ASSERT leaves only this function, not the test that called it.
void GameTest::Click(engine::Selectable* s) {
    ASSERT_NE(s, nullptr);
    // A panel that has just opened by itself lets presses through for its
    // first moments: a press on it comes after them, as a player's does.
    for (int i = 0; i < 40 && !Reachable(s) && s->gameObject()->activeInHierarchy(); ++i) backend.Step(1.0f / 60.0f);
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(input->Click(s)) << "the press did not reach " << s->gameObject()->name;
}

engine::Button* GameTest::Key(const std::string& name) {
    kavrin::NumberInput* keypad = adv ? adv->ui.numberInput.get() : nullptr;
    if (keypad)
        for (auto* b : keypad->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
    ADD_FAILURE() << "no key " << name;
    return nullptr;
}

void GameTest::Type(engine::Button* modeButton, const std::string& digits) {
    ASSERT_NE(adv, nullptr);
    Click(modeButton);
    Step();
    ASSERT_TRUE(Shown(adv->ui.numberInput.get())) << "the keypad did not open";
    // Each character picks a key by name, so '7' presses "Key7"; an unknown one gives a null key,
    // which Click reports.
    for (char d : digits) Click(Key(std::string("Key") + d));
    Click(Key("Ok"));
    Step();
}

bool GameTest::AlertShown() const { return adv && adv->alertDialog() && adv->alertDialog()->isShown(); }
std::string GameTest::AlertMessage() const { return AlertShown() ? adv->alertDialog()->message() : ""; }
void GameTest::CloseAlert() {
    ASSERT_TRUE(AlertShown());
    for (auto* b : adv->alertDialog()->GetComponentsInChildren<engine::Button>()) Click(b);
    Step();
}
bool GameTest::ChoiceShown() const { return adv && adv->choiceDialog() && Shown(adv->choiceDialog()->gameObject()); }
// Unlike AlertMessage, this gives the text even while the dialog is hidden.
std::string GameTest::ChoiceMessage() const {
    auto* d = adv ? adv->choiceDialog() : nullptr;
    return d && d->messageText ? d->messageText->text : std::string();
}

int GameTest::Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& r : engine::AudioSystem::history())
        if (r.clip == clip) ++n;
    return n;
}
void GameTest::ClearHeard() { engine::AudioSystem::ClearHistory(); }

bool GameTest::Shown(const engine::Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    // A component that is not a Behaviour has no enabled flag, so its object being active decides
    // alone.
    auto* b = dynamic_cast<const engine::Behaviour*>(c);
    return !b || b->enabled();
}
bool GameTest::Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

std::string GameTest::Label(engine::Button* b) {
    auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : std::string();
}

}  // namespace gametest
