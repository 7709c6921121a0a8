// The real program against what is left on the disk and in its environment:
// each case starts it as players do (a menu, a screenshot, the program ends)
// and checks that it starts, says what it refused, ends normally and leaves
// nothing broken behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "ProbeProgram.h"

namespace fs = std::filesystem;
using namespace probes;

namespace {

constexpr const char* kSize = "540x960";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// No home, no data home, a temporary folder that does not exist: the program
// runs without a data folder, says so in one line, and writes nothing where
// it was started from.
TEST(ProgramProbe, WithoutADataFolderTheProgramRunsAndKeepsNothing) {
    Scratch scratch("env");
    const fs::path plainFile = scratch.path() / "not-a-folder";
    std::ofstream(plainFile) << "x";
    struct Case {
        const char* what;
        std::map<std::string, std::optional<std::string>> env;
        const char* why;
    };
    const Case cases[] = {
        {"no HOME, no XDG_DATA_HOME, TMPDIR missing",
         {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}, {"TMPDIR", "/nonexistent/tmp"}},
         "neither XDG_DATA_HOME nor HOME names a folder"},
        {"a relative XDG_DATA_HOME and no HOME", {{"HOME", std::nullopt}, {"XDG_DATA_HOME", "data"}},
         "neither XDG_DATA_HOME nor HOME names a folder"},
        {"HOME naming a file", {{"HOME", plainFile.string()}, {"XDG_DATA_HOME", std::nullopt}}, "cannot be made"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeRun run;
        run.options = {"--size", kSize};
        run.env = c.env;
        run.workingFolder = scratch.path() / ("cwd" + std::to_string(n++));
        run.screenshot = scratch.path() / (run.workingFolder.filename().string() + ".png");
        const Outcome out = RunProgram(run);
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_TRUE(Contains(out.output, "No data folder: ")) << out.output;
        EXPECT_TRUE(Contains(out.output, c.why)) << out.output;
        EXPECT_TRUE(Contains(out.output, "settings and games will not be saved this time")) << out.output;
        EXPECT_GT(out.screenshot.w, 0) << "the menu was shown";
        EXPECT_TRUE(Listing(run.workingFolder).empty()) << "nothing is left where the program was started";
    }
}

// Preferences that once hung, crashed or swamped the program: each is set
// aside unread, the program starts on the defaults and ends normally,
// writing a small plain file in its place.
TEST(ProgramProbe, HostilePreferencesNeitherHangNorCrashTheProgram) {
    Scratch scratch("prefs");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "it is not a regular file"},
        {"an object holding a 100000-deep array",
         [](const fs::path& f) { std::ofstream(f) << "{\"x\": " << std::string(100000, '[') << std::string(100000, ']') << "}"; },
         "it nests deeper than 256 levels"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = scratch.path() / ("data" + std::to_string(n));
        fs::create_directories(data);
        c.make(data / "prefs.json");
        ProbeRun run;
        run.options = {"--size", kSize, "--data", data.string()};
        run.workingFolder = scratch.path() / ("cwd" + std::to_string(n));
        run.screenshot = scratch.path() / ("shot" + std::to_string(n++) + ".png");
        run.seconds = 30;
        const Outcome out = RunProgram(run);
        ASSERT_NE(out.exitCode, 124) << "the program hung";
        EXPECT_EQ(out.exitCode, 0) << out.output;
        EXPECT_TRUE(Contains(out.output, std::string("is unreadable (") + c.why + ")")) << out.output;
        EXPECT_GT(out.screenshot.w, 0);
        EXPECT_TRUE(fs::exists(fs::symlink_status(data / "prefs.json.unreadable")));
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(data / "prefs.json")));
        EXPECT_LT(fs::file_size(data / "prefs.json"), 1024u);
    }
}

