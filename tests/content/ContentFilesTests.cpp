// Reading content files for the loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/AdventureFile.h"
#include "content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Checks how content files turn into JSON documents, adventure configurations and display titles.
// The fixture builds a small content folder under the temporary directory and points the global
// engine::Application::contentPath at it, so relative names given to the loaders resolve there.
// Tests add the further files they need and then call the loaders. TearDown puts the old path back
// before it deletes the folder, because the path outlives the test and would otherwise name a
// folder that is gone.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test programs running side by side apart. Tests within one process
        // reuse the name in turn, which works because TearDown removes the folder.
        dir = fs::temp_directory_path() / ("kavrin_content_" + std::to_string(::getpid()));
        fs::create_directories(dir / "GameData");
        Write("GameData/good.json", R"({"a":[1,2]})");
        Write("GameData/bad.json", "{\n  \"a\": [1,\n}");
        Write("GameData/empty.json", "");
        // Lands beside the content folder, not in it, so remove_all(dir) does not reach it and
        // TearDown deletes it by name.
        Write("../outside.json", "{}");
        saved = engine::Application::contentPath;
        engine::Application::contentPath = dir.string();
    }
    void TearDown() override {
        engine::Application::contentPath = saved;
        fs::remove_all(dir);
        fs::remove(dir.parent_path() / "outside.json");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. The parent folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    fs::path dir;
    std::string saved;
};

TEST_F(ContentFiles, ReadsByPathOrUrlInsideTheContentFolder) {
    for (std::string url : {std::string("GameData/good.json"), (dir / "GameData/good.json").string(),
                            "file://" + (dir / "GameData/good.json").string()}) {
        auto doc = kavrin::ReadJsonFile(url);
        ASSERT_NE(doc, nullptr) << url;
        EXPECT_EQ(doc->Find("a")->Count(), 2);
    }
}

TEST_F(ContentFiles, FailuresGiveNoDocumentAndOneLogLine) {
    struct Case { std::string url; std::string fragment; };
    const Case cases[] = {
        {"GameData/missing.json", "missing.json"},
        {"GameData/bad.json", "GameData/bad.json:3:1: "},
        {"../outside.json", "outside"},
        {"http://example.invalid/x.json", "only local files"},
        {"GameData/empty.json", ""},
    };
    for (const Case& c : cases) {
        // A new capture per case, so the count below covers one read.
        engine::LogCapture log;
        EXPECT_EQ(kavrin::ReadJsonFile(c.url), nullptr) << c.url;
        if (c.fragment.empty()) {
            EXPECT_TRUE(log.lines.empty()) << "an empty file is no document, not an error";
        } else {
            // ASSERT, not EXPECT, because the next line indexes the first log line.
            ASSERT_EQ(log.lines.size(), 1u) << c.url;
            EXPECT_NE(log.lines[0].find(c.fragment), std::string::npos) << log.lines[0];
        }
    }
}

}  // namespace

namespace {

// One way to read an adventure for the menu, the boxes, the game screen and
// the tools: the same file is taken or refused by all of them for the same
// reason, and a file that names no ID takes its folder's name.
TEST_F(ContentFiles, AnAdventureIsReadWholeOrNotAtAllByOneRule) {
    struct Case {
        const char* folder;
        const char* text;
        const char* problem;  // the start of the reason; empty: read
        const char* id;
    };
    // The "Endless" time, 2147483648, is one more than a signed 32-bit integer can hold. A null
    // text means that no file is written.
    const Case cases[] = {
        {"Good", R"({"ID": "Good", "maxTime": 1200})", "", "Good"},
        {"NoId", R"({"maxTime": 600})", "", "NoId"},
        {"Unparsed", R"({"ID": "Unparsed", "maxTime": )", "it does not parse", ""},
        {"HalfBound", R"({"ID": "HalfBound", "hiddenObjectMode": "Sometimes"})", "it does not bind", ""},
        {"Endless", R"({"ID": "Endless", "maxTime": 2147483648})", "\"maxTime\" is 2147483648 s", ""},
        {"NoBudget", R"({"ID": "NoBudget", "maxTime": 600, "totalTime": -5})", "\"totalTime\"", ""},
        {"Missing", nullptr, "Cannot read", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.text) {
            fs::create_directories(dir / "GameData" / c.folder);
            Write(std::string("GameData/") + c.folder + "/" + c.folder + ".json", c.text);
        }
        std::string problem;
        engine::LogCapture quiet;
        auto cfg = kavrin::ReadAdventureFile(kavrin::AdventureFilePath(c.folder), problem);
        if (*c.problem == '\0') {
            ASSERT_NE(cfg, nullptr) << problem;
            EXPECT_EQ(cfg->ID, c.id);
            continue;
        }
        EXPECT_EQ(cfg, nullptr);
        // rfind with position 0 can match only at the start, so 0 means the reason begins with the
        // expected words.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
}

// What the menu and the boxes call an adventure: its table's title in the
// language, else the display name of its file, else its ID, else the folder.
TEST_F(ContentFiles, AnAdventureIsCalledByItsTitleThenItsNames) {
    fs::create_directories(dir / "GameData/Titled/Locale/French");
    Write("GameData/Titled/Locale/French/locale.json", R"({"language": "French", "localizations": {"title": "Le titre"}})");
    fs::create_directories(dir / "GameData/Titled/Locale/German");
    Write("GameData/Titled/Locale/German/locale.json", R"({"language": "German", "localizations": {"other": "x"}})");
    // Both configurations are built in memory; no adventure file is written for "Titled", only its
    // two language tables.
    kavrin::AdventureCfg named;
    named.ID = "Titled";
    named.displayName = "Shown name";
    kavrin::AdventureCfg bare;
    bare.ID = "Titled";
    EXPECT_EQ(kavrin::AdventureTitle(&named, "Titled", "French"), "Le titre");
    EXPECT_EQ(kavrin::AdventureTitle(&named, "Titled", "German"), "Shown name") << "a table without a title";
    EXPECT_EQ(kavrin::AdventureTitle(&named, "Titled", "Dutch"), "Shown name") << "no table";
    EXPECT_EQ(kavrin::AdventureTitle(&bare, "Titled", "Dutch"), "Titled");
    EXPECT_EQ(kavrin::AdventureTitle(nullptr, "Folder", "Dutch"), "Folder");
}

}  // namespace
