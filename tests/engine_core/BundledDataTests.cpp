// Where the programs find their read-only data: an installed prefix (even a
// moved one), a build inside the source tree, a build made anywhere else
// (it names its source tree), and the working folder last.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/BundledData.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(BundledData, InstalledPrefixThenBuildTreeThenSourceTreeThenWorkingFolder) {
    fs::path root = fs::temp_directory_path() / ("kavrin-bundled-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // A prefix moved to an odd place, a build inside its source tree, a
    // build made elsewhere (as `cmake -B ~/build/kavrin` makes it), one whose
    // source tree has gone, and a bare folder.
    fs::create_directories(root / "moved/prefix/bin");
    fs::create_directories(root / "moved/prefix/share/kavrin/content");
    fs::create_directories(root / "tree/assets/resources");
    fs::create_directories(root / "tree/assets/content");
    fs::create_directories(root / "tree/build/dev/src/app");
    fs::create_directories(root / "home/build/kavrin/tools/kavrin-tools");
    Write(root / "home/build/kavrin" / engine::kSourceTreeFile, (root / "tree").string() + "\n");
    fs::create_directories(root / "stale/build/src/app");
    Write(root / "stale/build" / engine::kSourceTreeFile, (root / "gone").string() + "\n");
    fs::create_directories(root / "bare/bin");

    struct Case { fs::path program; const char* what; fs::path expected; };
    const Case cases[] = {
        {root / "moved/prefix/bin", "content", root / "moved/prefix/share/kavrin/content"},
        {root / "tree/build/dev/src/app", "resources", root / "tree/assets/resources"},
        {root / "home/build/kavrin/tools/kavrin-tools", "content", root / "tree/assets/content"},
        {root / "home/build/kavrin/tools/kavrin-tools", "resources", root / "tree/assets/resources"},
        {root / "stale/build/src/app", "content", root / "work/assets/content"},
        {root / "bare/bin", "content", root / "work/assets/content"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FindBundledDataFrom(c.program.string(), c.what, (root / "work").string()),
                  c.expected.string())
            << "from " << c.program;
    }
    fs::remove_all(root);
}

// The build that runs this test names its source tree, so its programs find
// the data wherever the build was made.
TEST(BundledData, TheBuildTreeNamesItsSourceTree) {
    const char* bin = std::getenv("KAVRIN_BINARY_DIR");
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    ASSERT_TRUE(bin && src);
    std::ifstream in(fs::path(bin) / engine::kSourceTreeFile);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no " << engine::kSourceTreeFile << " in " << bin;
    EXPECT_EQ(fs::path(line), fs::path(src));
    EXPECT_EQ(engine::FindBundledDataFrom((fs::path(bin) / "src/app").string(), "content", "/nowhere"),
              (fs::path(src) / "assets/content").string());
}
