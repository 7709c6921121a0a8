#include "game/ResumeOffer.h"

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "media/SoundBank.h"

namespace kavrin {

namespace {
void Show(const engine::Ref<engine::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}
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
    if (found == GameSave::Found::Usable && !entry)
        GameSave::SetAside(_game.text, "the adventure \"" + _game.adventure + "\" is not offered");
    if (!entry) {
        ShowMessage(Text("resume_unusable", "The saved game could not be resumed: it was set aside."), false);
        co_return;
    }
    const std::string title = entry->titleText ? entry->titleText->text : _game.adventure;
    const std::string left = Adventure::TimeToString(static_cast<float>(_game.timeLeft));
    const std::string text = _game.timeLeft >= 0
                                 ? Format(Text("resume_offer", "Resume {0}?\n{1} left"), {title, left})
                                 : Format(Text("resume_offer_overtime", "Resume {0}?\n{1} of overtime"), {title, left});
    ShowMessage(text, true);
}

void ResumeOffer::ShowMessage(const std::string& text, bool offer) {
    _offered = offer;
    if (messageText) messageText->text = text;
    Show(resumeButton, offer);
    Show(newGameButton, offer);
    Show(closeButton, !offer);
    if (auto* t = resumeButton ? resumeButton->GetComponentInChildren<engine::Text>(true) : nullptr)
        t->text = Text("resume_yes", "Resume");
    if (auto* t = newGameButton ? newGameButton->GetComponentInChildren<engine::Text>(true) : nullptr)
        t->text = Text("resume_no", "New game");
    if (auto* t = closeButton ? closeButton->GetComponentInChildren<engine::Text>(true) : nullptr)
        t->text = Text("ok", "OK");
    if (panel) panel->SetActive(true);
}

void ResumeOffer::OnResume() {
    if (!_offered || !menu) return;
    _offered = false;
    SoundBank::Play("click");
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
    SoundBank::Play("click");
    _offered = false;
    GameSave::Clear();
    if (panel) panel->SetActive(false);
}

void ResumeOffer::OnClose() {
    SoundBank::Play("click");
    if (panel) panel->SetActive(false);
}

}  // namespace kavrin
