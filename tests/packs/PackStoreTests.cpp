// Installing, replacing and removing adventures in the data folder.
#include <fstream>

#include "PackFixture.h"
#include "content/AdventureFolders.h"
#include "content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "packs/PackStore.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;
using kavrin::AdventureFolders;
using kavrin::packs::PackFault;
using kavrin::packs::PackStore;

class Store : public StoreTest {
protected:
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    void Install(const std::string& id, const std::string& version) {
        auto staged = PackStore::Stage(WritePack(id + ".kavrin", GoodPack(id, version)));
        ASSERT_TRUE(staged.ok()) << staged.findings.front();
        std::string error;
        ASSERT_TRUE(PackStore::Commit(staged, error)) << error;
    }
};

TEST_F(Store, AnInstalledAdventureReadsFromItsOwnFolder) {
    Install("Lighthouse", "1.0");
    ASSERT_EQ(PackStore::Installed().size(), 1u);
    const fs::path folder = data / "adventures" / "Lighthouse";
    // The whole tree is compared, so a stray file left by unpacking fails the test as surely as a
    // missing one.
    EXPECT_EQ(FilesUnder(folder), (std::vector<std::string>{
                                      "content/", "content/GameData/", "content/GameData/Lighthouse/",
                                      "content/GameData/Lighthouse/Lighthouse.json", "content/GameData/Lighthouse/Locale/",
                                      "content/GameData/Lighthouse/Locale/English/",
                                      "content/GameData/Lighthouse/Locale/English/locale.json", "manifest.json",
                                      "resources/", "resources/Sounds/", "resources/Sounds/Lighthouse_theme.ogg"}));
    // Folder ends in a slash and ResourcesRoot does not, so callers may append a file name
    // directly only to the first.
    EXPECT_EQ(AdventureFolders::Folder("Lighthouse"), (folder / "content").string() + "/GameData/Lighthouse/");
    EXPECT_EQ(AdventureFolders::ResourcesRoot("Lighthouse"), (folder / "resources").string());
    EXPECT_EQ(AdventureFolders::Folder("Tuto"), content.string() + "/GameData/Tuto/");
    // The content loader reads inside the installed folder, and only there.
    auto text = kavrin::ReadContentFile(AdventureFolders::Folder("Lighthouse") + "Lighthouse.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"maxTime\": 600"), std::string::npos);
    // The manifest does exist, as the list above shows, but it lies beside content/ and not within
    // it, so the reader must refuse it.
    EXPECT_FALSE(kavrin::ReadContentFile((folder / "manifest.json").string()));
    // A new process finds it again.
    PackStore::Scan();
    ASSERT_NE(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_EQ(PackStore::Find("Lighthouse")->manifest.author, "Test Author");
}

TEST_F(Store, ANewerVersionReplacesAndAnOlderOneAsksFirst) {
    std::vector<std::string> changed;
    PackStore::beforeChange = [&](const std::string& id) { changed.push_back(id); };
    Install("Lighthouse", "1.2");
    // A first install changes no existing adventure, so the hook stays silent.
    EXPECT_TRUE(changed.empty());

    // Staging an older version succeeds; it only reports what is installed and leaves the decision
    // to the caller, who here discards it.
    auto older = PackStore::Stage(WritePack("old.kavrin", GoodPack("Lighthouse", "1.1")));
    ASSERT_TRUE(older.ok());
    EXPECT_EQ(older.installedVersion, "1.2");
    EXPECT_TRUE(older.replacesNewer());
    PackStore::Discard(older);
    EXPECT_EQ(PackStore::Find("Lighthouse")->manifest.version, "1.2");

    // Versions compare number by number: 1.10 is newer than 1.2 because 10 is greater than 2,
    // although as text "1.10" would sort first.
    auto newer = PackStore::Stage(WritePack("new.kavrin", GoodPack("Lighthouse", "1.10")));
    ASSERT_TRUE(newer.ok());
    EXPECT_FALSE(newer.replacesNewer());
    std::string error;
    ASSERT_TRUE(PackStore::Commit(newer, error)) << error;
    EXPECT_EQ(PackStore::Find("Lighthouse")->manifest.version, "1.10");
    // One entry only: the commit of 1.10 called the hook, while staging and discarding 1.1 did
    // not.
    EXPECT_EQ(changed, std::vector<std::string>{"Lighthouse"});
    // Only the adventure's folder is left: nothing incoming, nothing replaced.
    EXPECT_EQ(FilesUnder(data / "adventures").front(), "Lighthouse/");
    // rfind with position 0 is a "starts with" test. Work folders such as .incoming-... begin with
    // a dot, which sorts before L, so they would also fail the check on front().
    for (const std::string& f : FilesUnder(data / "adventures")) EXPECT_EQ(f.rfind("Lighthouse/", 0), 0u) << f;
}

