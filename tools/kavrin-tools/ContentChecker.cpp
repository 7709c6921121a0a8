/*
 * Reads a content folder's global string tables, its catalogue and its adventures, and gathers
 * what is wrong with them into one Report. A full run loads the global tables, then the catalogue,
 * then goes through the adventures, because each step uses what the earlier ones stored in the
 * Checker. The other entry point checks a single adventure kept elsewhere: it first collects this
 * folder's tables and adventure numbers into a report that is thrown away, then turns the same
 * Checker to the other folder. The resource roots are shared state outside the Checker and have to
 * be set before resources are looked up.
 */
#include "ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "AdventureRules.h"
#include "DeckChecker.h"
#include "DeckTexts.h"
#include "MachineChecks.h"
#include "MessageKeys.h"
#include "StoryRules.h"
#include "StoryTimeline.h"
#include "ResourceNames.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"
#include "content/AdventureOffer.h"
#include "content/KavrinCfg.h"
#include "engine/core/Resources.h"
#include "content/LoadLocalization.h"
#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The tutorial is offered by the menu on its own, whether or not a box
// lists it.
constexpr const char* kTutorialFolder = "Tuto";

// The adventure numbers the game gives rules of their own, and the
// adventure each was made for.
struct OwnNumber {
    int number;
    const char* owner;
    const char* rule;
};
// Number() compares the owner with the adventure's ID, not with its folder. Number 7 passes
// without a word when the ID is "Vosk"; with another ID it brings a warning that quotes the rule.
constexpr OwnNumber kOwnNumbers[] = {
    {2, "Ostravel", "machines 15, 21, 26 and 38 answer \"played on the table\""},
    {3, "Talmor", "code 7567 turns into 75671 or 75672"},
    {7, "Vosk", "today's date typed as a code becomes 8471; in Dutch 5049 becomes 50491"},
    {8, "Bruvane", "machine 12 stays locked until an event chain has ended"},
    {90, "Tuto", "a Penal code typed again costs nothing"},
};

// A string table together with the file it came from. The file stays empty when nothing could be
// loaded, so look at usable before reaching through it or trusting the bound texts.
struct Table {
    std::optional<SourceFile> file;
    Nolvarine::LoadLocalization bound;
    bool usable = false;  // bound, and filed under its own locale
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

class Checker {
public:
    Checker(const CheckOptions& options, Report& report) : _out(&report) {
        fs::path dir = options.contentDir;
        // "content/GameData/" has an empty last part, and its parent is "content/GameData".
        // Without this step the content root below would come out as GameData itself instead of
        // "content".
        if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();  // a trailing slash
        // Both the content folder and GameData itself are accepted: when there is no GameData
        // inside, the given folder is taken to be it.
        _gameData = IsFolder(dir / "GameData") ? dir / "GameData" : dir;
        // A bare relative "GameData" has no parent part, so the current folder stands in as the
        // content root.
        _contentRoot = _gameData.parent_path().empty() ? fs::path(".") : _gameData.parent_path();
        fs::path resources = options.resourcesDir;
        // The default is a "resources" folder beside the content folder:
        // /work/app/content/GameData gives /work/app/resources. The path is made absolute first,
        // since a short relative path has too few parents to climb.
        if (resources.empty()) resources = (fs::absolute(_gameData).lexically_normal().parent_path().parent_path() / "resources");
        // Set before the template questions further down, which concern the resources under this
        // root. The setting outlives the Checker; CheckAdventure puts the former root back itself.
        engine::Resources::SetRoot(resources.string());
        _resources = resources;
        _accepted = Nolvarine::LocaleGlobals::languages();
        _ruleOptions.machineTemplatesKnown = ResourceNames::AnyTemplateUnder("Machines/");
        _ruleOptions.eventTemplatesKnown = ResourceNames::AnyTemplateUnder("Events/");
    }

