// Adventure packs on the menu: a pack offered is installed and listed under
// its own heading and plays from its own folder; a refused one says why and
// leaves nothing; an older version asks first; Remove asks, then removes; a
// game in progress of a replaced adventure is set aside.
#include <filesystem>
#include <fstream>

#include "FrontFixture.h"
#include "content/AdventureFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/GameSave.h"
#include "game/PackInstaller.h"
#include "packs/PackStore.h"
#include "packs/PackWriter.h"

using namespace fronttest;

namespace {

namespace fs = std::filesystem;
using kavrin::packs::PackStore;

// Takes null as not shown, so the result of a failed Find can be passed straight in.
bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Adds a data folder to the frontend fixture and drives the pack dialogs by real clicks. A test
// makes a pack with MakePack, offers it, then reads and closes what the menu says with NextAlert
// and CloseAlert, or answers a question with Answer.
class PackMenuTest : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        work = fs::temp_directory_path() / ("kavrin-pack-menu-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "data");
        // Installed packs land in "adventures" below this folder, and the saved game lies directly
        // in it.
        engine::Application::persistentDataPath = (work / "data").string();
        // The check is static: one left by another test would have its say on this test's packs
        // too.
        PackStore::contentCheck = nullptr;
        kavrin::PackInstaller::SetUp();
    }
    void TearDown() override {
        PackStore::contentCheck = nullptr;
        engine::Application::openFileHandler = nullptr;
        engine::Application::persistentDataPath.clear();
        // Scanned after the path is cleared, since the store is static and outlives the test.
        PackStore::Scan();
        FrontTest::TearDown();
        // Goes last, once the base TearDown has run FreshProcess, as the content folder does
        // there.
        fs::remove_all(work);
    }

    // A small adventure of our own, packed: its music comes with it.
    std::string MakePack(const std::string& id, const std::string& version, const std::string& extraName = {}) {
        // Id and version are both in the name, so two versions of one adventure can lie side by
        // side, as in src-Lighthouse-1.1 and src-Lighthouse-1.2.
        const fs::path src = work / ("src-" + id + "-" + version);
        // The 1200 s differ from the 1800 s of the fixture's own adventures, so a test can tell
        // whose configuration it got. The music name must match the sound file packed below.
        WriteText(src / "adv.json", R"({"ID": ")" + id + R"(", "number": 77, "maxTime": 1200, "musicFilename": ")" + id + "_theme\"}");
        // This title carries the version and the manifest's does not: a card reads "The Lighthouse
        // 1.0", while the question before removal says "The Lighthouse".
        WriteText(src / "en.json", R"({"language": "English", "localizations": {"title": "The )" + id + " " + version + "\"}}");
        // A test may pack the same id and version twice; without overwrite_existing the second
        // copy would throw.
        fs::copy_file(fs::path(engine::Resources::Root()) / "Sounds" / "tuto_theme.ogg", src / "theme.ogg",
                      fs::copy_options::overwrite_existing);
        // Each pair is the name inside the pack, then the file on disk it is filled from.
        std::vector<kavrin::packs::PackSource> files = {
            {"content/GameData/" + id + "/" + id + ".json", (src / "adv.json").string()},
            {"content/GameData/" + id + "/Locale/English/locale.json", (src / "en.json").string()},
            {"resources/Sounds/" + id + "_theme.ogg", (src / "theme.ogg").string()},
        };
        // Only the name of the extra entry matters to the tests; its bytes are just the string
        // table again.
        if (!extraName.empty()) files.push_back({extraName, (src / "en.json").string()});
        kavrin::packs::PackManifest m;
        m.id = id;
        m.version = version;
        m.author = "Ana Lind";
        m.titles = {{"English", "The " + id}};
        m.languages = {"English"};
        const std::string out = (work / (id + "-" + version + ".kavrin")).string();
        std::string error;
        EXPECT_TRUE(kavrin::packs::WritePack(m, files, out, error)) << error;
        return out;
    }

    // The dialogs are looked up at each call, because the menu's scene may have been built again
    // since the last one.
    kavrin::AlertDialog* Alert() const { return kavrin::FindInActiveScene<kavrin::AlertDialog>(); }
    kavrin::ChoiceDialog* Choice() const { return kavrin::FindInActiveScene<kavrin::ChoiceDialog>(); }
    bool AlertUp() const { return Alert() && Alert()->isShown(); }
    bool ChoiceUp() const { return Choice() && Choice()->gameObject()->activeInHierarchy(); }
    std::string ChoiceText() const { return Choice() && Choice()->messageText ? Choice()->messageText->text : ""; }

    // Steps until the menu (built again, perhaps) says something; its text.
    std::string NextAlert() {
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After 3 s without an alert the text is empty and the caller's comparison fails too.
        EXPECT_TRUE(backend.RunUntil([this] { return AlertUp(); }, 3));
        return AlertUp() ? Alert()->message() : "";
    }
    // A failed ASSERT here leaves only this helper; the test that called it goes on. The same
    // holds for Answer.
    void CloseAlert() {
        ASSERT_TRUE(AlertUp());
        ASSERT_TRUE(input.Click(engine::GameObject::Find("Ok")));
        backend.Step();
    }
    // Waits for the question itself, so it can follow straight after the click that raises it.
    // Choice1 is yes, Choice2 is no.
    void Answer(bool yes) {
        ASSERT_TRUE(backend.RunUntil([this] { return ChoiceUp(); }, 3));
        ASSERT_TRUE(input.Click(engine::GameObject::Find(yes ? "Choice1" : "Choice2")));
        backend.Step();
    }
    // The pointer leads into the menu's own list, so fetch it again after an installation or a
    // removal. Null when there is no menu or no such adventure.
    const kavrin::Menu::AdventureButton* Entry(const std::string& id) {
        if (!menu()) return nullptr;
        for (const auto& e : menu()->adventures)
            if (e.adventureID == id) return &e;
        return nullptr;
    }
    // For a running menu only. It closes whatever alert comes without reading it, so a refused
    // pack shows up only in the checks that follow.
    void Install(const std::string& id, const std::string& version) {
        kavrin::PackInstaller::Offer(MakePack(id, version));
        NextAlert();
        CloseAlert();
    }

    // Holds the pack sources, the finished packs and the "data" folder.
    fs::path work;
};