TEST_F(Store, RemovingLeavesNoTrace) {
    std::vector<std::string> changed;
    PackStore::beforeChange = [&](const std::string& id) { changed.push_back(id); };
    Install("Lighthouse", "1.0");
    Install("Forge", "1.0");
    std::string error;
    ASSERT_TRUE(PackStore::Remove("Lighthouse", error)) << error;
    EXPECT_EQ(changed, std::vector<std::string>{"Lighthouse"});
    EXPECT_EQ(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_EQ(AdventureFolders::FindInstalled("Lighthouse"), nullptr);
    // Without an installed copy the lookup falls back to the built-in content path, even though no
    // such folder exists there.
    EXPECT_EQ(AdventureFolders::Folder("Lighthouse"), content.string() + "/GameData/Lighthouse/");
    EXPECT_FALSE(fs::exists(data / "adventures" / "Lighthouse"));
    EXPECT_NE(PackStore::Find("Forge"), nullptr);
    // Removing twice reports failure, since the store no longer knows the id.
    EXPECT_FALSE(PackStore::Remove("Lighthouse", error));
    EXPECT_FALSE(PackStore::Remove("Tuto", error)) << "a built-in adventure is never removed";
}

TEST_F(Store, TheContentCheckDecides) {
    std::string checkedContent, checkedResources;
    PackStore::contentCheck = [&](const std::string& c, const std::string& r, const std::string& id) {
        checkedContent = c;
        checkedResources = r;
        // Checked inside the hook because the unpacked folder exists only while Stage runs. The id
        // comes from the pack itself: the file is called l.kavrin, yet the hook must receive
        // Lighthouse.
        EXPECT_TRUE(fs::is_regular_file(fs::path(c) / "GameData" / id / (id + ".json")));
        return std::vector<std::string>{"Lighthouse.json:3:5: error: code 12 has no text"};
    };
    auto staged = PackStore::Stage(WritePack("l.kavrin", GoodPack("Lighthouse")));
    // One finding is enough to refuse the pack, and its text reaches the caller unchanged.
    EXPECT_EQ(staged.fault, PackFault::Content);
    EXPECT_EQ(staged.findings, std::vector<std::string>{"Lighthouse.json:3:5: error: code 12 has no text"});
    // Unpacking happens within the store folder under a dotted name, apart from the installed
    // adventures.
    EXPECT_NE(checkedContent.find("/adventures/.incoming-"), std::string::npos);
    EXPECT_FALSE(fs::exists(checkedContent)) << "the refused pack's folder is gone";
    EXPECT_TRUE(PackStore::Installed().empty());
}

TEST_F(Store, AnInterruptedInstallIsTidiedAtTheNextStart) {
    Install("Lighthouse", "1.0");
    const fs::path store = data / "adventures";
    // A pack half unpacked, and a replaced version whose successor never came.
    fs::create_directories(store / ".incoming-1-0" / "content");
    // After this rename the only copy of Lighthouse has the replaced name, so the scan must move
    // it back rather than delete it.
    fs::rename(store / "Lighthouse", store / ".replaced-Lighthouse-1-0");
    // A removal that was cut short is finished, not undone: this folder has to disappear.
    fs::create_directories(store / ".removed-Forge-1-0");
    // A folder whose manifest is not one is left out, not deleted.
    fs::create_directories(store / "Broken");
    WriteBytes((store / "Broken" / "manifest.json").string(), "{");
    engine::Application::persistentDataPath = data.string() + "/";  // another spelling: a new process
    PackStore::Scan();
    // An installed Lighthouse has 11 entries below its folder, so 14 are expected here; any dotted
    // folder left behind would raise the count.
    EXPECT_EQ(FilesUnder(store).size(), FilesUnder(store / "Lighthouse").size() + 3);  // Broken/, its manifest, Lighthouse/
    ASSERT_NE(PackStore::Find("Lighthouse"), nullptr);
    EXPECT_EQ(PackStore::Find("Broken"), nullptr);
    EXPECT_TRUE(fs::exists(store / "Broken" / "manifest.json"));
}

}  // namespace
}  // namespace packtest
