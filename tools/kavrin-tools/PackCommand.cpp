/*
 * Gathers an adventure's folder, covers, skin and sounds into one pack file and prints a summary
 * of it. The command line is checked first and the adventure's content second, and nothing is
 * written until both pass. The parsed adventure file then decides which skin and sounds go in; all
 * finds land in one Collected list, which is sorted and rid of duplicates before the writer gets
 * it. The finished pack is read back and deleted if the reader refuses it. The result is 2 for a
 * wrong command line, 1 for a failure after that and 0 for a pack written.
 */
#include "PackCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "ContentChecker.h"
#include "MachineCatalog.h"
#include "MachineChecks.h"
#include "MessageKeys.h"
#include "ResourceNames.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"
#include "engine/core/BundledData.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"
#include "localization/LocaleGlobals.h"
#include "packs/PackNames.h"
#include "packs/PackReader.h"
#include "packs/PackWriter.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: kavrin-tools pack ADVENTURE --out NAME.kavrin --author NAME [--version V] [--content DIR] [--resources DIR]\n";
// The skin every adventure has without a folder of its own.
constexpr const char* kBuiltInSkin = "Tuto";

// The files to pack, each as its path in the pack and its place on disk. The error stays empty
// unless AddFolder meets a link; PackCommand looks at it once everything is collected.
struct Collected {
    std::vector<packs::PackSource> sources;
    std::string error;
};

// Every plain file under `folder` as "<prefix><relative path>"; a link is refused.
void AddFolder(const fs::path& folder, const std::string& prefix, Collected& out) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {  // an editor's or a file manager's, not the author's
            // Without this the walk would go down into a hidden folder such as .git and pack its
            // files, whose own names need not start with a dot.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // This has to come before the test for a regular file, which follows links and would
        // accept a link to one.
        if (it->is_symlink()) {
            out.error = it->path().string() + " is a link: a pack holds plain files only";
            return;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    // With the prefix "content/GameData/Abc/", the file Locale/English/locale.json is stored as
    // "content/GameData/Abc/Locale/English/locale.json". The generic form has forward slashes on
    // every platform.
    for (const fs::path& f : files) out.sources.push_back({prefix + fs::relative(f, folder).generic_string(), f.string()});
}

// A missing file or a link is passed over without an error, unlike in AddFolder, because the
// caller offers names that may not exist, such as a cover in each of three formats.
void AddIfFile(const fs::path& file, const std::string& path, Collected& out) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && !fs::is_symlink(file, ec)) out.sources.push_back({path, file.string()});
}