// Follows one pack all the way: offered, announced, listed with its own Remove button, then played
// with its own settings and sound.
TEST_F(PackMenuTest, AnOfferedPackIsInstalledListedAndPlaysFromItsOwnFolder) {
    kavrin::PackInstaller::Offer(MakePack("Lighthouse", "1.0"));  // as the command line gives it, before the menu
    StartApp();
    EXPECT_EQ(NextAlert(), "The Lighthouse 1.0, by Ana Lind, is installed: it is under \"Installed adventures\".");
    CloseAlert();
    ASSERT_NE(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_TRUE(Shown(engine::GameObject::Find("InstalledHeading")));
    const auto* entry = Entry("Lighthouse");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->cfg, nullptr);
    EXPECT_EQ(entry->cfg->maxTime, 1200);
    EXPECT_EQ(entry->titleText->text, "The Lighthouse 1.0");
    engine::Transform* remove = entry->button->transform()->Find("Remove");
    ASSERT_TRUE(remove && Shown(remove->gameObject()));
    // Built-in adventures have none.
    EXPECT_EQ(Entry("Tuto")->button->transform()->Find("Remove"), nullptr);
    // Its sounds are its own while it plays, and nobody else's.
    EXPECT_FALSE(engine::Resources::FindFile("Sounds/Lighthouse_theme", {"ogg"}));
    ASSERT_TRUE(input.Click(entry->button->gameObject()));
    ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Adventure"; }, 3));
    backend.Step();
    auto sound = engine::Resources::FindFile("Sounds/Lighthouse_theme", {"ogg"});
    ASSERT_TRUE(sound);
    // The full folder is compared, because finding some file of that name would not show that it
    // came from the installed pack.
    EXPECT_EQ(fs::path(*sound).parent_path(), work / "data" / "adventures" / "Lighthouse" / "resources" / "Sounds");
    ASSERT_NE(kavrin::Adventure::instance(), nullptr);
    ASSERT_NE(kavrin::Adventure::instance()->cfg, nullptr);
    EXPECT_EQ(kavrin::Adventure::instance()->cfg->maxTime, 1200);
}

TEST_F(PackMenuTest, ARefusedPackSaysWhyAndLeavesNothing) {
    StartApp();
    // The font is neither below the adventure's content folder nor its sound, and this one entry
    // gets the whole pack refused.
    kavrin::PackInstaller::Offer(MakePack("Lighthouse", "1.0", "resources/Fonts/DejaVuSans.ttf"));
    const std::string text = NextAlert();
    // Searching back from position 0 can match only at the start, so this asks whether the text
    // begins with the sentence.
    EXPECT_EQ(text.rfind("This adventure pack holds files the app never installs.", 0), 0u) << text;
    EXPECT_NE(text.find("\"resources/Fonts/DejaVuSans.ttf\" is not a file an adventure pack of Lighthouse holds"),
              std::string::npos) << text;
    CloseAlert();
    EXPECT_EQ(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("InstalledHeading"), nullptr);
    // The folder itself may stay, but nothing half unpacked may be left in it.
    EXPECT_TRUE(fs::is_empty(work / "data" / "adventures"));

    // What the content check finds is shown too.
    PackStore::contentCheck = [](const std::string&, const std::string&, const std::string&) {
        return std::vector<std::string>{"Lighthouse.json:1:2: error: code 12 has no text"};
    };
    // The same pack without the font: only the check set above can refuse it now.
    engine::Application::OpenFile(MakePack("Lighthouse", "1.0"));  // dropped on the window
    EXPECT_EQ(NextAlert(), "This adventure has errors the app cannot play past.\n\nLighthouse.json:1:2: error: code 12 has no text");
    CloseAlert();
    EXPECT_EQ(PackStore::Find("Lighthouse"), nullptr);
}