    // The order matters: GlobalTables fills _global, which the adventures' key checks consult, and
    // Catalogue fills _catalogued, which puts the listed adventures first. Each step is guarded on
    // its own, so one unreadable folder does not stop the next step.
    void Run() {
        // Only when both the catalogue and the Locale folder are absent is the path taken for a
        // wrong one, and a single error replaces one per missing table. With either present, the
        // steps below report what is missing.
        if (!PathExists(_gameData / "Kavrin.json") && !IsFolder(_gameData / "Locale")) {
            _out->Error(Display(_gameData / "Kavrin.json"), {}, "no catalogue here: is this a content folder (it holds GameData/)?");
            return;
        }
        Guarded(_gameData / "Locale", [this] { GlobalTables(); });
        Guarded(_gameData / "Kavrin.json", [this] { Catalogue(); });
        std::vector<std::string> folders;
        Guarded(_gameData, [&] { folders = AdventureFolders(); });
        for (const std::string& folder : folders) Guarded(_gameData / folder, [&] { Adventure(folder); });
    }

    // A folder or file the file system refuses to read (a link that leads
    // to itself, a name too long) is one line, and the check goes on.
    template <class Work> void Guarded(const fs::path& where, Work work) {
        try {
            work();
        } catch (const fs::filesystem_error& e) {
            // The exception's own path is more exact than the guarded folder, which is named only
            // when the exception carries none. Such exceptions can come from the directory loops
            // too: opening takes an error code, but stepping to the next entry throws.
            Unreadable(e.path1().empty() ? where : e.path1(), e.code());
        }
    }

    void Unreadable(const fs::path& path, std::error_code ec) {
        const bool loop = ec == std::errc::too_many_symbolic_link_levels;
        _out->Error(Display(path), {}, "cannot be read: " + ec.message() +
                                             (loop ? " (a symbolic link that leads to itself, or round in a circle)" : "") +
                                             "; the check goes on without it");
    }

    // One adventure of another folder, against this content folder's global
    // tables and built-in adventures' numbers (whose own findings go to a
    // report of their own).
    void RunOne(const fs::path& adventureContentDir, const std::string& id) {
        // Findings about this content folder are not the adventure's, so _out points to a local
        // report while the tables and numbers are gathered. It has to point back before the
        // adventure itself is checked, or its findings would be lost with the local one.
        Report* pack = _out;
        Report app;
        _out = &app;
        Guarded(_gameData / "Locale", [this] { GlobalTables(); });
        // Catalogue() is not run here, so _catalogued is empty and the list comes from the
        // tutorial and the directory listing alone.
        std::vector<std::string> folders;
        Guarded(_gameData, [&] { folders = AdventureFolders(); });
        for (const std::string& folder : folders) {
            if (folder == id) continue;  // an author packing an adventure of this very folder
            fs::path path = _gameData / folder / (folder + ".json");
            auto file = SourceFile::Load(path, Display(path), app, _contentRoot);
            AdventureCfg cfg;
            // Only the number and ID are kept. Number() later finds them in _numbers and reports a
            // clash with the adventure being checked; a negative number means none was given and
            // is left out.
            if (file && file->root() && file->Bind(AdventureSchema(), &cfg, app) && cfg.number >= 0)
                _numbers[cfg.number] = cfg.ID;
        }
        _out = pack;
        // From here on paths lead to the other folder, so this must follow the gathering above.
        // _global and _numbers keep what was read from the first folder.
        _gameData = adventureContentDir / "GameData";
        _contentRoot = adventureContentDir;
        if (!AdventureFileExists(id)) {
            _out->Error(Display(_gameData / id / (id + ".json")), {}, "no adventure file " + id + ".json");
            return;
        }
        Guarded(_gameData / id, [&] { Adventure(id); });
    }

private:
    std::string Display(const fs::path& p) const { return p.lexically_normal().string(); }