// The text of `key` in a string table file, or nothing.
std::string TableText(const fs::path& table, const std::string& key) {
    auto text = [&]() -> std::string {
        std::ifstream in(table, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    engine::JsonDocument doc = engine::ParseJson(text);
    // A document without a root, a table without "localizations", a missing key and a value that
    // is no scalar all end in an empty string, so callers need no error path.
    const engine::JsonNode* entries = doc.root ? doc.root->Find("localizations") : nullptr;
    const engine::JsonNode* entry = entries ? entries->Find(key) : nullptr;
    return entry && entry->IsScalar() ? entry->Text() : std::string();
}

// Every sound the adventure names: its music, its codes' and events' sounds
// and music, the sounds its tables name, the sounds of its machines.
std::set<std::string> SoundNames(const AdventureCfg& cfg, const MachineCatalog& machines, const fs::path& folder) {
    std::set<std::string> names;
    auto add = [&](const std::string& n) {
        if (!n.empty()) names.insert(n);
    };
    add(cfg.musicFilename);
    if (cfg.codes)
        for (const CodeCfg& c : *cfg.codes) add(c.soundName), add(c.musicName);
    if (cfg.events)
        for (const EventCfg& e : *cfg.events) add(e.soundName), add(e.musicName);
    const std::vector<MessageKey> keys = SoundNameKeys(cfg);
    // A sound's name may differ from one language to the next, so each key is looked up in every
    // language's table. A key without text gives an empty name, which add drops.
    for (const std::string& locale : Nolvarine::LocaleGlobals::languages())
        for (const MessageKey& k : keys) add(TableText(folder / "Locale" / locale / "locale.json", k.key));
    // A machine whose template is not in the catalogue adds no sounds here.
    if (cfg.machines)
        for (const MachineCfg& m : *cfg.machines)
            if (const MachineTemplateInfo* info = machines.Find(MachineTemplateName(m, cfg.ID))) {
                for (const std::string& s : info->needs.sounds) add(s);
                for (const std::string& s : info->needs.music) add(s);
                add(info->yields.successSound);
            }
    return names;
}

}  // namespace

int PackCommand(const std::vector<std::pair<std::string, std::string>>& options, const std::vector<std::string>& plain,
                const std::string& argumentError) {
    std::string error = argumentError, out, author, version = "1.0", contentDir, resourcesDir;
    bool authorGiven = false;
    for (const auto& [name, value] : options) {
        if (name == "--out") out = value;
        else if (name == "--author") author = value, authorGiven = true;
        else if (name == "--version") version = value;
        else if (name == "--content") contentDir = value;
        else if (name == "--resources") resourcesDir = value;
        else error = "unknown option " + name;
    }
    // From here on each test runs only while error is empty, so the first problem found is the one
    // reported. The order matters too: plain[0] is read further down only because this line has
    // ruled out an empty list.
    if (error.empty() && plain.size() != 1) error = plain.empty() ? "which adventure?" : "unexpected argument " + plain[1];
    if (error.empty() && out.empty()) error = "--out NAME.kavrin is needed";
    if (error.empty() && (!authorGiven || author.empty())) error = "--author NAME is needed: players see who made the adventure";
    if (error.empty() && !packs::IsVersion(version)) error = "--version takes numbers and dots, such as 1.0 or 2.1.3";
    if (error.empty() && !packs::IsAdventureId(plain[0]))
        error = "\"" + packs::Printable(plain[0]) + "\" is not an adventure ID (letters, digits and _, starting with a letter)";
    if (!error.empty()) {
        std::cerr << "kavrin-tools pack: " << error << "\n" << kUsage;
        return 2;
    }
    const std::string id = plain[0];
    if (contentDir.empty()) contentDir = engine::FindBundledData("content");
    // The resources are expected beside the content: /app/content gives /app/resources.
    if (resourcesDir.empty()) resourcesDir = (fs::absolute(contentDir).lexically_normal().parent_path() / "resources").string();
    // The option may name the folder that holds GameData or GameData itself. For
    // app/content/GameData the test fails, as there is no second GameData inside, and the parent
    // app/content is taken.
    const fs::path content = fs::is_directory(fs::path(contentDir) / "GameData") ? fs::path(contentDir) : fs::path(contentDir).parent_path();
    const fs::path folder = content / "GameData" / id;
    if (!fs::is_regular_file(folder / (id + ".json"))) {
        std::cerr << "kavrin-tools pack: no adventure " << id << " here (" << (folder / (id + ".json")).lexically_normal().string() << ")\n";
        return 1;
    }
    // What the app would refuse is not packed: the same check it runs on every pack.
    Report report = CheckAdventure({content, resourcesDir, content, {}, id});
    report.Print(std::cerr);
    if (report.hasErrors()) {
        std::cerr << "kavrin-tools pack: " << report.errorCount() << " error(s) in " << id << "; nothing packed\n";
        return 1;
    }
    Report load;
    // The check above hands back a report and no parsed adventure, so the file is read again to
    // fill cfg, which names the skin, the sounds and the languages.
    auto file = SourceFile::Load(folder / (id + ".json"), id + ".json", load, content);
    AdventureCfg cfg;
    if (!file || !file->Bind(AdventureSchema(), &cfg, load)) {
        load.Print(std::cerr);
        return 1;
    }
    MachineCatalog machines;
    // This has to run before SoundNames, which looks the templates of the adventure's machines up
    // in this catalogue.
    CheckMachineForms(folder, content, id, machines, load);

    Collected files;
    AddFolder(folder, "content/GameData/" + id + "/", files);
    for (const char* ext : {"jpg", "jpeg", "png"})
        AddIfFile(content / "Covers" / (id + "." + ext), "content/Covers/" + id + "." + ext, files);
    // The skin's name comes from the adventure file and becomes a folder name on disk and in the
    // pack, so it must be valid as a pack path and hold no slash. A skin that has no folder here
    // is left out without an error.
    if (!cfg.skinName.empty() && cfg.skinName != kBuiltInSkin && fs::is_directory(content / "Skins" / cfg.skinName) &&
        packs::PathProblem(cfg.skinName).empty() && cfg.skinName.find('/') == std::string::npos)
        AddFolder(content / "Skins" / cfg.skinName, "content/Skins/" + cfg.skinName + "/", files);
    // The root must be set before the FindFile calls below, which are given names relative to it.
    engine::Resources::SetRoot(resourcesDir);
    engine::Resources::SetAdventureRoot("");
    // A sound that is not found is skipped. One that is found is stored under its file's name, so
    // "bell" found as bell.ogg becomes "resources/Sounds/bell.ogg".
    for (const std::string& name : SoundNames(cfg, machines, folder))
        if (auto found = engine::Resources::FindFile(ResourceNames::SoundPath(name), {"ogg", "wav", "mp3", "flac"}))
            AddIfFile(*found, "resources/Sounds/" + fs::path(*found).filename().string(), files);
    if (auto cover = engine::Resources::FindFile("Covers/" + id, {"png", "jpg", "jpeg"}))
        AddIfFile(*cover, "resources/Covers/" + fs::path(*cover).filename().string(), files);
    if (!files.error.empty()) {
        std::cerr << "kavrin-tools pack: " << files.error << "; nothing packed\n";
        return 1;
    }
    // Two names a sound can go by ("bell" and "bell.ogg") are one file.
    std::sort(files.sources.begin(), files.sources.end(), [](auto& a, auto& b) { return a.path < b.path; });
    files.sources.erase(std::unique(files.sources.begin(), files.sources.end(), [](auto& a, auto& b) { return a.path == b.path; }),
                        files.sources.end());

    packs::PackManifest manifest;
    manifest.id = id;
    manifest.version = version;
    manifest.author = author;
    for (const std::string& locale : Nolvarine::LocaleGlobals::languages()) {
        const fs::path table = folder / "Locale" / locale / "locale.json";
        if (!fs::is_regular_file(table)) continue;
        if (std::string title = TableText(table, "title"); !title.empty()) manifest.titles[locale] = title;
        // Without a list in the adventure file, the languages are those that have a string table;
        // a list in the file replaces this one below.
        if (!cfg.languages) manifest.languages.push_back(locale);
    }
    if (cfg.languages) manifest.languages = *cfg.languages;
    // The ID stands in when no table gives a title, so the manifest has at least one.
    if (manifest.titles.empty()) manifest.titles["English"] = id;
    // The writer also fills the manifest's file list and size, which the summary at the end
    // prints.
    if (!packs::WritePack(manifest, files.sources, out, error)) {
        std::cerr << "kavrin-tools pack: " << error << "\n";
        return 1;
    }
    // Read back as the app reads it: what is handed out must install.
    packs::NullSink sink;
    packs::PackReadResult back = packs::ReadPackFile(out, sink);
    if (!back.ok()) {
        std::cerr << "kavrin-tools pack: the pack written does not read back: " << back.findings.front() << "\n";
        std::error_code ec;
        // A pack that the reader refuses must not be left for the author to hand out. With the
        // error code, a failed removal does not throw and the command still returns 1.
        fs::remove(out, ec);
        return 1;
    }
    std::error_code ec;
    const uintmax_t packed = fs::file_size(out, ec);
    // Sizes are rounded up to whole KiB: 1024 bytes show as 1 and 1025 as 2.
    std::cout << out << ": " << id << " " << version << " by " << EscapeControls(author) << ", " << manifest.files.size()
              << " files, " << (manifest.size + 1023) / 1024 << " KiB (" << (packed + 1023) / 1024 << " KiB packed), "
              << manifest.languages.size() << " language" << (manifest.languages.size() == 1 ? "" : "s") << "\n";
    return 0;
}

}  // namespace kavrin::tools
