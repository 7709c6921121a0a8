/*
 * Takes pack files from a waiting list, has PackStore stage and commit them, and reports the
 * outcome through the menu's dialogs. Offer queues a file; coWork, started with each menu, works
 * through the queue one file at a time with coInstall. A successful install or removal ends in
 * Rebuild, which loads the menu scene again, so the queue, the note to show and the scroll request
 * live in function-local statics that outlast the component. _busy keeps installing and removing
 * from running at once on a menu.
 */
#include "game/PackInstaller.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/GameSave.h"
#include "game/GameText.h"
#include "localization/LocaleGlobals.h"
#include "packs/PackNames.h"
#include "packs/PackStore.h"

namespace kavrin {

namespace {

using packs::PackFault;

// Files waiting for the menu (and whether each is a scratch copy), and what
// the rebuilt menu says first.
std::vector<std::pair<std::string, bool>>& Waiting() {
    static std::vector<std::pair<std::string, bool>> files;
    return files;
}
std::string& Note() {
    static std::string note;
    return note;
}
// The rebuilt menu shows the installed adventures (they come last).
bool& ShowInstalled() {
    static bool show = false;
    return show;
}
// Carries word from SetAsideGameOf, which PackStore calls back, to coInstall, which adds a
// sentence to its note when a game was set aside.
bool& GameSetAside() {
    static bool setAside = false;
    return setAside;
}
// The menu component now up, or empty when there is none; Offer uses it to decide whether work can
// begin at once.
engine::Ref<PackInstaller>& Current() {
    static engine::Ref<PackInstaller> current;
    return current;
}

// A key with no text in the string table yields the English fallback, so no message comes out
// blank.
std::string Text(const std::string& key, const std::string& fallback) {
    std::string t = Tr(key);
    return t.empty() ? fallback : t;
}

std::string Title(const packs::PackManifest& m) { return m.Title(Nolvarine::LocaleGlobals::locale()); }

std::string FaultText(const packs::StagedPack& staged) {
    switch (staged.fault) {
        case PackFault::None: return {};
        case PackFault::NotAPack: return Text("pack_refused_not_a_pack", "This file is not an adventure pack.");
        case PackFault::Damaged: return Text("pack_refused_damaged", "This adventure pack is damaged or incomplete.");
        case PackFault::Unsafe: return Text("pack_refused_unsafe", "This adventure pack holds files the app never installs.");
        case PackFault::TooLarge: return Text("pack_refused_too_large", "This adventure pack is larger than an adventure can be.");
        case PackFault::Tampered: return Text("pack_refused_tampered", "This adventure pack was changed after it was made.");
        case PackFault::NewerFormat:
            return Format(Text("pack_refused_newer", "This adventure needs a newer version of the app: its pack is format {0}, this app reads up to format {1}."),
                          {std::to_string(staged.requiredFormat), std::to_string(packs::PackManifest::kFormatVersion)});
        case PackFault::BuiltIn: return Text("pack_refused_built_in", "This adventure is built into the app already.");
        case PackFault::Content: return Text("pack_refused_content", "This adventure has errors the app cannot play past.");
        case PackFault::Unwritable: return Text("pack_refused_unwritable", "The adventure could not be saved on this device.");
    }
    return {};
}

// A finding as one short line: a player reads the start, an author the rest
// in the log.
std::string Shorten(const std::string& line) {
    constexpr size_t kMax = 150;
    std::string s = packs::Printable(line);
    if (s.size() <= kMax) return s;
    // Continuation bytes in UTF-8 have the form 10xxxxxx. If a three-byte character starts at byte
    // 149, s[150] is such a byte, so the cut moves back to 149 and the whole character is dropped
    // rather than split.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return s.substr(0, cut) + "...";
}

// Installed as PackStore's beforeChange hook. A save that is missing, unusable or of another
// adventure is left alone.
void SetAsideGameOf(const std::string& id) {
    SavedGame game;
    if (GameSave::Inspect(game) != GameSave::Found::Usable || game.adventure != id) return;
    GameSave::SetAside(game.text, "the adventure \"" + id + "\" was replaced or removed");
    GameSetAside() = true;
}

}  // namespace

void PackInstaller::SetUp() {
    packs::PackStore::beforeChange = &SetAsideGameOf;
    packs::PackStore::Scan();
    // The handler passes no scratch flag, so files opened this way count as the player's own and
    // are not deleted after reading.
    engine::Application::openFileHandler = [](const std::string& file) { Offer(file); };
}

void PackInstaller::Offer(const std::string& packFile, bool scratch) {
    engine::Log::Info("Adventure pack offered: " + packFile);
    Waiting().emplace_back(packFile, scratch);
    // With no menu up, the file waits for the next Start. When coWork is already running, its loop
    // finds the new entry by itself, so a second coroutine is not needed.
    if (PackInstaller* menu = Current().get(); menu && !menu->_busy)
        menu->StartCoroutine(menu->coWork(), "coWork");
}

std::string PackInstaller::RefusalText(const packs::StagedPack& staged) {
    std::string text = FaultText(staged);
    // The message for a newer format already names both format numbers, so no findings are added
    // to it.
    if (staged.fault == PackFault::NewerFormat) return text;
    // At most three findings are shown and the rest are counted: with five, three are listed and
    // the last line says "(and 2 more)".
    const size_t shown = std::min<size_t>(staged.findings.size(), 3);
    for (size_t i = 0; i < shown; ++i) text += "\n\n" + Shorten(staged.findings[i]);
    if (staged.findings.size() > shown)
        text += "\n" + Format(Text("pack_more_findings", "(and {0} more)"), {std::to_string(staged.findings.size() - shown)});
    return text;
}

void PackInstaller::Start() {
    Current() = engine::Ref<PackInstaller>(this);
    StartCoroutine(coWork(), "coWork");
}

void PackInstaller::OnDestroy() {
    // The next menu may have registered itself before this one is destroyed; the check keeps its
    // entry from being cleared.
    if (Current().get() == this) Current() = {};
}

engine::Sequence PackInstaller::coWork() {
    if (_busy) co_return;
    _busy = true;
    // The menu reads its adventures first, and the resume offer asks its question.
    co_yield nullptr;
    co_yield nullptr;
    // The installed adventures are at the end of the list, which is position 0. The request is
    // cleared below even without a list, so it serves one menu only.
    if (ShowInstalled() && list) list->SetVerticalNormalizedPosition(0);
    ShowInstalled() = false;
    if (!Note().empty()) {
        // The note is copied and cleared before it is shown, because the loop below takes a
        // non-empty Note() as the sign that coInstall has asked for a new menu.
        std::string note = Note();
        Note().clear();
        engine::Sequence tell = coTell(note);
        co_yield std::move(tell);
    }
    while (!Waiting().empty()) {
        // This must be a copy: the erase on the next line destroys the queue's own entry.
        const auto [file, scratch] = Waiting().front();
        Waiting().erase(Waiting().begin());
        engine::Sequence install = coInstall(file, scratch);
        co_yield std::move(install);
        // _busy stays true here, so the outgoing menu starts nothing more; files still queued are
        // left to the next menu's coWork.
        if (!Note().empty()) co_return;  // the menu is built again and carries on
    }
    _busy = false;
}

// Finishes only when the player has closed the alert, so callers can wait on it. The alert is
// tested again each frame in case it goes away meanwhile.
engine::Sequence PackInstaller::coTell(std::string text) {
    if (!alert) co_return;
    alert->Show(text);
    while (alert && alert->isShown()) co_yield nullptr;
}

engine::Sequence PackInstaller::coInstall(std::string file, bool scratch) {
    packs::StagedPack staged = packs::PackStore::Stage(file);
    if (scratch) {
        // With the error code overload a failed delete does not throw, and the install goes on
        // regardless.
        std::error_code ec;
        std::filesystem::remove(file, ec);  // read whole now: the copy has done its part
    }
    if (!staged.ok()) {
        engine::Log::Warning("Adventure pack " + file + " refused: " + (staged.findings.empty() ? "" : staged.findings.front()));
        for (size_t i = 1; i < staged.findings.size(); ++i) engine::Log::Info("  " + staged.findings[i]);
        engine::Sequence tell = coTell(RefusalText(staged));
        co_yield std::move(tell);
        co_return;
    }
    const packs::PackManifest manifest = *staged.manifest;
    if (staged.replacesNewer()) {
        // replacesNewer() also covers an equal version. With 1.2 installed, offering 1.2 asks
        // whether to install again, while offering 1.1 asks about the older version.
        const std::string key = packs::CompareVersions(manifest.version, *staged.installedVersion) == 0 ? "pack_replace_same"
                                                                                                          : "pack_replace_older";
        const std::string fallback = key == "pack_replace_same" ? "{0} {1} is installed already. Install it again?"
                                                                : "{0} {1} is installed. Put the older version {2} in its place?";
        // Without a dialog to ask with, the answer stays no and the installed version is kept.
        bool yes = false;
        if (choice) {
            engine::Coroutine asked = choice->ShowDialog(Format(Text(key, fallback), {Title(manifest), *staged.installedVersion, manifest.version}), true);
            co_yield asked;
            // Button 0 is the yes; any other result counts as no.
            yes = choice && choice->choice() == 0;
        }
        if (!yes) {
            packs::PackStore::Discard(staged);
            co_return;
        }
    }
    // Only this line resets the flag, and an earlier removal may have left it set. It has to come
    // before Commit so that the note below speaks of this install alone.
    GameSetAside() = false;
    std::string error;
    if (!packs::PackStore::Commit(staged, error)) {
        engine::Log::Error("Adventure pack " + file + " not installed: " + error);
        packs::PackStore::Discard(staged);
        // Recasting the failure as a refusal lets RefusalText word it, with the store's error as
        // the one finding.
        staged.fault = PackFault::Unwritable;
        staged.findings = {error};
        engine::Sequence tell = coTell(RefusalText(staged));
        co_yield std::move(tell);
        co_return;
    }
    std::string note = Format(Text("pack_installed", "{0} {1}, by {2}, is installed: it is under \"Installed adventures\"."),
                              {Title(manifest), manifest.version, manifest.author});
    if (GameSetAside()) note += "\n\n" + Text("pack_game_set_aside", "The game of it in progress is set aside.");
    Rebuild(note, true);
}

void PackInstaller::AskRemove(const std::string& id) {
    if (_busy) return;
    // Claimed before the coroutine starts, so a second press is ignored. Each path in coRemove
    // that keeps this menu has to release it; after Rebuild it stays set, since the menu is being
    // replaced.
    _busy = true;
    StartCoroutine(coRemove(id), "coRemove");
}

engine::Sequence PackInstaller::coRemove(std::string id) {
    const packs::InstalledPack* p = packs::PackStore::Find(id);
    if (!p || !choice) {
        _busy = false;
        co_return;
    }
    // Copied now because p points into the store, and the title is needed again after the question
    // and the removal.
    const std::string title = Title(p->manifest);
    engine::Coroutine asked = choice->ShowDialog(
        Format(Text("pack_remove_question", "Remove {0} from this device? A game of it in progress is set aside."), {title}), true);
    co_yield asked;
    if (!choice || choice->choice() != 0) {
        _busy = false;
        co_return;
    }
    std::string error;
    if (!packs::PackStore::Remove(id, error)) {
        engine::Log::Error("Cannot remove the adventure " + id + ": " + error);
        engine::Sequence tell = coTell(Text("pack_refused_unwritable", "The adventure could not be saved on this device."));
        co_yield std::move(tell);
        _busy = false;
        co_return;
    }
    Rebuild(Format(Text("pack_removed", "{0} is removed."), {title}), false);
}

void PackInstaller::Rebuild(const std::string& note, bool showInstalled) {
    // Both values must be set before the scene loads, as the new menu's coWork reads them. The
    // note must not be empty: coWork also uses it to tell that a rebuild is under way.
    Note() = note;
    ShowInstalled() = showInstalled;
    // The menu lists what is installed as it is built: it is built anew.
    engine::SceneManager::LoadScene("Menu");
}

}  // namespace kavrin
