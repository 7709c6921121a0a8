// Reading content files for the loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway content folder under the system temp directory, points
// engine::Application::contentPath at it and feeds kavrin::ReadJsonFile paths and urls that should
// or should not load. The content path is global, so SetUp saves it and TearDown puts it back for
// later tests. The process id in the folder name keeps parallel runs apart.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrin_content_" + std::to_string(::getpid()));
        fs::create_directories(dir / "GameData");
        Write("GameData/good.json", R"({"a":[1,2]})");
        // The trailing comma makes the closing brace the offending character. It is the first
        // character of the third line, hence the "3:1" expected in the log below.
        Write("GameData/bad.json", "{\n  \"a\": [1,\n}");
        Write("GameData/empty.json", "");
        // This lands beside the folder, in the temp directory itself, so remove_all(dir) does not
        // reach it and TearDown removes it by name.
        Write("../outside.json", "{}");
        saved = engine::Application::contentPath;
        engine::Application::contentPath = dir.string();
    }
    void TearDown() override {
        engine::Application::contentPath = saved;
        fs::remove_all(dir);
        fs::remove(dir.parent_path() / "outside.json");
    }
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
        // A new capture for each case keeps the count of one line tied to this url.
        engine::LogCapture log;
        EXPECT_EQ(kavrin::ReadJsonFile(c.url), nullptr) << c.url;
        if (c.fragment.empty()) {
            EXPECT_TRUE(log.lines.empty()) << "an empty file is no document, not an error";
        } else {
            ASSERT_EQ(log.lines.size(), 1u) << c.url;
            EXPECT_NE(log.lines[0].find(c.fragment), std::string::npos) << log.lines[0];
        }
    }
}

}  // namespace
