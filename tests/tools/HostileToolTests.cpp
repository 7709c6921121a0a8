// The authors' tools against what an attacker or an accident leaves in a
// content folder or on the command line: each case runs kavrin-tools as an
// author does and checks that it ends in time, says what it refused in a
// sentence and goes on with the rest where it can.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Repo() {
    const char* s = std::getenv("KAVRIN_SOURCE_DIR");
    return s ? s : ".";
}

struct Outcome {
    int status = -1;  // 124: ended at the time limit
    std::string output;
};

// The tool with `args` (already quoted), its output together.
Outcome Tool(const std::string& args, const fs::path& scratch) {
    const fs::path log = scratch / "tool.log";
    const std::string cmd = "timeout -k 5 60 '" + std::string(KAVRIN_TOOLS_PROGRAM) + "' " + args + " > '" + log.string() + "' 2>&1";
    Outcome o;
    const int raw = std::system(cmd.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log, std::ios::binary);
    o.output.assign(std::istreambuf_iterator<char>(in), {});
    return o;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A PNG header claiming 20000 x 20000 pixels, and nothing after it.
void WriteHugePng(const fs::path& file) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
}

int ImagesIn(const fs::path& pdf) {
    const std::string cmd = "pdfimages -list '" + pdf.string() + "' 2>/dev/null | tail -n +3 | wc -l";
    int n = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%d", &n) != 1) n = -1;
        ::pclose(p);
    }
    return n;
}

class HostileTools : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("kavrin-hostile-tools-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        content = scratch / "content";
        fs::copy(fs::path(Repo()) / "assets/content", content, fs::copy_options::recursive);
        resources = (fs::path(Repo()) / "assets/resources").string();
    }
    void TearDown() override { fs::remove_all(scratch); }
    std::string Folders() const { return "--content '" + content.string() + "' --resources '" + resources + "'"; }
    fs::path scratch, content;
    std::string resources;
};

// A link that leads to itself is one line of the report; every adventure is
// still checked. Pictures above the app's limit are reported where they are
// named, as the app would refuse them.
TEST_F(HostileTools, CheckReportsABadLinkAndAHugePictureAndGoesOn) {
    fs::create_symlink("Loop", content / "GameData/Loop");
    WriteHugePng(content / "GameData/Tuto/Deck/card_15.png");
    WriteHugePng(content / "Covers/Vosk.jpg");
    const Outcome o = Tool("check '" + content.string() + "' --resources '" + resources + "'", scratch);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_TRUE(Has(o.output, "GameData/Loop:1:1: error: cannot be read: Too many levels of symbolic links")) << o.output;
    EXPECT_FALSE(Has(o.output, "filesystem error")) << o.output;
    for (const char* adventure : {"Ostravel", "Vosk", "Talmor", "Bruvane"})
        EXPECT_TRUE(Has(o.output, std::string(adventure) + ": shortest way to the End")) << adventure << " was not checked";
    EXPECT_TRUE(Has(o.output, "the picture card_15.png is refused (it claims 20000 x 20000 pixels, above the limit")) << o.output;
    EXPECT_TRUE(Has(o.output, "the cover Covers/Vosk.jpg is refused by the app (it claims 20000 x 20000 pixels")) << o.output;
}

// The deck reads its pictures as the app reads pictures: a link out of the
// deck's folder and a picture above the limit are left out (their cards print with
// an empty frame), each said in a line, and the rest prints.
TEST_F(HostileTools, DeckLeavesOutPicturesTheAppWouldRefuse) {
    const fs::path pdf = scratch / "Tuto.pdf";
    ASSERT_EQ(Tool("deck Tuto --out '" + pdf.string() + "' " + Folders(), scratch).status, 0);
    const int all = ImagesIn(pdf);
    ASSERT_GT(all, 2);
    const fs::path outside = scratch / "outside.png";
    // Cards without a hidden number (one on a picture that cannot be read stops the printing).
    fs::copy_file(content / "GameData/Tuto/Deck/card_10.png", outside);
    fs::remove(content / "GameData/Tuto/Deck/card_10.png");
    fs::create_symlink(outside, content / "GameData/Tuto/Deck/card_10.png");
    WriteHugePng(content / "GameData/Tuto/Deck/card_15.png");
    fs::remove(pdf);
    const Outcome o = Tool("deck Tuto --out '" + pdf.string() + "' " + Folders(), scratch);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_TRUE(Has(o.output, "the picture card_10.png is refused (it leads outside the folder")) << o.output;
    EXPECT_TRUE(Has(o.output, "the picture card_15.png is refused (it claims 20000 x 20000 pixels")) << o.output;
    EXPECT_EQ(ImagesIn(pdf), all - 2) << "a refused picture still reached the PDF";
}

// Scripts that are no files, and names no file may have: refused at once, in a sentence.
TEST_F(HostileTools, PlayAndDeckRefuseWhatIsNoFileOrNoNameInASentence) {
    const fs::path fifo = scratch / "script.play";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string longName(300, 'x');
    struct Case {
        const char* what;
        std::string args;
        const char* said;
    };
    const Case cases[] = {
        {"a script that is a pipe", "play --adventure Tuto --script '" + fifo.string() + "' " + Folders(),
         "script.play:1: error: cannot read the script: it is not a regular file"},
        {"a script that is /dev/zero", "play --adventure Tuto --script /dev/zero " + Folders(),
         "/dev/zero:1: error: cannot read the script: it is not a regular file"},
        {"an adventure name too long", "play --adventure " + longName + " --script '" + Repo() + "/tools/scripts/Tuto.play' " + Folders(),
         "is none: it is 300 bytes long, more than a file name may be (255)"},
        {"a deck language too long", "deck Tuto --lang " + longName + " --out '" + (scratch / "x.pdf").string() + "' " + Folders(),
         "--lang takes a locale name such as French or German: it is 300 bytes long"},
        {"a deck adventure too long", "deck " + longName + " --out '" + (scratch / "x.pdf").string() + "' " + Folders(),
         "is not an adventure folder name: it is 300 bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Tool(c.args, scratch);
        EXPECT_EQ(o.status, 2) << o.output;
        EXPECT_TRUE(Has(o.output, c.said)) << o.output;
        EXPECT_FALSE(Has(o.output, "filesystem error")) << o.output;
    }
}

}  // namespace
