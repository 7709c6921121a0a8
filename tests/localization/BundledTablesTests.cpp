// The bundled string tables: every language the settings offer has every key of
// the English table, in its own words. A table copied from English would pass
// every other test while the players read English under their own flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/Binder.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"
#include "content/LoadLocalization.h"
#include "localization/LocaleGlobals.h"

namespace fs = std::filesystem;

namespace {

// Polish is accepted but its button is inactive: a Polish device plays in
// English, so its table stays English on purpose.
const std::vector<std::string> kInactive = {"Polish"};

fs::path GameData() { return fs::path(std::getenv("KAVRIN_SOURCE_DIR")) / "assets/content/GameData"; }

std::optional<Nolvarine::LoadLocalization> ReadTable(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::ParseJson(text.str());
    if (!doc.ok()) return std::nullopt;
    Nolvarine::LoadLocalization table;
    kavrin::NodeToObject(table, doc.root.get());
    return table;
}

// Words a translation may share with English: one word on its own ("OK",
// "Pause", a sound name, a link), or no word at all (a code, a number).
bool MayEqualEnglish(const std::string& text) {
    std::istringstream words(text);
    int count = 0;
    for (std::string w; words >> w;)
        if (std::any_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) ++count;
    return count <= 1;
}

std::vector<std::string> OfferedLanguages() {
    std::vector<std::string> out;
    for (const std::string& l : Nolvarine::LocaleGlobals::languages())
        if (l != "English" && std::find(kInactive.begin(), kInactive.end(), l) == kInactive.end()) out.push_back(l);
    return out;
}

// Each fault of `table` against the English one, one line each.
std::vector<std::string> Faults(const Nolvarine::LoadLocalization& english, const Nolvarine::LoadLocalization& table,
                                const std::string& where) {
    std::vector<std::string> faults;
    for (const auto& [key, text] : english.localizations) {
        auto it = table.localizations.find(key);
        if (it == table.localizations.end()) faults.push_back(where + ": missing key \"" + key + "\"");
        else if (it->second == text && !MayEqualEnglish(text))
            faults.push_back(where + ": \"" + key + "\" is still the English text \"" + text + "\"");
    }
    return faults;
}

TEST(BundledTables, WordsThatMayStayEnglish) {
    struct Case { const char* text; bool may; };
    const Case cases[] = {{"OK", true}, {"4242", true}, {"tuto_hello", true}, {"{0} min", true},
                          {"Take these cards:", false}, {"Kavrin - Prototype", false}, {"", true}};
    for (const Case& c : cases) EXPECT_EQ(MayEqualEnglish(c.text), c.may) << c.text;
}

// Box names come from the global table ("box_" + the box's ID in lower case),
// so every box of the catalogue needs its key there; the test below then asks
// every language for it.
TEST(BundledTables, EveryBoxOfTheCatalogueHasItsName) {
    auto english = ReadTable(GameData() / "Locale/English/locale.json");
    ASSERT_TRUE(english);
    std::ifstream in(GameData() / "Kavrin.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::ParseJson(text.str());
    ASSERT_TRUE(doc.ok());
    const engine::JsonNode* boxes = doc.root->Find("boxes");
    ASSERT_TRUE(boxes && boxes->Count() > 0);
    for (int i = 0; i < boxes->Count(); ++i) {
        const engine::JsonNode* id = boxes->At(i)->Find("ID");
        ASSERT_TRUE(id);
        std::string key = "box_" + id->Text();
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(english->localizations.count(key)) << "no name for box " << id->Text() << " (key \"" << key << "\")";
    }
}

TEST(BundledTables, EveryOfferedLanguageHasTheGlobalTableInItsOwnWords) {
    auto english = ReadTable(GameData() / "Locale/English/locale.json");
    ASSERT_TRUE(english && !english->localizations.empty());
    const auto languages = OfferedLanguages();
    ASSERT_GE(languages.size(), 8u) << "the settings offer nine languages";
    for (const std::string& language : languages) {
        const fs::path file = GameData() / "Locale" / language / "locale.json";
        auto table = ReadTable(file);
        ASSERT_TRUE(table) << file << " is missing or broken";
        EXPECT_EQ(table->language, language) << file;
        for (const std::string& fault : Faults(*english, *table, language)) ADD_FAILURE() << fault;
    }
}

// The languages an adventure is written in: its "languages" among the offered
// ones; all of them when it names none (the menu offers it everywhere).
std::vector<std::string> AdventureLanguages(const fs::path& adventureFile) {
    std::ifstream in(adventureFile);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = engine::ParseJson(text.str());
    const engine::JsonNode* list = doc.ok() ? doc.root->Find("languages") : nullptr;
    std::vector<std::string> out;
    for (const std::string& l : OfferedLanguages()) {
        bool listed = !list;
        for (int i = 0; list && i < list->Count(); ++i) listed = listed || list->At(i)->Text() == l;
        if (listed) out.push_back(l);
    }
    return out;
}

TEST(BundledTables, EveryAdventureHasItsTablesInItsOwnLanguages) {
    int adventures = 0;
    for (const auto& entry : fs::directory_iterator(GameData())) {
        const std::string id = entry.path().filename().string();
        const fs::path file = entry.path() / (id + ".json");
        if (!entry.is_directory() || !fs::exists(file)) continue;
        ++adventures;
        auto english = ReadTable(entry.path() / "Locale/English/locale.json");
        ASSERT_TRUE(english) << id << " has no English table";
        for (const std::string& language : AdventureLanguages(file)) {
            auto table = ReadTable(entry.path() / "Locale" / language / "locale.json");
            ASSERT_TRUE(table) << id << " in " << language << ": missing or broken table";
            for (const std::string& fault : Faults(*english, *table, id + " in " + language)) ADD_FAILURE() << fault;
        }
    }
    EXPECT_GE(adventures, 5);
}

}  // namespace
