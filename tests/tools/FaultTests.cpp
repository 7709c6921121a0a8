// `check` on content with one fault per adventure folder, each printed as
// the exact line an author reads, and on what it must read as the app does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentChecker.h"
#include "MachineCatalog.h"
#include "MessageKeys.h"
#include "engine/core/Engine.h"

namespace kavrin::tools {
namespace {

// Gives the root that every fixture, asset and source path in these tests is built on. Without
// KAVRIN_SOURCE_DIR the paths are relative to the working directory, so the tests then find their
// files only when started from the top of the source tree.
std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

// Tests that use this fixture call Reset on the engine both before and after they run, because the
// engine reached through Engine::Get() outlives a single test. Resetting at both ends covers a run
// after a test that does not use the fixture, and also a run before one.
class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }
};

// The printed lines under the content folder `root`, its prefix cut off.
std::vector<std::string> Lines(const std::string& root) {
    // The order of Sorted() is kept as it comes, so a caller can compare the result with a fixed
    // list. Warnings and errors are both included. The content comes from `root`, but the
    // resources are the app's real ones, so a change under assets/resources can change what a
    // fixture reports.
    std::vector<std::string> out;
    for (const Diagnostic& d : CheckContent({root, Repo() + "/assets/resources"}).Sorted()) {
        std::string line = d.ToString();
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        // The extra 1 in the erase removes the slash as well, leaving "GameData/..." whatever the
        // checkout path is. A line that doesn't begin with the root is kept whole.
        if (line.rfind(root + "/", 0) == 0) line.erase(0, root.size() + 1);
        out.push_back(line);
    }
    return out;
}

