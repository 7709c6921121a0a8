// `pack`: each sample packs into a file the app's reader takes and its check
// passes; what the app would refuse is not packed; `check FILE.kavrin`
// reads a pack as the app does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PackCheck.h"
#include "PackCommand.h"
#include "SampleAdventures.h"
#include "engine/core/Engine.h"
#include "packs/PackReader.h"

namespace kavrin::tools {
namespace {

namespace fs = std::filesystem;
using Options = std::vector<std::pair<std::string, std::string>>;

// Without KAVRIN_SOURCE_DIR this is the current folder, so the tests then find the samples and
// fixtures only when started from the top of the source tree.
std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

// Each test works in a folder named after the process id, so test processes running side by side
// do not meet. SetUp clears it first, because an earlier process with the same id may have left
// files there. The engine is one shared object, so it is reset on both sides of a test to keep
// state from passing to the next.
class PackCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        dir = fs::temp_directory_path() / ("kavrin-pack-command-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        engine::Engine::Get().Reset();
    }
    int Pack(const std::string& id, Options options, const fs::path& content) {
        // The options are taken by value, so the folders added here stay out of the caller's list;
        // the refusal test still reads its own last option from it after this call.
        options.push_back({"--content", content.string()});
        options.push_back({"--resources", Repo() + "/assets/resources"});
        return PackCommand(options, {id}, "");
    }
    fs::path dir;
};

TEST_F(PackCommandTest, EverySamplePacksAndPassesTheAppsCheck) {
    const fs::path content = fs::path(Repo()) / "assets" / "content";
    for (const SampleAdventure& sample : kSampleAdventures) {
        SCOPED_TRACE(sample.id);
        const fs::path out = dir / (std::string(sample.id) + ".kavrin");
        // Everything below reads the file written here, so a sample that does not pack ends the
        // test, and the samples after it are not tried.
        ASSERT_EQ(Pack(sample.id, {{"--out", out.string()}, {"--author", "The KAVRIN team"}, {"--version", "1.2"}}, content), 0);
        packs::NullSink sink;
        packs::PackReadResult read = packs::ReadPackFile(out.string(), sink);
        ASSERT_TRUE(read.ok()) << read.findings.front();
        const packs::PackManifest& m = *read.manifest;
        EXPECT_EQ(m.id, sample.id);
        EXPECT_EQ(m.version, "1.2");
        EXPECT_EQ(m.author, "The KAVRIN team");
        EXPECT_FALSE(m.Title("English").empty());
        // A title that merely repeats the folder name would pass the check for an empty one, so it
        // is ruled out separately.
        EXPECT_NE(m.Title("English"), sample.id);
        // Paths inside a pack are relative and start at content/ or resources/; for Tuto the first
        // one looked up is content/GameData/Tuto/Tuto.json.
        const std::string folder = "content/GameData/" + std::string(sample.id) + "/";
        for (const std::string& path : {folder + sample.id + ".json", folder + "Locale/English/locale.json", folder + "Deck/deck.json",
                                        "content/Covers/" + std::string(sample.id) + ".jpg"})
            EXPECT_NE(m.Find(path), nullptr) << path;
        // Its music comes with it.
        bool music = false;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with the sounds folder.
        for (const packs::PackedFile& f : m.files) music = music || f.path.rfind("resources/Sounds/", 0) == 0;
        EXPECT_TRUE(music);
        // The app's check of the pack, against the app's own content, passes.
        PackCheck check = CheckPackFile(out, content, Repo() + "/assets/resources");
        ASSERT_TRUE(check.read.ok());
        // Only errors fail the test; milder diagnostics are let through. The loop does not stop at
        // the first error, so a failing sample shows its whole list.
        for (const Diagnostic& d : check.report.Sorted())
            if (d.severity == Severity::Error) ADD_FAILURE() << d.ToString();
    }
}

TEST_F(PackCommandTest, WhatTheAppWouldRefuseIsNotPacked) {
    const fs::path content = fs::path(Repo()) / "assets" / "content", out = dir / "x.kavrin";
    const fs::path broken = fs::path(Repo()) / "tests" / "tools" / "fixtures" / "broken";
    struct Case {
        std::string id;
        Options options;
        fs::path content;
        // 2 when the command line itself is refused (an option missing, a malformed version or
        // id), 1 when the adventure named is absent or its content has errors.
        int status;
    } cases[] = {
        {"Tuto", {{"--out", out.string()}}, content, 2},                                         // no author
        {"Tuto", {{"--out", out.string()}, {"--author", "A"}, {"--version", "v2"}}, content, 2},
        {"../Tuto", {{"--out", out.string()}, {"--author", "A"}}, content, 2},
        {"Tuto", {{"--author", "A"}}, content, 2},                                                // no --out
        {"Nowhere", {{"--out", out.string()}, {"--author", "A"}}, content, 1},
        {"MissingKey", {{"--out", out.string()}, {"--author", "A"}}, broken, 1},                  // check finds errors
        {"ParseError", {{"--out", out.string()}, {"--author", "A"}}, broken, 1},
    };
    for (const Case& c : cases) {
        // The last option's name tells apart the cases that share an id: the three for Tuto read
        // "Tuto --out", "Tuto --version" and "Tuto --author".
        SCOPED_TRACE(c.id + " " + c.options.back().first);
        EXPECT_EQ(Pack(c.id, c.options, c.content), c.status);
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(PackCommandTest, ALinkInTheFolderIsNotFollowed) {
    const fs::path content = dir / "content";
    // The link is planted in a copy, so the source tree is left as it was.
    fs::copy(fs::path(Repo()) / "assets" / "content", content, fs::copy_options::recursive);
    fs::create_symlink("/etc/hostname", content / "GameData" / "Tuto" / "Deck" / "notes.txt");
    const fs::path out = dir / "t.kavrin";
    // One link refuses the whole pack: it is neither followed nor quietly left out, and no output
    // file remains.
    EXPECT_EQ(Pack("Tuto", {{"--out", out.string()}, {"--author", "A"}}, content), 1);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PackCommandTest, CheckReadsAPackAsTheAppDoes) {
    const fs::path content = fs::path(Repo()) / "assets" / "content", out = dir / "t.kavrin";
    ASSERT_EQ(Pack("Tuto", {{"--out", out.string()}, {"--author", "A"}}, content), 0);
    // Cut short, it is the reader that refuses it, before any rule.
    std::string bytes;
    {
        std::ifstream in(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path cut = dir / "cut.kavrin";
    // The stream is a temporary that closes at the end of this statement, so the half file is
    // fully on disk before the check opens it.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // This result is still alive when the temporary folder is listed below, so the scratch folder
    // has to be removed before the call returns, not when the result is destroyed.
    PackCheck check = CheckPackFile(cut, content, Repo() + "/assets/resources");
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.read.fault, packs::PackFault::Damaged);
    // Its scratch folder is gone.
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_EQ(e.path().filename().string().rfind("kavrin-pack-check-" + std::to_string(::getpid()), 0), std::string::npos);
}

}  // namespace
}  // namespace kavrin::tools
