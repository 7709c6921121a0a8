/*
 * Fills an adventure's string tables with the source-language texts they lack. AddMissingKeys
 * loads the adventure, its machines and its deck, gathers the keys they need, and looks for a
 * source text for each in the adventure's own table, then the global one. It then takes one locale
 * at a time: it compares the keys with that locale's tables, builds the whole new file text in
 * memory, and writes it in one go, so a failed edit leaves that table as it was. A problem with
 * one locale sets the status to 1 and the loop goes on to the next.
 */
#include "TranslationKeys.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "AuthorFile.h"
#include "Deck.h"
#include "DeckTexts.h"
#include "JsonPositions.h"
#include "JsonTextEdit.h"
#include "MachineCatalog.h"
#include "MachineChecks.h"
#include "MessageKeys.h"
#include "RecordSchema.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"
#include "content/AdventureOffer.h"
#include "content/LoadLocalization.h"
#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The locale whose texts stand in for the others: the one every adventure
// is written in first, and the one the printed deck falls back on.
constexpr const char* kSourceLocale = kDeckFallbackLocale;

using Texts = std::map<std::string, std::string>;

// Two fields tell three cases apart in AddMissingKeys: with no `file` a new table is written, with
// `file` set but `readable` false the table is left alone, and with both set its text is edited.
struct Table {
    std::optional<SourceFile> file;  // nothing: no such file
    Texts texts;
    bool readable = false;
};

// Every early return leaves `readable` false, so a caller must test it before relying on `texts`:
// an unreadable table and an empty one both give no texts. What went wrong goes to `report`; for
// the global tables AddMissingKeys passes one that it does not print.
Table ReadTable(const fs::path& file, const fs::path& contentRoot, Report& report) {
    Table t;
    if (!PathExists(file)) return t;
    t.file = SourceFile::Load(file, file.lexically_normal().string(), report, contentRoot);
    if (!t.file || !t.file->root() || !t.file->root()->IsObject()) return t;
    Nolvarine::LoadLocalization bound;
    if (!t.file->Bind(StringTableSchema(), &bound, report)) return t;
    for (const auto& [key, text] : bound.localizations) t.texts[key] = text;
    t.readable = true;
    return t;
}

// Every key the adventure's texts are looked up by, in the order an author
// reads them: the game's own, the machines' captions, then the cards.
std::vector<std::string> NeededKeys(const AdventureCfg& cfg, const MachineCatalog& machines, const Deck* deck) {
    // The vector keeps the order and the set drops repeats: a key shared by two codes is returned
    // once, where it first came up.
    std::vector<std::string> keys;
    std::set<std::string> seen;
    auto add = [&](const std::string& k) {
        if (!k.empty() && seen.insert(k).second) keys.push_back(k);
    };
    for (const MessageKey& k : KeysLookedUp(cfg)) add(k.key);
    for (const MessageKey& k : MachineKeys(cfg, machines, true)) add(k.key);
    for (const MessageKey& k : MachineKeys(cfg, machines, false)) add(k.key);
    if (deck)
        for (const DeckCard& c : deck->cards) {
            add(DeckCard::TitleKey(c.number));
            add(DeckCard::TextKey(c.number));
        }
    return keys;
}

// The locales the adventure is played in, and any other whose table it has.
std::vector<std::string> TargetLocales(const AdventureCfg& cfg, const fs::path& folder) {
    std::vector<std::string> out;
    for (const std::string& l : Nolvarine::LocaleGlobals::languages()) {
        const bool played = OfferOf(cfg, l) != AdventureOffer::Hidden;
        if (l != kSourceLocale && (played || PathExists(TableFile(folder, l)))) out.push_back(l);
    }
    return out;
}

// The keys listed as waiting for their translation.
std::set<std::string> ListedUntranslated(const SourceFile& file) {
    // The file must have a root node, which ReadTable's `readable` vouches for. A missing member,
    // or one that is not an array, gives an empty set.
    std::set<std::string> out;
    const engine::JsonNode* list = file.root()->Find("untranslated");
    for (int i = 0; list && list->IsArray() && i < list->Count(); ++i) out.insert(list->At(i)->Text());
    return out;
}