// A title picture damaged in the middle (its start and its end intact)
// passes the header look and fails when first drawn: the menu then looks
// exactly as it does when the picture is missing.
TEST(ProgramProbe, ADamagedTitleLooksExactlyLikeAMissingOne) {
    Scratch scratch("title");
    Picture shots[2];
    std::string outputs[2];
    for (int damaged = 0; damaged < 2; ++damaged) {
        const fs::path content = scratch.path() / ("content" + std::to_string(damaged));
        CopyContent(content);
        const fs::path title = content / "GameData/Locale/French/Title.png";
        if (damaged) {
            std::fstream f(title, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(fs::file_size(title) / 2));
            f.write("\x5a\xa5\x5a\xa5", 4);
        } else {
            fs::remove(title);
        }
        const fs::path data = scratch.path() / ("data" + std::to_string(damaged));
        fs::create_directories(data);
        // The tutorial's first-start blink is over: nothing moves when the picture is taken.
        std::ofstream(data / "prefs.json") << R"({"locale": "French", "tuto_highlighted": 1})";
        ProbeRun run;
        run.options = {"--size", kSize, "--content", content.string(), "--data", data.string()};
        run.workingFolder = scratch.path() / ("cwd" + std::to_string(damaged));
        run.screenshot = scratch.path() / ("shot" + std::to_string(damaged) + ".png");
        const Outcome out = RunProgram(run);
        EXPECT_EQ(out.exitCode, 0) << out.output;
        shots[damaged] = out.screenshot;
        outputs[damaged] = out.output;
    }
    ASSERT_GT(shots[0].w, 0);
    EXPECT_EQ(shots[1].Difference(shots[0]), 0) << "the damaged title shows as the missing one does";
    EXPECT_TRUE(Contains(outputs[1], "Cannot decode picture file://" + (scratch.path() / "content1/GameData/Locale/French/Title.png").string()))
        << outputs[1];
}

}  // namespace

namespace {

void Put16(std::string& s, unsigned v, bool big) {
    s += big ? char(v >> 8) : char(v & 0xFF);
    s += big ? char(v & 0xFF) : char(v >> 8);
}

// Pictures whose headers claim little and whose decoders would allocate
// gigabytes: the program refuses both before decoding, names them, and its
// menu shows without them.
TEST(ProgramProbe, PicturesClaimingLittleAndHoldingHugeFramesAreRefused) {
    Scratch scratch("pictures");
    const fs::path content = scratch.path() / "content";
    CopyContent(content);
    // A GIF whose screen is 1 x 1 and whose frame is 20000 x 20000.
    std::string gif = "GIF89a";
    Put16(gif, 1, false);
    Put16(gif, 1, false);
    gif += std::string("\0\0\0,\0\0\0\0", 8);
    Put16(gif, 20000, false);
    Put16(gif, 20000, false);
    gif += std::string("\0\x02\x02\x44\x01\0;", 7);
    // A JPEG with a restart marker, then a 16 x 16 size in a comment, then its real 20000 x 20000.
    std::string sof = "\xFF\xC0";
    Put16(sof, 17, true);
    sof += '\x08';
    std::string fake = sof, real = sof;
    Put16(fake, 16, true);
    Put16(fake, 16, true);
    Put16(real, 20000, true);
    Put16(real, 20000, true);
    const std::string components("\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 10);
    fake += components;
    real += components;
    std::string comment = "\xFF\xFE";
    Put16(comment, static_cast<unsigned>(fake.size() + 2), true);
    const std::string jpeg = std::string("\xFF\xD8\xFF\xD0\x00\x06", 6) + comment + fake + real + "\xFF\xD9";
    ASSERT_LT(gif.size() + jpeg.size(), 120u) << "a probe is a few dozen bytes";
    std::ofstream(content / "GameData/Locale/English/Title.png", std::ios::binary) << gif;
    std::ofstream(content / "GameData/Locale/French/Title.png", std::ios::binary) << jpeg;
    const fs::path data = scratch.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"locale": "French"})";
    ProbeRun run;
    run.options = {"--size", kSize, "--content", content.string(), "--data", data.string()};
    run.workingFolder = scratch.path() / "cwd";
    run.screenshot = scratch.path() / "shot.png";
    const Outcome out = RunProgram(run);
    EXPECT_EQ(out.exitCode, 0) << out.output;
    EXPECT_GT(out.screenshot.w, 0);
    for (const char* locale : {"English", "French"})
        EXPECT_TRUE(Contains(out.output, "Locale/" + std::string(locale) + "/Title.png': it claims 20000 x 20000 pixels, above the limit"))
            << out.output;
}

}  // namespace