    // One table file; reports it missing when `required`.
    Table LoadTable(const fs::path& file, const std::string& locale, const std::string& why) {
        // Starts out unusable and becomes usable only after loading, binding and the language
        // check have all passed; each early return has its reason reported or comes from a failed
        // load or bind.
        Table t;
        std::error_code ec;
        const bool there = fs::exists(file, ec);
        // A file that is simply absent goes on to the "missing" message; other errors, such as a
        // refused permission, mean its presence is unknown and are reported as unreadable.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            Unreadable(file, ec);
            return t;
        }
        if (!there) {
            _out->Error(Display(file), {}, "missing string table: " + why);
            return t;
        }
        t.file = SourceFile::Load(file, Display(file), *_out, _contentRoot);
        if (!t.file || !t.file->root()) return t;
        if (!t.file->Bind(StringTableSchema(), &t.bound, *_out)) return t;
        CheckTexts(*t.file, StringTableSchema(), *_out);
        // A table under the wrong language stays unusable, so its keys are not compared at all:
        // one error about the language stands in place of findings about texts that the app would
        // file elsewhere.
        if (t.bound.language != locale) {
            t.file->Error(*_out, t.file->Has("/language") ? "/language" : "",
                          "\"language\" is \"" + t.bound.language + "\" in the table of " + locale +
                              ": the app files its texts under \"language\", whatever the folder");
            return t;
        }
        t.usable = true;
        Untranslated(*t.file, locale);
        return t;
    }

    // Keys whose text waits for its translation, listed by the table itself.
    void Untranslated(const SourceFile& file, const std::string& locale) {
        // The list is optional and is read from the raw JSON tree, not from the bound table.
        const engine::JsonNode* list = file.root()->Find("untranslated");
        if (!list) return;
        if (!list->IsArray()) {
            file.Warning(*_out, "/untranslated", "\"untranslated\" is a list of keys such as [\"code_12\"]");
            return;
        }
        const engine::JsonNode* texts = file.root()->Find("localizations");
        int count = 0;
        for (int i = 0; i < list->Count(); ++i) {
            const engine::JsonNode& key = *list->At(i);
            // An entry that is not a string, or that names no key of "localizations", gets its own
            // warning and is left out of the count. With ["code_12", "code_99"] and only code_12
            // in the table, code_99 is warned about and the summary speaks of 1 text.
            if (key.type() != engine::JsonNode::Type::String || !texts || !texts->Find(key.Text())) {
                file.Warning(*_out, JsonPositions::Child("/untranslated", i),
                             "\"" + key.Text() + "\" in \"untranslated\" is no key of this table");
                continue;
            }
            ++count;
        }
        if (count > 0)
            file.Warning(*_out, "/untranslated",
                         std::to_string(count) + (count == 1 ? " text is" : " texts are") + " not yet translated into " +
                             locale + " (listed in \"untranslated\"): the game shows " + (count == 1 ? "it" : "them") +
                             " as the table holds " + (count == 1 ? "it" : "them"));
    }

    // Makes an entry in _global for each accepted locale, even when its table fails to load; such
    // an entry stays unusable and GlobalTable() answers null for it. The interface keys are looked
    // for only in usable tables.
    void GlobalTables() {
        for (const std::string& locale : _accepted) {
            _global[locale] = LoadTable(_gameData / "Locale" / locale / "locale.json", locale,
                                        "the app accepts " + locale + " and loads its global table");
            const Table& t = _global[locale];
            if (!t.usable) continue;
            for (const std::string& key : GlobalInterfaceKeys())
                if (!t.bound.localizations.count(key))
                    t.file->Error(*_out, t.file->Has("/localizations") ? "/localizations" : "",
                                  "missing key \"" + key + "\" in the global table of " + locale +
                                      ": the game shows nothing where it asks for it");
        }
    }

