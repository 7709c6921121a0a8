/*
 * Checks a whole content folder: the global string tables, the catalogue, then each adventure with
 * its machine forms, deck and string tables. CheckContent runs one Checker, which settles the
 * folders in its constructor and does the work in Run. The global tables and the catalogue are
 * read first, because the adventures are compared with the former and partly listed by the latter.
 * A file that fails to load or bind is reported and left out of the steps that depend on it, while
 * the rest of the check goes on. Findings gather in one shared Report.
 */
#include "ContentChecker.h"

#include <algorithm>
#include <map>
#include <set>

#include "AdventureRules.h"
#include "DeckChecker.h"
#include "MachineChecks.h"
#include "MessageKeys.h"
#include "StoryRules.h"
#include "ResourceNames.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"
#include "content/KavrinCfg.h"
#include "engine/core/Resources.h"
#include "localization/LoadLocalization.h"
#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The tutorial is offered by the menu on its own, whether or not a box
// lists it.
constexpr const char* kTutorialFolder = "Tuto";

// A string table with the file it came from, kept together because later findings about its keys
// need positions in that file. `usable` stays false on every early way out of LoadTable, and
// callers test it before using the other two.
struct Table {
    std::optional<SourceFile> file;
    Nolvarine::LoadLocalization bound;
    bool usable = false;  // bound, and filed under its own locale
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// State for one run. The members filled by the constructor are inputs to the whole check; _global
// and _catalogued are filled in stages by Run.
class Checker {
public:
    Checker(const CheckOptions& options, Report& report) : _report(report) {
        fs::path dir = options.contentDir;
        // "content/" has an empty last component, so its parent, "content", is taken instead;
        // otherwise the parent steps below would be one level off.
        if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();  // a trailing slash
        // Either the content folder or GameData itself may be given.
        _gameData = fs::is_directory(dir / "GameData") ? dir / "GameData" : dir;
        // A bare relative "GameData" has an empty parent path, for which "." stands in.
        _contentRoot = _gameData.parent_path().empty() ? fs::path(".") : _gameData.parent_path();
        fs::path resources = options.resourcesDir;
        // The default is a sibling of the content folder: /app/content/GameData leads to
        // /app/resources. The path is made absolute first because a short relative one has no two
        // parents to step up through.
        if (resources.empty()) resources = (fs::absolute(_gameData).lexically_normal().parent_path().parent_path() / "resources");
        // This sets a root for the whole process, not just for this object, and it stays set after
        // the check.
        engine::Resources::SetRoot(resources.string());
        _accepted = Nolvarine::LocaleGlobals::languages();
        _ruleOptions.machineTemplatesKnown = ResourceNames::AnyTemplateUnder("Machines/");
        _ruleOptions.eventTemplatesKnown = ResourceNames::AnyTemplateUnder("Events/");
    }

    // The order matters: GlobalTables fills _global, which the adventure tables are compared with,
    // and Catalogue fills _catalogued, which AdventureFolders reads.
    void Run() {
        // With neither the catalogue nor the Locale folder present, the path is probably wrong, so
        // one error replaces a missing-table error per locale. If either one exists the check goes
        // on.
        if (!fs::exists(_gameData / "Kavrin.json") && !fs::is_directory(_gameData / "Locale")) {
            _report.Error(Display(_gameData / "Kavrin.json"), {}, "no catalogue here: is this a content folder (it holds GameData/)?");
            return;
        }
        GlobalTables();
        Catalogue();
        for (const std::string& folder : AdventureFolders()) Adventure(folder);
    }

private:
    std::string Display(const fs::path& p) const { return p.lexically_normal().string(); }

