// `keys`: the texts an adventure needs are added to each of its tables in
// English, listed as untranslated, without touching the rest of the file;
// `check` then counts them per table and the deck prints them in English.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "Deck.h"
#include "DeckTexts.h"
#include "TranslationKeys.h"
#include "engine/core/Engine.h"

namespace kavrin::tools {
namespace {

namespace fs = std::filesystem;

std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        _root = fs::temp_directory_path() / ("kavrin-keys-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::copy(fs::path(Repo()) / "tests/tools/fixtures/keys", _root, fs::copy_options::recursive);
    }
    void TearDown() override {
        fs::remove_all(_root);
        engine::Engine::Get().Reset();
    }

    int Keys(std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int status = AddMissingKeys({"Harbour", _root}, o, e);
        out = o.str();
        err = e.str();
        return status;
    }

    fs::path Table(const std::string& locale) const { return _root / "GameData/Harbour/Locale" / locale / "locale.json"; }

    fs::path _root;
};

TEST_F(KeysTest, EveryTableGetsTheEnglishTextsListedAsUntranslated) {
    std::string out, err;
    // hint 1's second level has no English text yet: everything else is added, and that is told.
    EXPECT_EQ(Keys(out, err), 1);
    EXPECT_NE(err.find("1 key(s) have no English text to start from"), std::string::npos) << err;
    EXPECT_NE(err.find(": hint_1\n"), std::string::npos) << err;
    // The French table keeps its four-space layout and its own texts; the
    // new keys come at the end, one a line, and join its list.
    EXPECT_EQ(Read(Table("French")),
              "{\n"
              "    \"language\": \"French\",\n"
              "    \"localizations\": {\n"
              "        \"title\": \"The Harbour\",\n"
              "        \"code_7305\": \"Le bateau est à vous !\",\n"
              "        \"code_4512\": \"The crane turns.\\nTake card 2.\",\n"
              "        \"hint_1_first\": \"Count the masts.\",\n"
              "        \"card_1_title\": \"The quay\",\n"
              "        \"card_1_text\": \"Four masts, five gulls.\",\n"
              "        \"card_2_title\": \"The boat\",\n"
              "        \"card_2_text\": \"Its name is painted: 7305.\"\n"
              "    },\n"
              "    \"untranslated\": [\"title\", \"code_4512\", \"hint_1_first\", \"card_1_title\", \"card_1_text\", "
              "\"card_2_title\", \"card_2_text\"]\n"
              "}\n");
    // German had no table: it gets one. Languages the adventure is not
    // offered in get none.
    const std::string german = Read(Table("German"));
    EXPECT_NE(german.find("\"language\": \"German\""), std::string::npos);
    EXPECT_NE(german.find("\"code_7305\": \"The boat is yours!\""), std::string::npos);
    EXPECT_NE(german.find("\"untranslated\": [\n    \"title\","), std::string::npos) << german;
    EXPECT_FALSE(fs::exists(Table("Dutch")));

    // A second run finds nothing to add and changes nothing.
    const std::string french = Read(Table("French"));
    EXPECT_EQ(Keys(out, err), 1);
    EXPECT_NE(out.find("French: every key is there"), std::string::npos) << out;
    EXPECT_EQ(Read(Table("French")), french);
    EXPECT_EQ(Read(Table("German")), german);

    // The English texts are rewritten: a stand-in follows its English text,
    // a translation stays as its translator wrote it.
    std::string english = Read(Table("English"));
    for (auto [from, to] : {std::pair<std::string, std::string>{"The crane turns.", "The old crane turns."},
                            {"The boat is yours!", "The boat is all yours!"}})
        english.replace(english.find(from), from.size(), to);
    std::ofstream(Table("English"), std::ios::binary) << english;
    EXPECT_EQ(Keys(out, err), 1);
    EXPECT_NE(out.find("French: 1 untranslated text set to the English text again"), std::string::npos) << out;
    std::string expected = french;
    expected.replace(expected.find("The crane turns."), 16, "The old crane turns.");
    EXPECT_EQ(Read(Table("French")), expected);  // "Le bateau est à vous !" kept
    EXPECT_NE(Read(Table("German")).find("\"code_7305\": \"The boat is all yours!\""), std::string::npos);
}

TEST_F(KeysTest, CheckCountsThemPerTableAndTheDeckPrintsThemInEnglish) {
    std::string out, err;
    Keys(out, err);
    std::vector<std::string> lines;
    for (const Diagnostic& d : CheckContent({_root, fs::path(Repo()) / "assets/resources"}).Sorted())
        if (d.path.find("Harbour/Locale/") != std::string::npos) lines.push_back(d.path.substr(d.path.find("Locale/")) + ": " + d.message);
    const std::vector<std::string> expected = {
        "Locale/English/locale.json: missing key \"hint_1\" in English (the text of hint 1, Harbour.json hints[1])",
        "Locale/French/locale.json: missing key \"hint_1\" in French (the text of hint 1, Harbour.json hints[1])",
        "Locale/French/locale.json: 7 texts are not yet translated into French (listed in \"untranslated\"): the game "
        "shows them as the table holds them",
        "Locale/German/locale.json: missing key \"hint_1\" in German (the text of hint 1, Harbour.json hints[1])",
        "Locale/German/locale.json: 8 texts are not yet translated into German (listed in \"untranslated\"): the game "
        "shows them as the table holds them",
    };
    EXPECT_EQ(lines, expected);

    Report report;
    std::optional<Deck> deck = LoadDeck(DeckFile(_root / "GameData/Harbour"), "deck", report);
    ASSERT_TRUE(deck);
    const DeckTexts french = LoadDeckTexts(*deck, _root / "GameData/Harbour", "French", report);
    EXPECT_EQ(french.fellBack, 5);  // the title and the four card texts
    EXPECT_EQ(french.title, "The Harbour");
    EXPECT_EQ(french.cards[0].text, "Four masts, five gulls.");
}

}  // namespace
}  // namespace kavrin::tools