    // Checks the boxes and, along the way, collects the folders they name into _catalogued, in
    // order of first mention and without repeats. Folders that have no adventure file are
    // collected too; AdventureFolders() filters them out.
    void Catalogue() {
        fs::path path = _gameData / "Kavrin.json";
        // Run() goes on when only the Locale folder exists, so a missing catalogue still has to be
        // reported here.
        if (!PathExists(path)) {
            _out->Error(Display(path), {}, "missing catalogue file");
            return;
        }
        auto file = SourceFile::Load(path, Display(path), *_out, _contentRoot);
        if (!file || !file->root()) return;
        KavrinCfg cfg;
        if (!file->Bind(CatalogueSchema(), &cfg, *_out)) return;
        CheckTexts(*file, CatalogueSchema(), *_out);
        for (size_t b = 0; b < cfg.boxes.size(); ++b) {
            const BoxCfg& box = cfg.boxes[b];
            std::string at = JsonPositions::Child(JsonPositions::Child("", "boxes"), static_cast<int>(b));
            LocaleNames(*file, JsonPositions::Child(at, "languages"), box.languages);
            LocaleNames(*file, JsonPositions::Child(at, "soonLanguages"), box.soonLanguages);
            std::string list = JsonPositions::Child(at, "adventures");
            for (size_t a = 0; a < box.adventures.size(); ++a) {
                const std::string& folder = box.adventures[a];
                std::string entry = JsonPositions::Child(list, static_cast<int>(a));
                // Searches only the entries before this one, so the first mention stays quiet and
                // later ones are warned about: in A, B, A the warning falls on the third. The same
                // folder in two different boxes is no repeat.
                if (std::find(box.adventures.begin(), box.adventures.begin() + static_cast<long>(a), folder) !=
                    box.adventures.begin() + static_cast<long>(a))
                    file->Warning(*_out, file->Has(entry) ? entry : list,
                                  "box \"" + box.ID + "\" lists \"" + folder + "\" twice: the box shows it twice");
                if (!Contains(_catalogued, folder)) _catalogued.push_back(folder);
                if (AdventureFileExists(folder)) continue;
                const std::string twin = FolderOtherCase(folder);
                // The message points at the entry itself when the file has that position, and
                // otherwise at the whole list.
                file->Error(*_out, file->Has(entry) ? entry : list,
                            "box \"" + box.ID + "\" names the adventure folder \"" + folder + "\", which has no " +
                                folder + "/" + folder + ".json" +
                                (twin.empty() ? "" : " (did you mean \"" + twin + "\"? folder names are case-sensitive)"));
            }
        }
    }

