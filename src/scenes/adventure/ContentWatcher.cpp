#include "scenes/adventure/ContentWatcher.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/AdventureFile.h"
#include "content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonReader.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/GameSave.h"
#include "game/GameText.h"

namespace kavrin {

namespace fs = std::filesystem;

ContentWatcher::Outcome ContentWatcher::pendingOutcome = ContentWatcher::Outcome::None;
std::string ContentWatcher::pendingDetail;

namespace {

// Far more files than an adventure has: a folder that holds more is not
// looked through further (the look stays cheap twice a second).
constexpr size_t kMostFiles = 500;

std::string FolderOf(const Adventure& a) {
    return engine::Application::contentPath + "/GameData/" + a.adventureName;
}

// Why a file the app reads does not read, or nothing when it does.
std::optional<std::string> Unreadable(const std::string& file) {
    const std::optional<std::string> text = ReadContentFile(file);
    if (!text) return std::string("it cannot be read");
    const engine::JsonDocument doc = engine::ParseJson(*text);
    if (doc.error)
        return "line " + std::to_string(doc.error->line) + ", column " + std::to_string(doc.error->column) + ": " +
               doc.error->message;
    return std::nullopt;
}

// The game in progress as its save, written for the adventure as it is now
// on the disk: whether it fits is then the save's own question.
std::optional<std::string> SaveForChangedContent(Adventure& a) {
    GameSave::Flush(a);
    const std::optional<std::string> text = save_store::Read(GameSave::kFileName);
    if (!text) return std::nullopt;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || doc.value("adventure", std::string()) != a.adventureName) return std::nullopt;
    doc["content"] = GameSave::ContentHash(a.adventureName);
    return doc.dump();
}

}  // namespace

ContentWatcher::Snapshot ContentWatcher::Look(const std::string& folder) {
    Snapshot out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && out.size() < kMostFiles; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code kind;
        if (it->is_directory(kind) && p.filename() == "Deck") {
            it.disable_recursion_pending();  // the printed deck is the printer's
            continue;
        }
        if (p.extension() != ".json" || !it->is_regular_file(kind)) continue;
        const auto when = fs::last_write_time(p, kind);
        const uintmax_t size = fs::file_size(p, kind);
        out[p.string()] = {static_cast<int64_t>(when.time_since_epoch().count()), size};
    }
    return out;
}

void ContentWatcher::Start() {
    if (Adventure* a = adventure.get()) _seen = Look(FolderOf(*a));
    StartCoroutine(coWatch().Named("ContentWatcher.coWatch"));
}

engine::Sequence ContentWatcher::coWatch() {
    // The new game screen first gets ready, then says what became of the change.
    while (adventure && !adventure->startSequence().IsDone()) {
        co_yield nullptr;
    }
    if (pendingOutcome != Outcome::None) Tell();
    while (adventure) {
        co_yield engine::WaitForSecondsRealtime(interval);
        if (!adventure) co_return;
        const Snapshot now = Look(FolderOf(*adventure));
        if (now == _seen) continue;
        // An editor may write a file in steps: it is read once it holds still.
        co_yield engine::WaitForSecondsRealtime(interval);
        if (!adventure || Look(FolderOf(*adventure)) != now) continue;
        Changed();
        _seen = now;
    }
}

void ContentWatcher::Changed() {
    Adventure* a = adventure.get();
    if (!a) return;
    const std::string folder = FolderOf(*a);
    const Snapshot now = Look(folder);
    // Any file that changed must read, or nothing changes.
    for (const auto& [file, stamp] : now) {
        auto before = _seen.find(file);
        if (before != _seen.end() && before->second == stamp) continue;
        if (std::optional<std::string> why = Unreadable(file)) {
            engine::Log::Error("watch: " + file + " does not read (" + *why + "): the game goes on as it was");
            pendingOutcome = Outcome::Unreadable;
            pendingDetail = fs::path(file).filename().string();
            Tell();
            return;
        }
    }
    std::string problem;
    std::shared_ptr<AdventureCfg> cfg =
        ReadAdventureFile(folder + "/" + a->adventureName + ".json", problem, engine::Application::contentPath);
    if (!cfg) {
        engine::Log::Error("watch: " + a->adventureName + ".json: " + problem + ": the game goes on as it was");
        pendingOutcome = Outcome::Unreadable;
        pendingDetail = a->adventureName + ".json";
        Tell();
        return;
    }
    pendingOutcome = Outcome::Reloaded;
    pendingDetail.clear();
    if (a->started() && !a->endCode()) {
        std::string why = "the game could not be written down to be kept";
        if (std::optional<std::string> save = SaveForChangedContent(*a)) {
            const SavedGame game{a->adventureName, 0, *save};
            why = GameSave::Fits(game, *cfg);
            if (why.empty()) GameSave::Resume(game);
        }
        pendingOutcome = why.empty() ? Outcome::Kept : Outcome::Restarted;
        pendingDetail = why;
        if (!why.empty()) {
            GameSave::Clear();
            engine::Log::Info("watch: the game in progress starts again: " + why);
        }
    }
    engine::Log::Info("watch: " + a->adventureName + " changed: the game screen is built again");
    Adventure::Config = cfg;
    engine::SceneManager::LoadScene("Adventure");
}

void ContentWatcher::Tell() {
    Adventure* a = adventure.get();
    const Outcome outcome = pendingOutcome;
    pendingOutcome = Outcome::None;
    if (!a || !a->alertDialog()) return;
    std::string text;
    switch (outcome) {
        case Outcome::None: return;
        case Outcome::Reloaded: text = Tr("watch_reloaded"); break;
        // A save that did not fit after all is told by the save itself.
        case Outcome::Kept:
            if (!a->started()) return;
            text = Tr("watch_kept");
            break;
        case Outcome::Restarted: text = Tr("watch_restarted"); break;
        case Outcome::Unreadable: text = Format(Tr("watch_unreadable"), {pendingDetail}); break;
    }
    a->alertDialog()->Show(text);
}

}  // namespace kavrin