TEST_F(PackMenuTest, AnOlderVersionAsksFirstANewerOneReplacesAndSetsTheGameAside) {
    StartApp();
    Install("Lighthouse", "1.2");
    // Asked for 1.1 in place of 1.2: No keeps 1.2 and says nothing more.
    kavrin::PackInstaller::Offer(MakePack("Lighthouse", "1.1"));
    // The question must be up before its text is read; Answer then finds it already there.
    ASSERT_TRUE(backend.RunUntil([this] { return ChoiceUp(); }, 3));
    EXPECT_EQ(ChoiceText(), "The Lighthouse 1.2 is installed. Put the older version 1.1 in its place?");
    Answer(false);
    // Half a second gives a late alert the time to appear before its absence is checked.
    backend.RunFor(0.5f);
    EXPECT_FALSE(AlertUp());
    EXPECT_EQ(PackStore::Find("Lighthouse")->manifest.version, "1.2");
    for (const auto& e : fs::directory_iterator(work / "data" / "adventures"))
        EXPECT_EQ(e.path().filename(), "Lighthouse") << "nothing of the refused version stays";

    // A game of it in progress: played a little, then the app is gone.
    ASSERT_TRUE(input.Click(Entry("Lighthouse")->button->gameObject()));
    // The scene's name alone is not enough: the lambda below reads through the Adventure instance.
    ASSERT_TRUE(backend.RunUntil([this] { return activeScene() == "Adventure" && kavrin::Adventure::instance(); }, 3));
    auto play = [] { return kavrin::Adventure::instance()->ui.buttonPlay.get(); };
    // The button can be visible before it takes clicks, so both are waited for.
    ASSERT_TRUE(backend.RunUntil([&] { return play() && Shown(play()->gameObject()) && play()->interactable; }, 3));
    backend.RunFor(1.5f);  // the screen fades in
    ASSERT_TRUE(input.Click(play()->gameObject()));
    backend.RunFor(6);
    // The rest of the test rests on this file: without a saved game there would be nothing to set
    // aside.
    ASSERT_TRUE(fs::exists(work / "data" / "game-save.json"));
    Restart();
    // A newer version replaces it without asking; the game is set aside.
    kavrin::PackInstaller::Offer(MakePack("Lighthouse", "2.0"));
    StartApp();
    // The second paragraph is there because of the saved game; the first test, which has none,
    // gets the same message without it.
    EXPECT_EQ(NextAlert(), "The Lighthouse 2.0, by Ana Lind, is installed: it is under \"Installed adventures\".\n\n"
                           "The game of it in progress is set aside.");
    CloseAlert();
    EXPECT_EQ(PackStore::Find("Lighthouse")->manifest.version, "2.0");
    // Setting aside keeps the game under a longer name: game-save.json is gone and
    // game-save.json.set-aside stands in its place.
    EXPECT_FALSE(fs::exists(work / "data" / "game-save.json"));
    EXPECT_TRUE(fs::exists(work / "data" / "game-save.json.set-aside"));
    EXPECT_EQ(Entry("Lighthouse")->titleText->text, "The Lighthouse 2.0");
}

// Two packs are installed so that the test can see the removal of one leave the other, and the
// heading above it, in place.
TEST_F(PackMenuTest, RemoveAsksThenRemoves) {
    StartApp();
    Install("Lighthouse", "1.0");
    Install("Forge", "1.0");
    // Finds the button afresh at each call, since the entries may have been rebuilt between two
    // clicks.
    auto removeOf = [this](const std::string& id) { return Entry(id)->button->transform()->Find("Remove")->gameObject(); };
    ASSERT_TRUE(input.Click(removeOf("Lighthouse")));
    ASSERT_TRUE(backend.RunUntil([this] { return ChoiceUp(); }, 3));
    EXPECT_EQ(ChoiceText(), "Remove The Lighthouse from this device? A game of it in progress is set aside.");
    // First a No, which must change nothing; then the same button is pressed again for the Yes.
    Answer(false);
    EXPECT_NE(PackStore::Find("Lighthouse"), nullptr);
    ASSERT_TRUE(input.Click(removeOf("Lighthouse")));
    Answer(true);
    EXPECT_EQ(NextAlert(), "The Lighthouse is removed.");
    CloseAlert();
    EXPECT_EQ(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_EQ(Entry("Lighthouse"), nullptr);
    EXPECT_NE(Entry("Forge"), nullptr);
    EXPECT_FALSE(fs::exists(work / "data" / "adventures" / "Lighthouse"));
    // Forge is still installed, so the heading must outlive the removal of Lighthouse.
    EXPECT_TRUE(Shown(engine::GameObject::Find("InstalledHeading")));
}

}  // namespace