std::string NewTable(const std::string& locale, const std::vector<std::pair<std::string, std::string>>& added) {
    nlohmann::ordered_json table;
    table["language"] = locale;
    table["localizations"] = nlohmann::ordered_json::object();
    table["untranslated"] = nlohmann::ordered_json::array();
    for (const auto& [key, text] : added) {
        table["localizations"][key] = text;
        table["untranslated"].push_back(key);
    }
    // Letters outside ASCII are written as they are, and bytes that are not valid UTF-8 become the
    // replacement character; the library's default handler would throw on them.
    return table.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The table's text with the keys added and listed; nothing when the file
// has no place for them (told in `why`).
std::optional<std::string> EditedTable(const SourceFile& file,
                                       const std::vector<std::pair<std::string, std::string>>& added, std::string& why) {
    std::string text = file.text();
    const engine::JsonNode* root = file.root();
    const engine::JsonNode* texts = root->Find("localizations");
    if (texts && !texts->IsObject()) {
        why = "its \"localizations\" is not an object";
        return std::nullopt;
    }
    if (!texts) {
        // A table without the member gets it whole, in one append at the root. Two keys give the
        // opening brace, a line for each with a comma between them, and the closing brace on a
        // line of its own.
        std::string member = "\"localizations\": {";
        for (size_t i = 0; i < added.size(); ++i)
            member += (i ? ",\n  " : "\n  ") + JsonQuote(added[i].first) + ": " + JsonQuote(added[i].second);
        if (!AppendJsonEntry(text, "", member + "\n}")) return std::nullopt;
    } else {
        for (const auto& [key, value] : added)
            if (!AppendJsonEntry(text, "/localizations", JsonQuote(key) + ": " + JsonQuote(value))) return std::nullopt;
    }
    const engine::JsonNode* list = root->Find("untranslated");
    if (list && !list->IsArray()) {
        why = "its \"untranslated\" is not a list of keys";
        return std::nullopt;
    }
    // A key can be listed already while its text is missing; it gets the text back but no second
    // entry in the list.
    const std::set<std::string> listed = ListedUntranslated(file);
    std::vector<std::string> toList;
    for (const auto& entry : added)
        if (!listed.count(entry.first)) toList.push_back(entry.first);
    if (toList.empty()) return text;
    if (!list) {
        std::string member = "\"untranslated\": [";
        for (size_t i = 0; i < toList.size(); ++i) member += (i ? ",\n  " : "\n  ") + JsonQuote(toList[i]);
        if (!AppendJsonEntry(text, "", member + "\n]")) return std::nullopt;
    } else {
        for (const std::string& key : toList)
            if (!AppendJsonEntry(text, "/untranslated", JsonQuote(key))) return std::nullopt;
    }
    return text;
}

}  // namespace