TEST_F(FaultsTest, EachFaultIsOneExactLine) {
    // The entries stand in the order the checker sorts them, which a new fixture must respect.
    // Capitals come before small letters, so NulText precedes NullText, and within one file the
    // line number decides, as in the two WireColour entries at 5:32 and 6:32. A doubled backslash
    // here is one printed backslash: the ControlChars entry expects the four visible characters
    // \x1b, not the control byte. Some numbers sit just past a limit: solution 2 counted from 0
    // needs three solutions where FewSolutions has 2, and a counter going from 0 in steps of 2
    // shows only even numbers, never 7.
    const std::vector<std::string> expected = {
        "GameData/ActUnknown/ActUnknown.json:8:63: error: act 2: \"code\" 4821 names no code",
        "GameData/BuiltInName/Machines/Machine_Vosk_41.json:1:1: error: the machine \"Machine_Vosk_41\" is built into the app: a data-form machine needs a name of its own (the game keeps the built-in one and leaves this file out)",
        "GameData/CardTwice/CardTwice.json:14:7: warning: code 4812: the card list \"3,3\" names 3 twice: the same card shows on two buttons",
        "GameData/CodeTwice/CodeTwice.json:16:7: warning: code 4812 is given again: the game only ever shows its first entry",
        "GameData/ControlChars/ControlChars.json:7:3: warning: \"\\x1b[2Jcodes\" is no field of AdventureCfg: the app ignores it",
        "GameData/CounterNeverThere/Machines/Counter.json:5:47: error: counter 1: from 0 in steps of 2 it never shows 7: the machine can never be solved",
        "GameData/DialKeys/Locale/English/locale.json:3:3: error: missing key \"bruvane_dialog_2_left\" in English (the text of the dialog of Dial code 2468, DialKeys.json codes[0])",
        "GameData/EventCards/EventCards.json:8:65: warning: code 4812 is an Event code: typed, it opens its event instead of its own card, so these cards are never shown (give them to the event)",
        "GameData/EventCode/EventCode.json:7:30: warning: Event code 1105 shows event 5, whose closing schedules nothing in place of the timed event waiting then (events 1, 2): typed while one waits, the rest of the timed story never comes",
        "GameData/FewSolutions/FewSolutions.json:7:49: error: machine 12: its template \"Machines/Levers\" can show solution 2 (counting from 0), but \"solutions\" has 2: that ending shows an empty panel",
        "GameData/FormKeyMissing/Locale/English/locale.json:3:3: error: missing key \"ui_titled\" in English (the text of machine 5's template Titled, FormKeyMissing.json machines[0])",
        "GameData/HugeMaxTime/HugeMaxTime.json:5:3: error: \"maxTime\" is 2147483648 s: the countdown must start between 1 s and 24 h (86400 s)",
        "GameData/LinkOut/LinkOut.json:1:1: error: the app refuses to read this file: it leads outside the content folder (a symbolic link?)",
        "GameData/Locale/German/locale.json:3:3: error: missing key \"countdown_reached_zero\" in the global table of German: the game shows nothing where it asks for it",
        "GameData/LongList/LongList.json:14:7: error: code 4812: the card list \"1,2,3,4,5,6,7\" has 7 cards, but the screen has 6 card buttons: the rest are never shown",
        "GameData/LongText/Locale/English/locale.json:7:5: error: the English text of card 1 does not fit on the printed card, even in the smallest type: shorten it",
        "GameData/MachineCase/MachineCase.json:19:7: error: machine 5: there is no machine template \"Machines/valves\": did you mean \"Machines/Valves\"? (names are case-sensitive: the machine would open with no controls)",
        "GameData/ManualTime/ManualTime.json:8:53: warning: hidden object 1 has a \"time\" of 30 s, but in a Manual adventure reminders never show by themselves: the time is never used",
        "GameData/MissingPicture/Machines/Pictured.json:4:3: error: the picture \"door.png\" is not in the adventure's Machines folder",
        "GameData/NegativeMaxTime/NegativeMaxTime.json:5:3: error: \"maxTime\" is -60 s: the countdown must start between 1 s and 24 h (86400 s)",
        "GameData/NegativeTotalTime/NegativeTotalTime.json:6:3: error: \"totalTime\" is -1 s: the time budget must be 0 (none) or up to 24 h (86400 s)",
        "GameData/NoCover/NoCover.json:2:3: warning: adventure \"NoCover\" has no cover: neither Covers/NoCover.jpg in the content folder nor Covers/NoCover.png or .jpg among the resources; the menu shows a black square",
        "GameData/NoMachineCode/NoMachineCode.json:9:16: error: machine 41: its template \"Machines/Machine_Vosk_41\" ends by showing code 1, but there is no code 1: the machine closes showing nothing",
        "GameData/NoMachineHint/NoMachineHint.json:7:16: error: machine 72: its template \"Machines/Machine_Vosk_72\" has card-hint buttons, but there is no hint 72: the hint panel opens empty",
        "GameData/NoSolutionSwitch/Machines/Dead.json:4:3: error: no switch has a \"solutionIndex\" of 0 or more: the machine can never be solved",
        "GameData/NoWaitedMachine/NoWaitedMachine.json:9:16: error: machine 99: its template \"Machines/Machine_Talmor_99\" waits for machine 92 to be solved, but there is no machine 92: that step never comes",
        "GameData/NulText/Locale/English/locale.json:5:5: warning: \"localizations.code_1\" holds \\u0000: the text ends there (the players see \"Open\")",
        "GameData/NullText/Locale/English/locale.json:5:5: warning: \"localizations.code_1\" is null: the app reads it as the text \"null\" and shows that word",
        "GameData/NumberReserved/NumberReserved.json:9:3: warning: adventure number 90 switches on rules of its own, made for Tuto (a Penal code typed again costs nothing): choose another number, unless the adventure means them",
        "GameData/NumberTwice/NumberTwice.json:9:3: error: adventure number 130 is MachineCase's already: each adventure needs a number of its own",
        "GameData/SkinMissing/SkinMissing.json:10:3: warning: the skin \"Nowhere\" lacks GameBackground.png, Keypad.png and CardFrame.png in Skins/Nowhere/ of the content folder: the game keeps the built-in picture there and logs the miss",
        "GameData/Untranslated/Locale/English/locale.json:7:3: warning: 1 text is not yet translated into English (listed in \"untranslated\"): the game shows it as the table holds it",
        "GameData/UnusedForm/Machines/Spare.json:1:1: warning: no machine of the adventure opens \"Spare\" (a machine record with \"name\": \"Spare\")",
        "GameData/WireColour/Machines/Wires.json:5:32: error: switch 2: there is no colour \"mauve\": the switch shows none (the colours are blue, red, green, yellow, white, black, grey, gold, brown, cream, ice, rust)",
        "GameData/WireColour/Machines/Wires.json:6:32: warning: switch 3: a \"mark\" without a \"colour\" never shows (the mark is drawn on the colour)"
    };
    // The whole vectors are compared, so a missing line, an extra one or a changed order fails the
    // test. A fixture that sets off a second diagnostic by accident is therefore noticed too,
    // unless it is one of the two kinds filtered out here.
    std::vector<std::string> found;
    // The fixture holds only the English and German global tables, and
    // covers for none of its adventures: the cover rule has its own folder.
    for (const std::string& line : Lines(Repo() + "/tests/tools/fixtures/faults"))
        if (line.find("missing string table: the app accepts") == std::string::npos &&
            (line.find("has no cover") == std::string::npos || line.rfind("GameData/NoCover/", 0) == 0))
            found.push_back(line);
    EXPECT_EQ(found, expected);
}