    // One table file; reports it missing when `required`.
    Table LoadTable(const fs::path& file, const std::string& locale, const std::string& why) {
        Table t;
        if (!fs::exists(file)) {
            _report.Error(Display(file), {}, "missing string table: " + why);
            return t;
        }
        // The content root goes along so that a file leading outside it can be refused.
        t.file = SourceFile::Load(file, Display(file), _report, _contentRoot);
        if (!t.file || !t.file->root()) return t;
        if (!t.file->Bind(StringTableSchema(), &t.bound, _report)) return t;
        // The texts are checked before the language, so a table filed under the wrong locale still
        // gets its text findings.
        CheckTexts(*t.file, StringTableSchema(), _report);
        // A table that binds but names another language is returned unusable: its texts would
        // belong to that other locale, and looking for this locale's keys in it would only add
        // misleading errors.
        if (t.bound.language != locale) {
            t.file->Error(_report, t.file->Has("/language") ? "/language" : "",
                          "\"language\" is \"" + t.bound.language + "\" in the table of " + locale +
                              ": the app files its texts under \"language\", whatever the folder");
            return t;
        }
        t.usable = true;
        return t;
    }

    void GlobalTables() {
        for (const std::string& locale : _accepted) {
            // Stored even when unusable; GlobalTable filters such tables out for later users.
            _global[locale] = LoadTable(_gameData / "Locale" / locale / "locale.json", locale,
                                        "the app accepts " + locale + " and loads its global table");
            const Table& t = _global[locale];
            if (!t.usable) continue;
            for (const std::string& key : GlobalInterfaceKeys())
                if (!t.bound.localizations.count(key))
                    t.file->Error(_report, t.file->Has("/localizations") ? "/localizations" : "",
                                  "missing key \"" + key + "\" in the global table of " + locale +
                                      ": the game shows nothing where it asks for it");
        }
    }

    void Catalogue() {
        fs::path path = _gameData / "Kavrin.json";
        // Reached when the Locale folder exists without a catalogue. The adventures are still
        // checked afterwards, as AdventureFolders also searches the disk.
        if (!fs::exists(path)) {
            _report.Error(Display(path), {}, "missing catalogue file");
            return;
        }
        auto file = SourceFile::Load(path, Display(path), _report, _contentRoot);
        if (!file || !file->root()) return;
        KavrinCfg cfg;
        if (!file->Bind(CatalogueSchema(), &cfg, _report)) return;
        CheckTexts(*file, CatalogueSchema(), _report);
        for (size_t b = 0; b < cfg.boxes.size(); ++b) {
            const BoxCfg& box = cfg.boxes[b];
            std::string at = JsonPositions::Child(JsonPositions::Child("", "boxes"), static_cast<int>(b));
            LocaleNames(*file, JsonPositions::Child(at, "languages"), box.languages);
            LocaleNames(*file, JsonPositions::Child(at, "soonLanguages"), box.soonLanguages);
            std::string list = JsonPositions::Child(at, "adventures");
            for (size_t a = 0; a < box.adventures.size(); ++a) {
                const std::string& folder = box.adventures[a];
                // Recorded once, before the file is looked for, so a folder named by two boxes is
                // checked once, yet each box gets its own error if the file is missing.
                if (!Contains(_catalogued, folder)) _catalogued.push_back(folder);
                if (AdventureFileExists(folder)) continue;
                std::string entry = JsonPositions::Child(list, static_cast<int>(a));
                // The list can also be written as one string, such as "Vosk,Tuto", whose parts
                // have no position of their own; the finding then falls on the whole list.
                file->Error(_report, file->Has(entry) ? entry : list,
                            "box \"" + box.ID + "\" names the adventure folder \"" + folder + "\", which has no " +
                                folder + "/" + folder + ".json");
            }
        }
    }

    void LocaleNames(const SourceFile& file, const std::string& at, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (Contains(_accepted, names[i])) continue;
            std::string entry = JsonPositions::Child(at, static_cast<int>(i));
            file.Warning(_report, file.Has(entry) ? entry : at, "\"" + names[i] + "\" is not a locale the app accepts");
        }
    }

    // A folder name from a file goes no further than one level under GameData.
    bool SafeFolderName(const std::string& folder) const {
        // Separators of both kinds are refused along with "." and "..", since the name is joined
        // to a path: "../x" would otherwise reach outside GameData.
        return !folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
               folder.find('\\') == std::string::npos;
    }

