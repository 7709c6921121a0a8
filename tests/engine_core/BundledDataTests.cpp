// Where the programs find their read-only data: an installed prefix (even a
// moved one) before a build tree, and the working folder last.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/BundledData.h"

namespace fs = std::filesystem;

TEST(BundledData, InstalledPrefixThenBuildTreeThenWorkingFolder) {
    fs::path root = fs::temp_directory_path() / ("kavrin-bundled-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // A prefix moved to an odd place, a build tree, and a bare folder.
    fs::create_directories(root / "moved/prefix/bin");
    fs::create_directories(root / "moved/prefix/share/kavrin/content");
    fs::create_directories(root / "tree/assets/resources");
    fs::create_directories(root / "tree/build/dev/src/app");
    fs::create_directories(root / "bare/bin");

    struct Case { fs::path program; const char* what; fs::path expected; };
    const Case cases[] = {
        {root / "moved/prefix/bin", "content", root / "moved/prefix/share/kavrin/content"},
        {root / "tree/build/dev/src/app", "resources", root / "tree/assets/resources"},
        {root / "bare/bin", "content", root / "work/assets/content"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FindBundledDataFrom(c.program.string(), c.what, (root / "work").string()),
                  c.expected.string())
            << "from " << c.program;
    }
    fs::remove_all(root);
}
