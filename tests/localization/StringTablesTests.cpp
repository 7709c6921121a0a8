// The string tables: merging files, removing them, post-processing texts and
// the built-in lines of the default locale.
#include <filesystem>
#include <fstream>

#include "LocalizationFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "localization/LocalizedLibrary.h"
#include "localization/TextFormat.h"

using Nolvarine::LocaleGlobals;
using Nolvarine::LocalizationManager;

namespace {

using StringTables = LocalizationTest;

// Pins down how the string tables merge, look up, convert and drop texts, and how FormatText fills
// its placeholders. Add and Remove hand a JSON document to the manager behind Tables(), which
// keeps one table per language. The index operator answers for the locale set last, while
// GetLocalizationForLanguage names its table, and both give nullopt when there is nothing to find.
// Enabled libraries come into play only when the table has no answer and the default locale is in
// use. Load fills the tables from resource files and, unlike Add, keeps the texts as written.
TEST_F(StringTables, FirstFileWinsAndRemovalDropsSharedKeys) {
    Add(R"({"language":"English","localizations":{"title":"Global","ok":"OK"}})");
    Add(R"({"language":"English","localizations":{"title":"Adventure","code_1":"One"}})");
    LocaleGlobals::SetLocale("English");
    EXPECT_EQ(Tables()["title"], "Global");
    EXPECT_EQ(Tables()["code_1"], "One");

    // Removal goes by key and does not compare texts: this file says "Adventure" while the table
    // holds "Global", yet "title" is dropped. "ok" stays because the file does not name it.
    Remove(R"({"language":"English","localizations":{"title":"Adventure","code_1":"One"}})");
    EXPECT_EQ(Tables()["title"], std::nullopt) << "the global text went with the adventure file";
    EXPECT_EQ(Tables()["code_1"], std::nullopt);
    EXPECT_EQ(Tables()["ok"], "OK");
    // A shared key comes back only when the file that supplied it is added again.
    Add(R"({"language":"English","localizations":{"title":"Global"}})");
    EXPECT_EQ(Tables()["title"], "Global");
}

TEST_F(StringTables, TextsGoToTheTableOfTheirLanguage) {
    Add(R"({"language":"French","localizations":{"ok":"D'accord"}})");
    Add(R"({"language":"English","localizations":{"ok":"OK"}})");
    EXPECT_EQ(Tables().GetLocalizationForLanguage("French", "ok"), "D'accord");
    EXPECT_EQ(Tables().GetLocalizationForLanguage("French", "nope"), std::nullopt);
    EXPECT_EQ(Tables().GetLocalizationForLanguage("German", "ok"), std::nullopt) << "no table: nothing, no crash";
    LocaleGlobals::SetLocale("German");
    EXPECT_EQ(Tables()["ok"], std::nullopt) << "a locale without a table finds nothing";
}

TEST_F(StringTables, BadFilesAddNothingAndNeverCrash) {
    engine::LogCapture log;
    Tables().AddLocalizations(nullptr);
    // Without a language the texts have no table to go to. The file is refused with a log line,
    // and no table under an empty name may appear.
    Add(R"({"localizations":{"ok":"OK"}})");
    // A language without texts is accepted and leaves an empty table, which is why "English" is
    // expected to exist below.
    Add(R"({"language":"English"})");
    EXPECT_TRUE(log.Contains("without \"language\""));
    // Removing from a language that has no table must pass quietly.
    Remove(R"({"language":"Greek","localizations":{"ok":"x"}})");
    Tables().RemoveLocalizations(nullptr);
    EXPECT_TRUE(Tables().localizations().count("English"));
    EXPECT_TRUE(Tables().localizations().at("English").empty());
    EXPECT_FALSE(Tables().localizations().count(""));
}

TEST_F(StringTables, PostProcessingInEveryLocale) {
    const std::string nbsp = "\xC2\xA0";
    struct Case { std::string in; std::string out; };
    // A plain space right before closing punctuation becomes a no-break one, and only that space:
    // of the two in "Deux  ?" the first stays. Spaces before a dash, after an opening quote or at
    // the end are left alone. A written backslash and n turn into a line break, and a written \r
    // before them disappears. In the case with two backslashes, the first stays and the second
    // goes with the n.
    const Case cases[] = {
        {"Vraiment ?", "Vraiment" + nbsp + "?"},
        {"Oui !", "Oui" + nbsp + "!"},
        {"Note : a ; b , c .", "Note" + nbsp + ": a" + nbsp + "; b" + nbsp + ", c" + nbsp + "."},
        {"\xC2\xAB Bonjour \xC2\xBB", "\xC2\xAB Bonjour" + nbsp + "\xC2\xBB"},
        {"Deux  ?", "Deux " + nbsp + "?"},
        {"a - b", "a - b"},
        {"Sans" + nbsp + "?", "Sans" + nbsp + "?"},
        {"ligne\\nsuivante", "ligne\nsuivante"},
        {"ligne\\r\\nsuivante", "ligne\nsuivante"},
        {"\\\\n", "\\\n"},
        {"fin ", "fin "},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizationManager::ConvertString(c.in), c.out) << c.in;

    for (const char* locale : {"English", "French", "Russian"}) {
        // In this raw string JSON reads the two backslashes as one, so the table receives a
        // backslash and an n, and the conversion on adding makes the line break.
        Add(std::string(R"({"language":")") + locale + R"(","localizations":{"q":"Really ?\\nYes"}})");
        EXPECT_EQ(Tables().GetLocalizationForLanguage(locale, "q"), "Really" + nbsp + "?\nYes") << locale;
    }
    LocaleGlobals::SetLocale("English");
    Tables().Set("raw", "keep ? \\n");
    EXPECT_EQ(Tables()["raw"], "keep ? \\n") << "texts set by code are stored as given";
}

TEST_F(StringTables, WritingWithoutATableDoesNothing) {
    LocaleGlobals::SetLocale("French");
    // Set must not create the missing table, so the text is dropped and the set of tables stays
    // empty.
    Tables().Set("k", "v");
    EXPECT_EQ(Tables()["k"], std::nullopt);
    EXPECT_TRUE(Tables().localizations().empty());
}

TEST_F(StringTables, LibrariesAnswerOnlyInTheDefaultLocaleWhileEnabled) {
    Add(R"({"language":"English","localizations":{"ok":"OK"}})");
    Add(R"({"language":"French","localizations":{"ok":"D'accord"}})");
    auto* go = engine::GameObject::Create("Lib");
    auto* lib = go->AddComponent<Nolvarine::LocalizedLibrary>();
    // The repeated "welcome" tests which line wins, and "ok" competes with the table's own text.
    lib->localizedLines = {{"welcome", "Welcome", "Bienvenue"}, {"welcome", "Second", ""}, {"ok", "Library OK", ""}};

    ASSERT_EQ(LocaleGlobals::defaultLocale(), "English");
    LocaleGlobals::SetLocale("English");
    EXPECT_EQ(Tables()["welcome"], "Welcome") << "first matching line";
    EXPECT_EQ(Tables()["ok"], "OK") << "the table comes first";
    // The library lists its lines as they are, duplicates included, though a lookup uses just the
    // first match.
    EXPECT_EQ(lib->GetTexts().size(), 3u);
    LocaleGlobals::SetLocale("French");
    // The French table has no such key and the library stays silent outside the default locale,
    // even though its line carries "Bienvenue".
    EXPECT_EQ(Tables()["welcome"], std::nullopt);

    LocaleGlobals::SetLocale("English");
    lib->SetEnabled(false);
    EXPECT_EQ(Tables()["welcome"], std::nullopt);
    lib->SetEnabled(true);
    EXPECT_EQ(Tables()["welcome"], "Welcome");
    engine::Object::DestroyImmediate(go);
    // Once destroyed, the library must be out of the lookup at once, as the disabled one was.
    EXPECT_EQ(Tables()["welcome"], std::nullopt);
}

TEST_F(StringTables, LoadReadsEveryAcceptedLanguageFromResources) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("kavrin_locres_" + std::to_string(::getpid()));
    fs::create_directories(root / "locale/French");
    fs::create_directories(root / "locale/German");
    // The language inside the file contradicts its folder on purpose, to show which of the two
    // names the table. The temporary stream closes at the end of the statement, so the text is on
    // disk before Load reads it.
    std::ofstream(root / "locale/French/locale.json") << R"({"language":"Dutch","localizations":{"q":"Vraiment ?"}})";
    // The JSON breaks off in the middle of an object, which makes the file present but unreadable,
    // unlike the English one, which does not exist.
    std::ofstream(root / "locale/German/locale.json") << R"({"language":"German","localizations":{"q":)";
    std::string savedRoot = engine::Resources::Root();
    engine::Resources::SetRoot(root.string());

    engine::LogCapture log;
    Tables().Load();
    // The root is shared by the whole process, so it is put back before the checks, where a
    // failure could no longer skip it.
    engine::Resources::SetRoot(savedRoot);
    fs::remove_all(root);

    // Accepted: English, French, German, ... in that order; German is broken.
    EXPECT_TRUE(Tables().localizations().at("English").empty()) << "missing resource: an empty table";
    EXPECT_EQ(Tables().GetLocalizationForLanguage("French", "q"), "Vraiment ?") << "stored as written, under its folder's name";
    EXPECT_FALSE(Tables().localizations().count("Dutch"));
    EXPECT_FALSE(Tables().localizations().count("German"));
    EXPECT_FALSE(Tables().localizations().count("Russian")) << "loading stops at the broken file";
    EXPECT_TRUE(log.Contains("Error opening Filelocale/German/locale.json:"));
}

}  // namespace

namespace {

// Placeholders are filled in one pass over the text: what an argument
// brings is never read as a placeholder again.
TEST(TextFormat, FillsEachPlaceholderOnceFromTheArguments) {
    struct Case { const char* pattern; std::vector<std::string> args; const char* shown; };
    // One pass matters in the case "{0} {1}" with "{1}" and "x": it gives "{1} x", where replacing
    // one number after the other would give "x x". An index may have several digits, so {10} takes
    // the eleventh argument, "ten". Braces that are empty, hold a letter or are not closed stay as
    // written.
    const Case cases[] = {
        {"Hint for card {0}", {"26"}, "Hint for card 26"},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"Saved in {0} ({1})", {"/home/{1}", "jpg"}, "Saved in /home/{1} (jpg)"},  // an argument holding "{1}"
        {"{0} {1}", {"{1}", "x"}, "{1} x"},
        {"Only {0} and {1}", {"one"}, "Only one and {1}"},  // no argument: kept as written
        {"{10} of {x} and {}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten of {x} and {}"},
        {"{0", {"a"}, "{0"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Nolvarine::FormatText(c.pattern, c.args), c.shown) << c.pattern;
}

}  // namespace