    bool AdventureFileExists(const std::string& folder) const {
        return SafeFolderName(folder) && fs::is_regular_file(_gameData / folder / (folder + ".json"));
    }

    // The catalogue's adventures, the tutorial, then every other folder that
    // holds an adventure file, so that nothing an author wrote goes unchecked.
    std::vector<std::string> AdventureFolders() {
        // The order is catalogue first, tutorial second, the rest sorted by name, without repeats.
        // Catalogued names without a file are skipped here, as Catalogue has already reported
        // them.
        std::vector<std::string> folders;
        for (const std::string& f : _catalogued)
            if (AdventureFileExists(f) && !Contains(folders, f)) folders.push_back(f);
        if (AdventureFileExists(kTutorialFolder) && !Contains(folders, kTutorialFolder)) folders.push_back(kTutorialFolder);
        std::vector<std::string> others;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(_gameData, ec)) {
            if (!entry.is_directory()) continue;
            std::string name = entry.path().filename().string();
            if (name == "Locale" || Contains(folders, name)) continue;
            if (AdventureFileExists(name)) others.push_back(name);
            else _report.Warning(Display(entry.path()), {}, "folder without its adventure file " + name + ".json: the app never reads it");
        }
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(others.begin(), others.end());
        folders.insert(folders.end(), others.begin(), others.end());
        return folders;
    }

    void Adventure(const std::string& folder) {
        fs::path path = _gameData / folder / (folder + ".json");
        auto file = SourceFile::Load(path, Display(path), _report, _contentRoot);
        if (!file || !file->root()) return;
        MachineCatalog machines;
        // Done before the adventure file is bound, so faults in the machine forms are reported
        // even if binding fails. It also fills `machines`, which most of the steps below read.
        CheckMachineForms(_gameData / folder, _contentRoot, Display(_gameData / folder), machines, _report);
        AdventureCfg cfg;
        if (!file->Bind(AdventureSchema(), &cfg, _report)) return;
        // A copy, because `catalog` points to a local of this call; kept in the shared options,
        // the pointer would dangle once the adventure is done.
        AdventureRuleOptions options = _ruleOptions;
        options.catalog = &machines;
        CheckAdventureRules(cfg, folder, *file, options, _report);
        CheckMachineNeeds(cfg, *file, machines, _report);
        CheckStoryRules(cfg, *file, _report);
        CheckTexts(*file, AdventureSchema(), _report);
        CheckMachineFormsUsed(cfg, machines, _report);
        CheckDeck(cfg, _gameData / folder, *file, machines, _report);
        if (cfg.languages) LocaleNames(*file, "/languages", *cfg.languages);
        std::vector<MessageKey> keys = KeysLookedUp(cfg);
        // With true, MachineKeys gives keys whose absence is an error; with false, captions that
        // have a built-in English text, for which a warning is enough.
        for (MessageKey& k : MachineKeys(cfg, machines, true)) keys.push_back(std::move(k));
        const std::vector<MessageKey> captions = MachineKeys(cfg, machines, false);
        std::vector<MessageKey> soundKeys = SoundNameKeys(cfg);
        for (const std::string& locale : PlayableLocales(cfg)) {
            Table table = LoadTable(_gameData / folder / "Locale" / locale / "locale.json", locale,
                                    "the adventure can be played in " + locale);
            if (!table.usable) continue;
            AdventureTable(folder, locale, table, keys, captions, soundKeys);
        }
    }

    // The menu starts an adventure in any accepted locale, unless it hides
    // the adventure outside its own languages.
    std::vector<std::string> PlayableLocales(const AdventureCfg& cfg) const {
        if (!cfg.hideIfNotLocalized || !cfg.languages) return _accepted;
        // Going through the accepted locales, not the adventure's own list, drops names the app
        // does not accept and keeps the app's order.
        std::vector<std::string> out;
        for (const std::string& l : _accepted)
            if (Contains(*cfg.languages, l)) out.push_back(l);
        return out;
    }

    // Null when the locale has no usable global table. The pointer goes into a map, whose elements
    // do not move, so it stays valid while _global keeps the entry.
    const Nolvarine::LoadLocalization* GlobalTable(const std::string& locale) const {
        auto it = _global.find(locale);
        return it != _global.end() && it->second.usable ? &it->second.bound : nullptr;
    }

    void AdventureTable(const std::string& folder, const std::string& locale, const Table& table,
                        const std::vector<MessageKey>& keys, const std::vector<MessageKey>& captions,
                        const std::vector<MessageKey>& soundKeys) {
        const SourceFile& file = *table.file;
        const auto& own = table.bound.localizations;
        const Nolvarine::LoadLocalization* global = GlobalTable(locale);
        // Without a usable global table no key counts as global, so the adventure's own table then
        // has to hold everything it is asked for.
        auto inGlobal = [&](const std::string& key) { return global && global->localizations.count(key) > 0; };
        const std::string adventureFile = folder + ".json";
        std::set<std::string> reported;
        for (const MessageKey& k : keys) {
            // The insertion stands last, so only keys missing from both tables enter the set. A
            // key needed by several entries is reported once, for the first, and the shared set
            // also keeps it from coming back as a caption warning.
            if (own.count(k.key) || inGlobal(k.key) || !reported.insert(k.key).second) continue;
            std::string where = k.pointer.empty() ? "" : " " + SourceFile::FieldPath(k.pointer);
            file.Error(_report, file.Has("/localizations") ? "/localizations" : "",
                       "missing key \"" + k.key + "\" in " + locale + " (the text of " + k.owner + ", " + adventureFile +
                           where + ")");
        }
        for (const MessageKey& k : captions) {
            if (own.count(k.key) || inGlobal(k.key) || !reported.insert(k.key).second) continue;
            file.Warning(_report, file.Has("/localizations") ? "/localizations" : "",
                         "missing key \"" + k.key + "\" in " + locale + " (a caption of " + k.owner +
                             ", which shows its built-in English text)");
        }
        // Ending the adventure removes every key of its table, so a key that
        // the global table holds too would lose its global text as well.
        std::vector<std::string> repeated;
        // Collected and sorted first, so the findings do not depend on the order in which the map
        // yields its entries.
        for (const auto& entry : own)
            if (inGlobal(entry.first)) repeated.push_back(entry.first);
        std::sort(repeated.begin(), repeated.end());
        for (const std::string& key : repeated)
            file.Error(_report, JsonPositions::Child("/localizations", key),
                       "key \"" + key + "\" repeats a key of the global table: when the adventure ends, its removal deletes the global text too");
        for (const MessageKey& k : soundKeys) {
            auto it = own.find(k.key);
            // These texts are sound names, looked up in the adventure's own table only. An absent
            // key or an empty text is passed over without a finding.
            if (it == own.end() || it->second.empty() || ResourceNames::SoundExists(it->second)) continue;
            file.Warning(_report, JsonPositions::Child("/localizations", k.key),
                         "the text of \"" + k.key + "\" names the sound of " + k.owner + ", but \"" + it->second +
                             "\" has no file " + ResourceNames::SoundPath(it->second) + ".* under the resources");
        }
    }

    Report& _report;
    fs::path _gameData;
    fs::path _contentRoot;  // the folder holding GameData: the app's content folder
    std::vector<std::string> _accepted;
    // Folder names in the order the catalogue first gives them, whether or not their files exist.
    std::vector<std::string> _catalogued;
    std::map<std::string, Table> _global;
    AdventureRuleOptions _ruleOptions;
};

}  // namespace

// The findings come back in the order they were made; a caller that prints them can use the
// report's Sorted().
Report CheckContent(const CheckOptions& options) {
    Report report;
    Checker(options, report).Run();
    return report;
}

}  // namespace kavrin::tools
