// The data files of Talmor's maze and bells, when they are broken: the
// machine is still built (empty), and the log says which file and why.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "scenes/machines/TalmorMachineData.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace kavrin::scenes::talmor;

// Runs the bells and maze loaders on data files written for the purpose, and checks both what they
// return and what they log. SetUp points the shared resource root at a temporary folder named
// after the process id; a test writes its JSON there and loads it by resource path. TearDown has
// to put the real root back, since that setting outlives the test.
class TalmorMachineData : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("talmor-data-" + std::to_string(::getpid()));
        fs::create_directories(root / "MachineData");
        engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        engine::Resources::SetRoot((gametest::SourceRoot() / "assets/resources").string());
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        gametest::WriteFile(root / "MachineData" / (name + ".json"), text);
    }
    fs::path root;
};

TEST_F(TalmorMachineData, AFileThatIsMissingOrBrokenIsReportedAndReadAsEmpty) {
    struct Case {
        const char* text;  // null: no file at all
        const char* logged;
    };
    for (Case c : {Case{nullptr, "machine data MachineData/Bells is missing"},
                   Case{"{\"bells\": [", "machine data MachineData/Bells cannot be read"},
                   Case{"[1, 2]", "machine data MachineData/Bells cannot be read: not an object"}}) {
        SCOPED_TRACE(c.logged);
        // Clears what the previous case wrote. Without it the missing-file case would depend on
        // its place in the list.
        fs::remove(root / "MachineData/Bells.json");
        if (c.text) Write("Bells", c.text);
        engine::LogCapture log;
        const BellsData bells = LoadBells("MachineData/Bells");
        EXPECT_TRUE(bells.bells.empty());
        EXPECT_TRUE(bells.sequence.empty());
        EXPECT_TRUE(log.Contains(c.logged));
        const MazeData maze = LoadMaze("MachineData/Bells");
        EXPECT_TRUE(maze.crossings.empty());
    }
}

TEST_F(TalmorMachineData, AHymnNamingABellTheFrameLacksIsRefused) {
    // The frame holds two bells, so a hymn may name 0 and 1; the 2 is one past the last. The bells
    // still load and only the hymn is dropped.
    Write("Bells", R"({"columns": 2, "bells": [{"mark": "A", "pitch": 1}, {"mark": "B", "pitch": 1.5}],
                       "sequence": [0, 1, 2]})");
    engine::LogCapture log;
    const BellsData bells = LoadBells("MachineData/Bells");
    EXPECT_EQ(bells.bells.size(), 2u);
    EXPECT_TRUE(bells.sequence.empty()) << "a hymn that cannot be played is no hymn";
    EXPECT_TRUE(log.Contains("the hymn names bell 2, which the frame does not hold"));
}

}  // namespace