int AddMissingKeys(const KeysOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& id = options.adventure;
    // The name is checked before it becomes part of a path; an empty answer means there is no
    // problem with it.
    if (std::string why = AdventureNameProblem(id); !why.empty()) {
        err << "kavrin-tools keys: " << why << "\n";
        return 2;
    }
    const fs::path contentRoot = options.contentDir;
    const fs::path gameData = contentRoot / "GameData";
    const fs::path folder = gameData / id;
    const fs::path adventureFile = folder / (id + ".json");
    if (!IsRegularFile(adventureFile)) {
        err << "kavrin-tools keys: no adventure file " << adventureFile.string() << "\n";
        return 2;
    }
    Report report;
    std::optional<SourceFile> file = SourceFile::Load(adventureFile, adventureFile.lexically_normal().string(), report, contentRoot);
    AdventureCfg cfg;
    if (!file || !file->root() || !file->Bind(AdventureSchema(), &cfg, report)) {
        report.Print(err);
        err << "kavrin-tools keys: " << adventureFile.string()
            << " does not bind: the keys it needs cannot be told (mend what check reports first)\n";
        return 2;
    }
    Report quiet;  // the machines' and the deck's own faults are check's to tell
    MachineCatalog machines;
    CheckMachineForms(folder, contentRoot, folder.lexically_normal().string(), machines, quiet);
    std::optional<Deck> deck;
    if (IsRegularFile(DeckFile(folder))) deck = LoadDeck(DeckFile(folder), DeckFile(folder).string(), quiet);
    const std::vector<std::string> keys = NeededKeys(cfg, machines, deck ? &*deck : nullptr);

    Report tables;
    const Table source = ReadTable(TableFile(folder, kSourceLocale), contentRoot, tables);
    const Table sourceGlobal = ReadTable(TableFile(gameData, kSourceLocale), contentRoot, quiet);
    if (!source.readable) {
        tables.Print(err);
        err << "kavrin-tools keys: " << id << " has no readable " << kSourceLocale << " table ("
            << TableFile(folder, kSourceLocale).string() << "): its texts are what the other tables start from\n";
        return 2;
    }
    // The adventure's own text wins over the global one. The pointer goes into `source` or
    // `sourceGlobal`, which are const and live until the function returns, so it stays valid
    // through the loop.
    auto english = [&](const std::string& key) -> const std::string* {
        if (auto it = source.texts.find(key); it != source.texts.end()) return &it->second;
        if (auto it = sourceGlobal.texts.find(key); it != sourceGlobal.texts.end()) return &it->second;
        return nullptr;
    };
    // A key with no source text is named here and skipped for every locale below, and the status
    // stays 1 even when all the tables are then written.
    int status = 0;
    std::vector<std::string> unwritten;
    for (const std::string& key : keys)
        if (!english(key)) unwritten.push_back(key);
    if (!unwritten.empty()) {
        err << "kavrin-tools keys: " << unwritten.size() << " key(s) have no " << kSourceLocale
            << " text to start from; write them in " << TableFile(folder, kSourceLocale).string() << " first:";
        for (const std::string& k : unwritten) err << " " << k;
        err << "\n";
        status = 1;
    }
    for (const std::string& locale : TargetLocales(cfg, folder)) {
        const fs::path path = TableFile(folder, locale);
        const Table table = ReadTable(path, contentRoot, tables);
        const Table global = ReadTable(TableFile(gameData, locale), contentRoot, quiet);
        if (table.file && !table.readable) {
            tables.Print(err);
            // Printed problems are dropped, so the next unreadable table does not print them
            // again.
            tables = Report();
            err << "kavrin-tools keys: " << path.string() << " cannot be read: nothing added to it\n";
            status = 1;
            continue;
        }
        std::vector<std::pair<std::string, std::string>> added, refreshed;
        const std::set<std::string> waiting = table.file ? ListedUntranslated(*table.file) : std::set<std::string>();
        for (const std::string& key : keys) {
            const std::string* text = english(key);
            // A key that the locale's global table holds needs no entry in the adventure's table.
            if (!text || global.texts.count(key)) continue;
            // Suppose the source text is now "Open it". A table without the key gets "Open it";
            // one that holds the older "Open" is set to "Open it" if the key is still listed, and
            // left alone if it is not.
            auto own = table.texts.find(key);
            if (own == table.texts.end()) added.emplace_back(key, *text);
            // A stand-in follows its English text until someone translates it.
            else if (waiting.count(key) && own->second != *text) refreshed.emplace_back(key, *text);
        }
        if (added.empty() && refreshed.empty()) {
            out << locale << ": every key is there\n";
            continue;
        }
        // This stands as the reason when an edit fails without giving one of its own.
        std::string why = "it has no place for them";
        std::optional<std::string> text = table.file ? EditedTable(*table.file, added, why) : NewTable(locale, added);
        // One replacement that fails drops the whole text, added keys included, so nothing half
        // done is written.
        for (const auto& [key, value] : refreshed)
            if (text && !ReplaceJsonValue(*text, JsonPositions::Child("/localizations", key), JsonQuote(value))) text.reset();
        std::string error;
        if (!text) {
            err << "kavrin-tools keys: " << path.string() << ": " << why << ": nothing added to it\n";
            status = 1;
        } else if (!WriteAuthorFile(path, *text, error)) {
            err << "kavrin-tools keys: " << error << "\n";
            status = 1;
        } else {
            out << locale << ": ";
            if (!added.empty())
                out << added.size() << (added.size() == 1 ? " key" : " keys") << " added in " << kSourceLocale
                    << (table.file ? ", listed in \"untranslated\"" : " to a new table, listed in \"untranslated\"");
            if (!refreshed.empty())
                out << (added.empty() ? "" : "; ") << refreshed.size() << " untranslated "
                    << (refreshed.size() == 1 ? "text" : "texts") << " set to the " << kSourceLocale << " text again";
            out << " (" << path.string() << ")\n";
        }
    }
    return status;
}

}  // namespace kavrin::tools
