// `check` on a folder of deliberately broken content (one fault per file)
// and on the bundled sample content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdventureRules.h"
#include "ContentChecker.h"
#include "SampleAdventures.h"
#include "JsonPositions.h"
#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"

namespace kavrin::tools {
namespace {

// Runs the content checker over whole folders and compares its diagnostics with what each folder
// should produce, then tests two of its helpers alone, the JSON position scanner and the date
// reading of codes. The folder tests build CheckOptions from a content folder and, where needed, a
// resources folder, call CheckContent, and look through the sorted report by path, line, severity
// and part of the message. Broken and sample content comes from the source tree; oversized files
// and folders that clash by case are made in the temporary folder and removed again. Paths start
// at KAVRIN_SOURCE_DIR, or at the current folder when it is not set.
std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

// One row of the expected report. A diagnostic fits when its path ends in the file, its line and
// severity are equal, and its message contains the fragment, so wording outside the fragment may
// change freely.
struct Expected {
    const char* file;  // under GameData/
    int line;
    Severity severity;
    const char* fragment;
};

// The engine is one shared instance, so it is reset on both sides: a test neither inherits state
// from an earlier one nor leaves any to the next.
class CheckTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }
};

TEST_F(CheckTest, BrokenContentReportsEachFaultOnceAtItsLine) {
    // This test links no scenes: no machine screen is registered, so every
    // machine's template is reported, as a warning.
    const std::vector<Expected> expected = {
        {"Kavrin.json", 29, Severity::Error, "names the adventure folder \"Missing\""},
        {"Locale/Polish/locale.json", 1, Severity::Error, "missing string table"},
        {"Locale/Dutch/locale.json", 2, Severity::Error, "\"language\" is \"German\" in the table of Dutch"},
        {"ParseError/ParseError.json", 6, Severity::Error, "JSON does not parse"},
        {"BadEnum/BadEnum.json", 7, Severity::Error, "'automatic' was not found in HiddenObjectMode"},
        {"TooLarge/TooLarge.json", 7, Severity::Error, "too large or too small for type int"},
        {"FlagFormat/FlagFormat.json", 7, Severity::Warning, "Can't convert 'yes' to type bool"},
        {"IntFormat/IntFormat.json", 7, Severity::Warning, "Can't convert '7.0' to type int"},
        {"UnknownMember/UnknownMember.json", 7, Severity::Warning, "did you mean \"maxTime\""},
        {"IdMismatch/IdMismatch.json", 2, Severity::Error, "the ID \"Other\" differs from the folder name"},
        {"MissingKey/Locale/English/locale.json", 3, Severity::Error, "missing key \"code_13\" in English"},
        {"RepeatsGlobal/Locale/English/locale.json", 5, Severity::Error, "key \"yes\" repeats a key of the global table"},
        {"CodeObject/CodeObject.json", 8, Severity::Error, "\"objectNumber\" 5 names no hidden object"},
        {"CodeEvent/CodeEvent.json", 8, Severity::Error, "\"eventNumber\" 3 names no event"},
        {"NextEvent/NextEvent.json", 8, Severity::Error, "\"nextEvent\" 4 names no event"},
        {"MachineRefs/MachineRefs.json", 8, Severity::Error, "machine 3: \"eventNumber\" 9 names no event"},
        {"MachineRefs/MachineRefs.json", 8, Severity::Warning, "no registered machine template \"Machines/Known\""},
        {"MachineTemplate/MachineTemplate.json", 8, Severity::Warning,
         "no registered machine template \"Machines/Nowhere\" (this build registers no machine templates yet)"},
        {"HiddenChain/HiddenChain.json", 8, Severity::Error, "there is no hidden object 2"},
        {"AnswerNoHint/AnswerNoHint.json", 11, Severity::Error, "the answer for hint 40 has no hint"},
        {"LoneDial/LoneDial.json", 8, Severity::Error, "Dial code without a later entry of another type"},
        {"Overtime/Overtime.json", 4, Severity::Warning, "\"totalTime\" is 0 while \"scoreOvertime\" is true"},
        {"CardSpace/CardSpace.json", 8, Severity::Warning, "space after a comma"},
        {"SoundMissing/SoundMissing.json", 7, Severity::Warning, "\"no_such_music\" has no file"},
        {"DateCode/DateCode.json", 8, Severity::Error, "code 1225 reads as a date (25 December)"},
        // It takes adventure 7's number on purpose, to have its date rule.
        {"DateCode/DateCode.json", 3, Severity::Warning, "adventure number 7 switches on rules of its own, made for Vosk"},
        {"MissingTable/Locale/English/locale.json", 1, Severity::Error, "missing string table"},
    };
    // The second folder holds the app's resources. The tests that need nothing from it pass an
    // empty one.
    CheckOptions options{Repo() + "/tests/tools/fixtures/broken", Repo() + "/assets/resources"};
    // The fixture has covers for none of its adventures; the cover rule is
    // held by the faults fixture.
    std::vector<Diagnostic> found;
    for (const Diagnostic& d : CheckContent(options).Sorted())
        if (d.message.find("has no cover") == std::string::npos) found.push_back(d);
    // The whole report as text, printed with a failure so that a moved line or a reworded message
    // can be seen at once.
    std::string all;
    for (const Diagnostic& d : found) all += d.ToString() + "\n";

    for (const Expected& e : expected) {
        // Starting at /GameData/ makes the comparison independent of where the source tree lies,
        // and still ties a row to one file in one folder.
        const std::string suffix = std::string("/GameData/") + e.file;
        int matches = 0;
        for (const Diagnostic& d : found)
            if (d.path.size() >= suffix.size() && d.path.compare(d.path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                d.pos.line == e.line && d.severity == e.severity && d.message.find(e.fragment) != std::string::npos)
                ++matches;
        // Zero means the fault was missed or moved; two or more mean it was reported repeatedly.
        EXPECT_EQ(matches, 1) << e.file << ":" << e.line << " \"" << e.fragment << "\"\nreported:\n" << all;
    }
    // The rows above only prove that the expected faults are there. Equal totals prove that
    // nothing else was reported, so a new fixture file needs its row here as well.
    EXPECT_EQ(found.size(), expected.size()) << all;
}

// The shipped content is clean, but for the samples whose row
// (SampleAdventures.h) is not yet held to a finished game's rules.
TEST_F(CheckTest, SampleContentChecksClean) {
    CheckOptions options{Repo() + "/assets/content", {}};
    Report report = CheckContent(options);
    // An adventure is left out when its row is neither hour nor tutorial. The slash after the ID
    // matters: without it, an ID that is the beginning of another would excuse that one's folder
    // too.
    auto unfinished = [](const std::string& path) {
        for (const SampleAdventure& s : kSampleAdventures)
            if (!s.hour && !s.tutorial && path.find("GameData/" + std::string(s.id) + "/") != std::string::npos) return true;
        return false;
    };
    // This test links no scenes, so no machine or event screen is registered:
    // naming them is all that may be reported.
    for (const Diagnostic& d : report.Sorted()) {
        if (unfinished(d.path)) continue;
        // The fragment is part of the note that this build registers no machine templates, which
        // the broken content's table shows in full. A finding without those words fails the test
        // and is printed.
        EXPECT_NE(d.message.find("registers no"), std::string::npos) << d.ToString();
    }
}

TEST_F(CheckTest, MissingFolderIsOneClearError) {
    Report report = CheckContent({Repo() + "/tests/tools/fixtures/no-such-folder", {}});
    // One entry in total together with hasErrors means that this entry is the error, with no
    // further findings about files that could not be there.
    ASSERT_EQ(report.Sorted().size(), 1u);
    EXPECT_TRUE(report.hasErrors());
}

TEST_F(CheckTest, AContentFileAboveTheSizeLimitIsRefusedAsTheAppRefusesIt) {
    // The process number in the name keeps test runs at the same time out of each other's folders.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kavrin-check-big-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "GameData");
    { std::ofstream(root / "GameData/Kavrin.json") << "{}"; }
    // Growing the file by its size alone avoids writing megabytes; the added part reads as zero
    // bytes. Ten bytes over is enough to cross the limit, and the message must give that limit as
    // 4194304 bytes, which is 4 MiB.
    std::filesystem::resize_file(root / "GameData/Kavrin.json", engine::FileLoader::kMaxTextFileBytes + 10);
    Report report = CheckContent({root.string(), {}});
    int refused = 0;
    for (const Diagnostic& d : report.Sorted())
        if (d.severity == Severity::Error && d.path.find("Kavrin.json") != std::string::npos &&
            d.message.find("above the limit of 4194304 bytes") != std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 1);
    std::filesystem::remove_all(root);
}

// Folders that differ only in letter case are one folder on the usual file
// systems of Windows and macOS; made here, since a checkout there could not
// hold them. A box naming one in yet another case is told which it means.
TEST_F(CheckTest, AdventureFoldersEqualButForCaseAreAnError) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kavrin-check-case-" + std::to_string(getpid()));
    // Process numbers are used again, so a folder left by an earlier run that broke off is cleared
    // before the new one is filled.
    fs::remove_all(root);
    for (const char* id : {"Lantern", "lantern"}) {
        fs::create_directories(root / "GameData" / id);
        std::ofstream(root / "GameData" / id / (std::string(id) + ".json")) << "{\"ID\": \"" << id << "\"}";
    }
    // The box uses a third spelling that matches neither folder exactly, so the checker has to
    // find the near match itself.
    std::ofstream(root / "GameData" / "Kavrin.json") << "{\"boxes\": [{\"ID\": \"B\", \"adventures\": [\"LANTERN\"]}]}";
    int folders = 0, meant = 0;
    for (const Diagnostic& d : CheckContent({root.string(), Repo() + "/assets/resources"}).Sorted()) {
        if (d.severity != Severity::Error) continue;
        // Each comparison adds 1 or 0, so the totals count messages. The clash must be reported
        // once for the pair, not once from each folder's side.
        folders += d.message.find("the adventure folders \"Lantern\" and \"lantern\" differ only in letter case") !=
                   std::string::npos;
        // Both parts must stand in the same message: the name as the box writes it and the folder
        // it probably means.
        meant += d.message.find("names the adventure folder \"LANTERN\"") != std::string::npos &&
                 d.message.find("did you mean \"Lantern\"?") != std::string::npos;
    }
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(meant, 1);
    fs::remove_all(root);
}