// Every interface text the game's code looks up by a literal key, with no
// text to fall back on, is one the checker asks the global tables for.
TEST(GlobalKeysTest, CoverEveryLiteralLookupInTheGame) {
    const auto& known = GlobalInterfaceKeys();
    // Keys a machine template asks for are checked through the machine catalogue.
    std::vector<std::string> machineKeys = {"machine01_help"};
    // Both key lists of a template are accepted, since a literal found under src/machines may be
    // named in either. These keys are kept apart from `known`, so a key that only a machine needs
    // isn't demanded of the global tables.
    for (const MachineTemplateInfo& t : MachineCatalog::BuiltIn()) {
        machineKeys.insert(machineKeys.end(), t.needs.keys.begin(), t.needs.keys.end());
        machineKeys.insert(machineKeys.end(), t.needs.labelKeys.begin(), t.needs.labelKeys.end());
    }
    // Counts the lookups that were really compared, repeats included. Without it, a scan that
    // matched nothing would pass, because no expectation would ever run.
    int seen = 0;
    for (const char* dir : {"src/game", "src/machines", "src/frontend"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Repo() + "/" + dir)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Each pattern ends with the opening quote, so adding its length to `at` lands on the
            // first character of the key. For Tr("yes") the pattern is 4 characters long and the
            // key starts at at + 4. The last two patterns catch the branches of a conditional.
            for (const char* call : {"Tr(\"", "Lookup(\"", "instance()[\"", "? \"", ": \""}) {
                for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                    const size_t start = at + std::string(call).size();
                    const size_t end = text.find('"', start);
                    const std::string key = text.substr(start, end - start);
                    const char after = end + 1 < text.size() ? text[end + 1] : ' ';
                    // A literal that is the whole key: Tr("yes"), Lookup(a ? "b" : "c").
                    const bool whole = after == ')' || after == ']' || (after == ' ' && text.compare(end + 1, 3, " : ") == 0);
                    // Drops literals that don't have the shape of a key: anything with a character
                    // outside small letters, digits and underscore, and single words without an
                    // underscore, apart from the three listed. A new one-word key has to be added
                    // here or its lookups go unchecked.
                    if (!whole || key.empty() || key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos ||
                        (key.find('_') == std::string::npos && key != "yes" && key != "no" && key != "score"))
                        continue;
                    // The text from the start of the line up to the match must contain the call.
                    // In Lookup(a ? "x_a" : "x_b") the first branch is found by the "?" pattern
                    // and the second by the ":" pattern. A branch on a later line than its call is
                    // not counted. On the first line of a file rfind gives npos, and npos + 1
                    // wraps to 0, the start of the text.
                    if (std::string(call) == "? \"" || std::string(call) == ": \"") {
                        // Only the two branches of a lookup's argument.
                        const size_t line = text.rfind('\n', at);
                        const std::string head = text.substr(line + 1, at - line);
                        if (head.find("Lookup(") == std::string::npos && head.find("Tr(") == std::string::npos) continue;
                    }
                    ++seen;
                    const bool listed = std::find(known.begin(), known.end(), key) != known.end() ||
                                        std::find(machineKeys.begin(), machineKeys.end(), key) != machineKeys.end();
                    EXPECT_TRUE(listed) << key << " (" << entry.path().filename().string() << ")";
                }
            }
        }
    }
    EXPECT_GT(seen, 20);  // the scan found the game's lookups at all
}

// The screens name their words, tooltips and questions as literal keys of
// the global table wherever they are built (a label, a tooltip, a button):
// every key of the English table that the app's code names is one the
// checker asks every global table for.
TEST(GlobalKeysTest, CoverEveryGlobalKeyTheScreensName) {
    const auto& known = GlobalInterfaceKeys();
    std::ifstream table(Repo() + "/assets/content/GameData/Locale/English/locale.json");
    // If the table has no "localizations", this is null, contains() is false for every key, and
    // the count at the end fails the test.
    const nlohmann::json english = nlohmann::json::parse(table)["localizations"];
    auto isGlobalKey = [&](const std::string& key) { return english.contains(key); };
    int seen = 0;
    // Wider than the scan above: all of src, headers included, and any string literal whatever
    // call surrounds it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Repo() + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Quotes are taken in pairs. Moving `at` to the closing quote makes the next search start
        // after it, so the text between two literals isn't read as a literal itself.
        for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
            const size_t end = text.find('"', at + 1);
            if (end == std::string::npos) break;
            const std::string key = text.substr(at + 1, end - at - 1);
            at = end;
            if (key.empty() || key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) continue;
            // Being in the English table decides what counts as a key, so no rule about
            // underscores is needed here, and ordinary words that the table lacks are passed over.
            if (key == "machine01_help" || !isGlobalKey(key)) continue;  // a machine's key is the catalogue's
            ++seen;
            EXPECT_TRUE(std::find(known.begin(), known.end(), key) != known.end())
                << key << " (" << entry.path().filename().string() << ")";
        }
    }
    EXPECT_GT(seen, 100);  // the scan found the screens' keys at all
}

TEST_F(FaultsTest, ControlCharactersArePrintedAsEscapes) {
    Diagnostic d{"a\x1b[31m.json", {1, 1}, Severity::Warning, "bell\x07 tab\t line\nnext \xc2\x9b c1"};
    EXPECT_EQ(d.ToString(), "a\\x1b[31m.json:1:1: warning: bell\\x07 tab\\t line\\nnext \\u009b c1");
}

}  // namespace
}  // namespace kavrin::tools