    // The two tests are independent. A locale the app does not accept, listed twice, gives one
    // warning at its first place and two at its second: the repeat and the unknown name.
    void LocaleNames(const SourceFile& file, const std::string& at, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i) {
            std::string entry = JsonPositions::Child(at, static_cast<int>(i));
            if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) != names.begin() + static_cast<long>(i))
                file.Warning(*_out, file.Has(entry) ? entry : at, "\"" + names[i] + "\" is listed twice");
            if (Contains(_accepted, names[i])) continue;
            file.Warning(*_out, file.Has(entry) ? entry : at, "\"" + names[i] + "\" is not a locale the app accepts");
        }
    }

    static std::string Lower(std::string s) {
        // The cast matters: tolower is undefined for a negative char other than EOF, which bytes
        // of non-ASCII letters can be where char is signed.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // An adventure folder whose name differs from `name` only in letter case.
    std::string FolderOtherCase(const std::string& name) const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(_gameData, ec)) {
            const std::string other = entry.path().filename().string();
            // The candidate must hold its own adventure file, so a suggestion always names a
            // folder that would work. With several such twins, the first in directory order is
            // given, and that order is unspecified.
            if (other != name && Lower(other) == Lower(name) && AdventureFileExists(other)) return other;
        }
        return {};
    }

    // A folder name from a file goes no further than one level under GameData.
    bool SafeFolderName(const std::string& folder) const {
        // Names come from the catalogue or the command line and are joined to _gameData, so
        // separators and ".." are refused: "../Other" would otherwise lead out of the folder. Both
        // kinds of slash are refused on every platform.
        return !folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
               folder.find('\\') == std::string::npos;
    }

    // A folder counts as an adventure when it holds a regular file of its own name: "Vosk" needs
    // Vosk/Vosk.json. An unusable name and a failed lookup both give false, without a report.
    bool AdventureFileExists(const std::string& folder) const {
        std::error_code ec;  // a folder that cannot be read holds no adventure; the folder list tells why
        return SafeFolderName(folder) && fs::is_regular_file(_gameData / folder / (folder + ".json"), ec);
    }

    // The catalogue's adventures, the tutorial, then every other folder that
    // holds an adventure file, so that nothing an author wrote goes unchecked.
    std::vector<std::string> AdventureFolders() {
        // The order decides who keeps a disputed adventure number: the first folder checked takes
        // it and the later one gets the error. Catalogued adventures therefore come before the
        // uncatalogued ones.
        std::vector<std::string> folders;
        for (const std::string& f : _catalogued)
            if (AdventureFileExists(f) && !Contains(folders, f)) folders.push_back(f);
        if (AdventureFileExists(kTutorialFolder) && !Contains(folders, kTutorialFolder)) folders.push_back(kTutorialFolder);
        std::vector<std::string> others;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(_gameData, ec)) {
            std::error_code kind;
            const bool folder = entry.is_directory(kind);
            // An entry that vanished, or a link whose target is gone, is not an error here and is
            // skipped as no folder; other failures are reported and the listing goes on.
            if (kind && kind != std::errc::no_such_file_or_directory) {
                Unreadable(entry.path(), kind);
                continue;
            }
            if (!folder) continue;
            std::string name = entry.path().filename().string();
            // Locale holds the global tables, so it must not be warned about as a folder lacking
            // its adventure file.
            if (name == "Locale" || Contains(folders, name)) continue;
            if (AdventureFileExists(name)) others.push_back(name);
            else _out->Warning(Display(entry.path()), {}, "folder without its adventure file " + name + ".json: the app never reads it");
        }
        // Directory order is unspecified; sorting keeps the findings, and the choice of who holds
        // a number first, the same from run to run.
        std::sort(others.begin(), others.end());
        folders.insert(folders.end(), others.begin(), others.end());
        // Where letter case does not count (the usual file systems of Windows
        // and macOS), two such folders are one: one adventure overwrites the other.
        std::vector<std::string> sorted = folders;
        std::sort(sorted.begin(), sorted.end());
        // The list holds no name twice, so two names equal in lower case must differ in letter
        // case. Each pair is compared once: "Vosk" and "vosk" give one error, three spellings give
        // three.
        for (size_t i = 0; i < sorted.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (Lower(sorted[j]) == Lower(sorted[i]))
                    _out->Error(Display(_gameData / sorted[i]), {},
                                  "the adventure folders \"" + sorted[j] + "\" and \"" + sorted[i] +
                                      "\" differ only in letter case: where case does not count (Windows, macOS) they are one folder");
        return folders;
    }

    // Checks one adventure from its machine forms to its string tables. A file that does not load
    // or bind ends the check early, since the later checks work on the bound cfg; when it loads,
    // the machine forms are looked at even if binding then fails.
    void Adventure(const std::string& folder) {
        fs::path path = _gameData / folder / (folder + ".json");
        auto file = SourceFile::Load(path, Display(path), *_out, _contentRoot);
        if (!file || !file->root()) return;
        MachineCatalog machines;
        // Comes before the rule checks because they, the deck check and the key lists are all
        // handed this catalogue.
        CheckMachineForms(_gameData / folder, _contentRoot, Display(_gameData / folder), machines, *_out);
        AdventureCfg cfg;
        if (!file->Bind(AdventureSchema(), &cfg, *_out)) return;
        // A copy, because the catalogue pointer set next leads to a local variable; stored in
        // _ruleOptions it would dangle once this adventure is done.
        AdventureRuleOptions options = _ruleOptions;
        options.catalog = &machines;
        options.contentRoot = _contentRoot;
        // Takes cfg by a reference it may write through, unlike Number(), so moving this call
        // could change what the checks after it see.
        CheckAdventureRules(cfg, folder, *file, options, *_out);
        Number(cfg, *file);
        CheckMachineNeeds(cfg, *file, machines, *_out);
        CheckStoryRules(cfg, *file, *_out);
        CheckEventCodes(cfg, _gameData / folder, *file, machines, *_out);
        CheckTexts(*file, AdventureSchema(), *_out);
        CheckMachineFormsUsed(cfg, machines, *_out);
        DeckCheckOptions deck;
        deck.fontsDir = _resources / "Fonts";
        // The deck is checked in the adventure's own languages, or in the accepted ones when it
        // names none, keeping just those that are accepted and have a table file on disk.
        for (const std::string& locale : cfg.languages ? *cfg.languages : _accepted)
            if (Contains(_accepted, locale) && IsRegularFile(_gameData / folder / "Locale" / locale / "locale.json"))
                deck.locales.push_back(locale);
        // The fallback locale is put in front when the loop did not find it, so the deck check
        // gets at least one locale even for an adventure without tables.
        if (!Contains(deck.locales, kDeckFallbackLocale)) deck.locales.insert(deck.locales.begin(), kDeckFallbackLocale);
        CheckDeck(cfg, _gameData / folder, *file, machines, *_out, deck);
        if (cfg.languages) LocaleNames(*file, "/languages", *cfg.languages);
        std::vector<MessageKey> keys = KeysLookedUp(cfg);
        // The flag splits the machines' keys in two: those asked for with true join the keys whose
        // absence is an error, while the others are captions, whose absence is only a warning.
        for (MessageKey& k : MachineKeys(cfg, machines, true)) keys.push_back(std::move(k));
        const std::vector<MessageKey> captions = MachineKeys(cfg, machines, false);
        std::vector<MessageKey> soundKeys = SoundNameKeys(cfg);
        // Goes by where the game would offer the adventure, not by which tables exist, so a
        // playable locale without a table is reported by LoadTable.
        for (const std::string& locale : PlayableLocales(cfg)) {
            Table table = LoadTable(_gameData / folder / "Locale" / locale / "locale.json", locale,
                                    "the adventure can be played in " + locale);
            if (!table.usable) continue;
            AdventureTable(folder, locale, table, keys, captions, soundKeys);
        }
    }

    // An adventure's number is its own: a few numbers switch on rules made
    // for one adventure, and two adventures with one number would share them.
    void Number(const AdventureCfg& cfg, const SourceFile& file) {
        if (cfg.number < 0) return;  // none given
        const std::string at = file.Has("/number") ? "/number" : "";
        const std::string n = std::to_string(cfg.number);
        // The first adventure with a number keeps it. A clash returns at once, so the warning
        // about special numbers is not added on top. In RunOne the map already holds the other
        // content folder's numbers.
        if (auto it = _numbers.find(cfg.number); it != _numbers.end()) {
            file.Error(*_out, at, "adventure number " + n + " is " + it->second + "'s already: each adventure needs a number of its own");
            return;
        }
        _numbers[cfg.number] = cfg.ID;
        for (const auto& [number, owner, rule] : kOwnNumbers)
            if (number == cfg.number && cfg.ID != owner)
                file.Warning(*_out, at, "adventure number " + n + " switches on rules of its own, made for " + owner +
                                              " (" + rule + "): choose another number, unless the adventure means them");
    }

    // The menu starts an adventure in any accepted locale, unless it hides
    // the adventure outside its own languages.
    std::vector<std::string> PlayableLocales(const AdventureCfg& cfg) const {
        std::vector<std::string> out;
        // Only a Hidden answer removes a locale; whatever else OfferOf returns still counts as
        // playable and therefore needs a table.
        for (const std::string& l : _accepted)
            if (OfferOf(cfg, l) != AdventureOffer::Hidden) out.push_back(l);
        return out;
    }

    // Null when the locale has no entry or its table is unusable. AdventureTable then treats the
    // global table as holding no keys, so the adventure's own table has to supply them all.
    const Nolvarine::LoadLocalization* GlobalTable(const std::string& locale) const {
        auto it = _global.find(locale);
        return it != _global.end() && it->second.usable ? &it->second.bound : nullptr;
    }

    // Compares one usable table with the keys the adventure needs in that locale. The caller must
    // have tested usable, since table.file is dereferenced without a check.
    void AdventureTable(const std::string& folder, const std::string& locale, const Table& table,
                        const std::vector<MessageKey>& keys, const std::vector<MessageKey>& captions,
                        const std::vector<MessageKey>& soundKeys) {
        const SourceFile& file = *table.file;
        const auto& own = table.bound.localizations;
        const Nolvarine::LoadLocalization* global = GlobalTable(locale);
        auto inGlobal = [&](const std::string& key) { return global && global->localizations.count(key) > 0; };
        const std::string adventureFile = folder + ".json";
        // Shared by the two loops below: a key already reported as an error is not warned about
        // again as a caption, and one used in several places is reported once, for its first
        // owner.
        std::set<std::string> reported;
        for (const MessageKey& k : keys) {
            // The order of the tests counts: insert runs only for a key absent from both tables,
            // so the set holds just the missing ones.
            if (own.count(k.key) || inGlobal(k.key) || !reported.insert(k.key).second) continue;
            std::string where = k.pointer.empty() ? "" : " " + SourceFile::FieldPath(k.pointer);
            file.Error(*_out, file.Has("/localizations") ? "/localizations" : "",
                       "missing key \"" + k.key + "\" in " + locale + " (the text of " + k.owner + ", " + adventureFile +
                           where + ")");
        }
        for (const MessageKey& k : captions) {
            if (own.count(k.key) || inGlobal(k.key) || !reported.insert(k.key).second) continue;
            file.Warning(*_out, file.Has("/localizations") ? "/localizations" : "",
                         "missing key \"" + k.key + "\" in " + locale + " (a caption of " + k.owner +
                             ", which shows its built-in English text)");
        }
        // Ending the adventure removes every key of its table, so a key that
        // the global table holds too would lose its global text as well.
        std::vector<std::string> repeated;
        for (const auto& entry : own)
            if (inGlobal(entry.first)) repeated.push_back(entry.first);
        // Sorted so that the errors come out by key, whatever order the table is walked in.
        std::sort(repeated.begin(), repeated.end());
        for (const std::string& key : repeated)
            file.Error(*_out, JsonPositions::Child("/localizations", key),
                       "key \"" + key + "\" repeats a key of the global table: when the adventure ends, its removal deletes the global text too");
        for (const MessageKey& k : soundKeys) {
            auto it = own.find(k.key);
            // The text under such a key is itself the name of a sound. With no entry, or an empty
            // text, there is no name to look for and the key is passed over.
            if (it == own.end() || it->second.empty() || ResourceNames::SoundExists(it->second)) continue;
            file.Warning(*_out, JsonPositions::Child("/localizations", k.key),
                         "the text of \"" + k.key + "\" names the sound of " + k.owner + ", but \"" + it->second +
                             "\" has no file " + ResourceNames::SoundPath(it->second) + ".* under the resources");
        }
    }

    // A pointer and not a reference, because RunOne switches it between two reports. It is not
    // owned and must outlive the Checker's calls.
    Report* _out;  // where findings go
    fs::path _gameData;
    fs::path _contentRoot;  // the folder holding GameData: the app's content folder
    fs::path _resources;
    std::vector<std::string> _accepted;
    // Filled by Catalogue() alone, so it stays empty when a single adventure is checked.
    std::vector<std::string> _catalogued;
    std::map<std::string, Table> _global;
    // Holds only what is the same for all adventures, the template flags; Adventure() adds the
    // catalogue and content root to its own copy.
    AdventureRuleOptions _ruleOptions;
    std::map<int, std::string> _numbers;  // the adventure that took each number
};

}  // namespace

Report CheckContent(const CheckOptions& options) {
    Report report;
    Checker(options, report).Run();
    return report;
}

// The adventure's resource root has to be in place before the Checker is built, because its
// constructor already asks which templates exist. Both roots are saved first and put back after
// the check, so a caller that goes on using the resources finds its own settings again.
Report CheckAdventure(const AdventureCheckOptions& options) {
    const std::string root = engine::Resources::Root(), adventureRoot = engine::Resources::AdventureRoot();
    engine::Resources::SetAdventureRoot(options.adventureResourcesDir.string());
    Report report;
    Checker(CheckOptions{options.contentDir, options.resourcesDir}, report).RunOne(options.adventureContentDir, options.id);
    engine::Resources::SetRoot(root);
    engine::Resources::SetAdventureRoot(adventureRoot);
    return report;
}

}  // namespace kavrin::tools