TEST(JsonPositionsTest, MembersAndElementsAtTheirCharacter) {
    // Columns count characters: "é" is one column although two bytes.
    const std::string text = "{\"é\": 1, \"a/b\": [10,\n  {\"x~\": \"q\\\"\"}], \"u\\u00e9\": 2}";
    JsonPositions p = JsonPositions::Scan(text);
    struct Case { const char* pointer; int line, column; } cases[] = {
        {"", 1, 1}, {"/é", 1, 2}, {"/a~1b", 1, 10}, {"/a~1b/0", 1, 18},
        {"/a~1b/1", 2, 3}, {"/a~1b/1/x~0", 2, 4}, {"/ué", 2, 19},
        {"/a~1b/1/x~0/deeper", 2, 4},  // unknown: the nearest ancestor
    };
    for (const Case& c : cases) {
        SourcePos pos = p.Of(c.pointer);
        EXPECT_EQ(pos.line, c.line) << c.pointer;
        EXPECT_EQ(pos.column, c.column) << c.pointer;
    }
}

TEST(JsonPositionsTest, RepeatedMemberIsNotedAtTheLaterOne) {
    JsonPositions p = JsonPositions::Scan("{\"maxTime\": 10,\n \"maxTime\": 20}");
    ASSERT_EQ(p.repeats().size(), 1u);
    EXPECT_EQ(p.repeats()[0].pos.line, 2);
    EXPECT_EQ(p.Of("/maxTime").line, 2);
}

TEST(DateCodeTest, DayAndMonthInEitherOrder) {
    // The last two digits are one part and those before them the other. 1225 works only as month
    // then day and 2512 only the other way round, while 503 works both ways. 229 counts because 29
    // February exists in some years. 3104 fails as April has 30 days, 1313 because there is no
    // month 13, and 75671 has too many digits.
    struct Case { int code; bool date; } cases[] = {
        {503, true}, {305, true}, {1225, true}, {2512, true}, {229, true}, {2902, true},
        {3104, false}, {3006, true}, {1313, false}, {8471, false}, {0, false}, {75671, false},
    };
    for (const Case& c : cases) {
        // Filled by ReadsAsDate and printed on failure, to show which date it saw in the code.
        std::string reading;
        EXPECT_EQ(ReadsAsDate(c.code, reading), c.date) << c.code << " " << reading;
    }
}

}  // namespace
}  // namespace kavrin::tools
