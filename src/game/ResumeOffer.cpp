#include "game/ResumeOffer.h"

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "media/SoundBank.h"
#include "toolkit/Shown.h"

namespace kavrin {

using Nolvarine::SetShown;

namespace {
// A key missing from an old table still gives a readable offer.
std::string Text(const std::string& key, const std::string& fallback) {
    std::string t = Tr(key);
    return t.empty() ? fallback : t;
}
}  // namespace

void ResumeOffer::Start() {
    if (panel) panel->SetActive(false);
    StartCoroutine(coStart(), "coStart");
}

engine::Sequence ResumeOffer::coStart() {
    // The menu reads its adventures and their titles in its own start.
    co_yield nullptr;
    // Without a data folder there is no save to offer, and none will be
    // made: the players are told so on the first menu.
    if (engine::Application::noDataFolder) {
        if (menu && menu->isFirstOfProcess())
            ShowMessage(Text("no_data_folder", "The app has no folder to keep its data in. Settings and games will not be saved this time."), false);
        co_return;
    }
    const GameSave::Found found = GameSave::Inspect(_game);
    if (found == GameSave::Found::None) co_return;
    const Menu::AdventureButton* entry = nullptr;
    if (found == GameSave::Found::Usable && menu)
        for (const Menu::AdventureButton& a : menu->adventures)
            if (a.adventureID == _game.adventure && a.cfg) entry = &a;
    GameSave::Aside aside = _game.aside;
    if (found == GameSave::Found::Usable && !entry)
        aside = GameSave::SetAside(_game.text, "the adventure \"" + _game.adventure + "\" is not offered");
    // A save whose fields this adventure cannot hold is never offered: it
    // would only start a fresh game.
    if (entry) {
        if (std::string problem = GameSave::Fits(_game, *entry->cfg); !problem.empty()) {
            aside = GameSave::SetAside(_game.text, problem);
            entry = nullptr;
        }
    }
    if (!entry) {
        ShowMessage(GameSave::UnusableText(aside), false);
        co_return;
    }
    const std::string title = entry->titleText ? entry->titleText->text : _game.adventure;
    std::string text;
    if (_game.mode == TimeMode::Untimed)
        text = Format(Text("resume_offer_untimed", "Resume {0}?\n{1} played"), {title, Adventure::TimeToString(_game.timeUsed)});
    else if (_game.timeLeft >= 0)
        text = Format(Text("resume_offer", "Resume {0}?\n{1} left"), {title, Adventure::TimeToString(_game.timeLeft)});
    else
        text = Format(Text("resume_offer_overtime", "Resume {0}?\n{1} of overtime"), {title, Adventure::TimeToString(_game.timeLeft)});
    // The table chose its time when it started: the offer says which.
    text += "\n" + time_mode::ModeLine(_game.mode);
    ShowMessage(text, true);
}

void ResumeOffer::Label(const engine::Ref<engine::Button>& b, const std::string& text) {
    if (auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr) t->text = text;
}

void ResumeOffer::ShowMessage(const std::string& text, bool offer) {
    _offered = offer;
    _confirming = false;
    if (offer) _offerText = text;
    if (messageText) messageText->text = text;
    SetShown(resumeButton, offer);
    SetShown(newGameButton, offer);
    SetShown(closeButton, !offer);
    Label(resumeButton, Text("resume_yes", "Resume"));
    Label(newGameButton, Text("resume_no", "New game"));
    Label(closeButton, Text("ok", "OK"));
    if (panel) panel->SetActive(true);
}

void ResumeOffer::OnResume() {
    if (!_offered || !menu) return;
    SoundBank::Play("click");
    if (_confirming) {  // "No": the game stays, and so does the offer
        ShowMessage(_offerText, true);
        return;
    }
    _offered = false;
    for (const Menu::AdventureButton& a : menu->adventures) {
        if (a.adventureID != _game.adventure || !a.cfg) continue;
        GameSave::Resume(_game);
        if (Menu::onLaunchAdventure) Menu::onLaunchAdventure(a.adventureID, a.cfg);
        SceneFader::LoadScene("Adventure", 1);
        menu->FadeOutMusic();
        break;
    }
    if (panel) panel->SetActive(false);
}

void ResumeOffer::OnNewGame() {
    if (!_offered) return;
    SoundBank::Play("click");
    if (!_confirming) {
        // The main button (Enter) answers "No": a key never loses a game.
        _confirming = true;
        if (messageText)
            messageText->text = Text("resume_new_game_question", "Start again? The game in progress will be lost.");
        Label(resumeButton, Text("no", "No"));
        Label(newGameButton, Text("yes", "Yes"));
        // The keyboard's ring was on the button that now says "Yes": it goes
        // to "No", so that Enter never throws the game away.
        if (engine::KeyScope::focused()) engine::KeyScope::SetFocus(resumeButton.get());
        return;
    }
    _confirming = false;
    _offered = false;
    GameSave::Abandon();
    if (panel) panel->SetActive(false);
}

void ResumeOffer::OnClose() {
    SoundBank::Play("click");
    if (panel) panel->SetActive(false);
}

void ResumeOffer::OnSubmit() {
    if (_offered)
        OnResume();
    else
        OnClose();
}

void ResumeOffer::OnCancel() {
    if (_confirming)
        OnResume();
    else if (!_offered)
        OnClose();
}

}  // namespace kavrin
