#include "frontend/Menu.h"

#include <exception>
#include <vector>

#include "content/AdventureCfg.h"
#include "content/AdventureFile.h"
#include "content/AdventureFolders.h"
#include "content/Binder.h"
#include "content/ContentFiles.h"
#include "content/KavrinCfg.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "content/AdventureOffer.h"
#include "frontend/FrontendServices.h"
#include "frontend/LanguageSelector.h"
#include "frontend/SceneFader.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "localization/TextFormat.h"
#include "toolkit/Tween.h"

namespace kavrin {

// Static, so the value outlives the menu object: a menu built again after an adventure finds false
// here and coStart takes the fade-in branch instead of the first-launch work.
bool Menu::_firstLaunch = true;
std::function<void(const std::string&, std::shared_ptr<AdventureCfg>)> Menu::onLaunchAdventure;

namespace {

// Ends in a slash, so callers append a folder or file name directly.
std::string GameData() { return engine::Application::contentPath + "/GameData/"; }

// FileRequest hands out its content as a string while the picture decoder takes bytes. The
// iterator range copies the whole length, zero bytes included, which a C-string copy would cut
// short.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads a file to the end right now (local files need one step).
void Finish(FileRequest& req) {
    while (!req.isDone()) req.Advance();
}

// A null image is an unwired field and is skipped. A null sprite switches the image off, and a
// later call with a real sprite switches it on again, so a language without a picture does no
// lasting harm.
void SetSprite(engine::Image* img, std::shared_ptr<engine::Sprite> sprite) {
    if (!img) return;
    img->sprite = sprite;
    // An image without a picture would draw a blank rectangle: hide it instead.
    img->SetEnabled(sprite != nullptr);
    // Takes the size from the new sprite, because the pictures of two languages need not have the
    // same dimensions.
    if (sprite) img->SetNativeSize();
    img->SetAllDirty();
}

}  // namespace

// ---- file utilities -----------------------------------------------------

std::shared_ptr<engine::JsonNode> Menu::LoadJSON(const std::string& jsonPath) {
    FileRequest req(jsonPath, true);
    Finish(req);
    // Logging does not end the call. The empty text below decides the null result, which also
    // covers a file that exists but holds nothing.
    if (!req.error().empty()) engine::Log::Info(req.error());
    if (req.text().empty()) return nullptr;
    return std::shared_ptr<engine::JsonNode>(ParseJsonText(req.text(), jsonPath));
}

std::shared_ptr<engine::Sprite> Menu::LoadImage(const std::string& imgPath) {
    FileRequest req(imgPath);
    Finish(req);
    if (!req.error().empty()) {
        engine::Log::Info(req.error());
        return nullptr;
    }
    auto tex = std::make_shared<engine::Texture2D>();
    if (!tex->LoadImage(Bytes(req.text()), req.url())) {
        engine::Log::Info("cannot decode picture " + req.url());
        return nullptr;
    }
    return engine::Sprite::FromTexture(tex);  // whole texture, pivot at the centre
}

void Menu::LoadImageIntoTexture(const std::string& imgPath, engine::Texture2D* dstTex) {
    FileRequest req(imgPath);
    Finish(req);
    if (!req.error().empty()) {
        engine::Log::Info(req.error());
        return;
    }
    if (dstTex && !dstTex->LoadImage(Bytes(req.text()), req.url())) engine::Log::Info("cannot decode picture " + req.url());
}

// The request is stored in www before the sequence starts, so the caller has an object to poll in
// the async case. The sequence holds its own shared_ptr and keeps the request alive even if the
// caller drops it. LoadConfig reads the result straight after a call with async false.
void Menu::LoadFile(const std::string& url, bool async, std::shared_ptr<FileRequest>& www, bool text) {
    www = std::make_shared<FileRequest>(url, text);
    StartCoroutine(coAdvance(www, async), "coLoadFile");
}

engine::Sequence Menu::coAdvance(std::shared_ptr<FileRequest> www, bool async) {
    // Without async there is no yield before the end, so the whole file is read within the first
    // step of the sequence.
    if (!async) {
        Finish(*www);
        co_return;
    }
    // Yields before each Advance, which spreads a long read over as many resumptions as it has
    // steps.
    while (!www->isDone()) {
        co_yield nullptr;
        www->Advance();
    }
}

// ---- start-up -----------------------------------------------------------

void Menu::Awake() {
    _audio = GetComponent<engine::AudioSource>();
}

void Menu::Start() { StartCoroutine(coStart(), "coStart"); }

// Nothing on the menu, its tabs, boxes, settings and dialogs changes by
// itself but through sequences (fades, the tutorial's blink), which the loop
// sees, and the few parts that say so themselves (a page still sliding, a
// tooltip's delay): an idle menu runs no frame until the players touch it.
void Menu::Update() { engine::Engine::Get().NextChangeIn(engine::Engine::kUntilInput); }

void Menu::AdaptCanvasScaler() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    // s >= r with s = screen w/h and r = reference w/h, compared without
    // division so an exactly equal aspect ratio scales by the height.
    double lhs = static_cast<double>(engine::Screen::width) * scaler->referenceResolution.y;
    double rhs = static_cast<double>(engine::Screen::height) * scaler->referenceResolution.x;
    // With a 1920x1080 reference, a 2400x1080 screen compares 2592000 with 2073600 and gives 1:
    // the height rules and the extra width is left over. A 1024x768 screen compares 1105920 with
    // 1474560 and gives 0, so the width rules and nothing is cut off at the sides.
    scaler->matchWidthOrHeight = lhs >= rhs ? 1.0f : 0.0f;
    scaler->Apply();
}

engine::Sequence Menu::coStart() {
    engine::Application::targetFrameRate = 60;
    engine::Screen::sleepTimeout = -2;  // the system's own setting
    // No adventure plays here: an installed one's sounds and pictures are its own.
    engine::Resources::SetAdventureRoot("");

    if (_audio && _audio->outputAudioMixerGroup && _audio->outputAudioMixerGroup->audioMixer) {
        engine::AudioMixer* mixer = _audio->outputAudioMixerGroup->audioMixer;
        _audioDefaultSnapshot = mixer->FindSnapshot("Default");
        _audioMuteSnapshot = mixer->FindSnapshot("MuteMusic");
    }
    AdaptCanvasScaler();

    if (Settings* settings = FindInActiveScene<Settings>()) settings->Init();
    _languageSelector = FindInActiveScene<LanguageSelector>();
    LoadConfig();
    Nolvarine::LocaleGlobals::locale();

    if (_firstLaunch) {
        services::SetUpOnFirstMenuStart();
        _firstLaunch = false;
        _firstOfProcess = true;
        if (engine::Prefs::GetInt("tuto_highlighted", 0) == 0) StartCoroutine(coHighlightTuto(), "coHighlightTuto");
    }
    // Back from an adventure (also the one the program was started on): the
    // fader still covers the screen.
    if (SceneFader::Covering()) SceneFader::FadeIn(1);
    StartCoroutine(coMusic(), "coMusic");
    co_return;
}

engine::Sequence Menu::coMusic() {
    // The snapshot is applied with no transition time and the source starts one step later, so
    // with the music switched off it starts into a mixer already told to mute.
    engine::AudioMixerSnapshot* snap = Settings::IsMusicOn() ? _audioDefaultSnapshot : _audioMuteSnapshot;
    if (snap) snap->TransitionTo(0);
    co_yield nullptr;
    // The music always plays; the preference only decides whether it is heard.
    if (_audio) _audio->Play();
}

void Menu::LoadConfig() {
    _cfg = std::make_shared<KavrinCfg>();
    std::shared_ptr<FileRequest> www;
    const std::string catalogue = GameData() + "Kavrin.json";
    LoadFile(catalogue, false, www, true);
    if (www->error().empty() && !www->text().empty()) {
        auto node = ParseJsonText(www->text(), catalogue);
        try {
            if (node) NodeToObject(*_cfg, node.get());
        } catch (const std::exception& e) {
            engine::Log::Error(catalogue + ": " + e.what());
            _cfg = std::make_shared<KavrinCfg>();
        }
    }

    for (AdventureButton& entry : adventures) {
        // One broken adventure file must not take the whole menu down: say
        // which file and why, and leave that adventure out.
        const std::string path = AdventureFilePath(entry.adventureID);
        std::string problem;
        entry.cfg = ReadAdventureFile(path, problem);
        if (!entry.cfg) engine::Log::Error(path + ": " + problem);
        if (entry.button) entry.button->gameObject()->SetActive(entry.cfg != nullptr);
    }
    if (NoneRead()) engine::Log::Error("No adventure could be read from " + GameData());
    if (noAdventuresText) noAdventuresText->gameObject()->SetActive(NoneRead());
    UpdateTitle();
    UpdateTexts();
    UpdateOffers();
}

void Menu::UpdateOffers() {
    const std::string locale = Nolvarine::LocaleGlobals::locale();
    if (_titleColors.size() != adventures.size()) {
        _titleColors.clear();
        for (const AdventureButton& entry : adventures)
            _titleColors.push_back(entry.titleText ? entry.titleText->color : engine::Color{1, 1, 1, 1});
    }
    for (size_t i = 0; i < adventures.size(); ++i) {
        AdventureButton& entry = adventures[i];
        if (!entry.button || !entry.cfg) continue;
        const AdventureOffer offer = OfferOf(*entry.cfg, locale);
        entry.button->gameObject()->SetActive(offer != AdventureOffer::Hidden);
        // Coming soon: the card greys (its cover too) and still answers a press.
        const bool soon = offer == AdventureOffer::Soon;
        std::shared_ptr<engine::Material> grey;
        if (soon) {
            grey = std::make_shared<engine::Material>("UI/Grayscale");
            grey->SetFloat("_GrayscaleAmount", 1);
        }
        for (engine::Image* img : entry.button->GetComponentsInChildren<engine::Image>(true))
            if (img->gameObject() != entry.button->gameObject()) {
                img->material = grey;
                img->SetAllDirty();
            }
        if (entry.titleText) {
            engine::Color c = _titleColors[i];
            if (soon) c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
            entry.titleText->color = c;
            entry.titleText->SetAllDirty();
        }
    }
}

void Menu::UpdateTitle() {
    std::string locale = Nolvarine::LocaleGlobals::locale();
    auto title = LoadImage(GameData() + "Locale/" + locale + "/Title.png");
    if (!title && locale != "English") {
        locale = "English";
        title = LoadImage(GameData() + "Locale/English/Title.png");
    }
    SetSprite(titleImg, title);
    auto subtitle = LoadImage(GameData() + "Locale/" + locale + "/Subtitle.png");
    SetSprite(subtitleImg, subtitle);
    // A picture whole on the outside may still not decode when first drawn:
    // it is then refused as it loads, and the titles are chosen again.
    for (const auto& sprite : {title, subtitle})
        if (sprite && sprite->texture)
            sprite->texture->OnUndecodable([menu = engine::Ref<Menu>(this)] {
                if (menu) menu->UpdateTitle();
            });
}

std::string Menu::TitleFor(const AdventureButton& entry, const std::string& locale) const {
    return AdventureTitle(entry.cfg.get(), entry.adventureID, locale);
}

bool Menu::NoneRead() const {
    for (const AdventureButton& entry : adventures)
        if (entry.cfg) return false;
    return true;
}

void Menu::UpdateTexts() {
    const std::string locale = Nolvarine::LocaleGlobals::locale();
    for (AdventureButton& entry : adventures) {
        if (!entry.titleText) continue;
        entry.titleText->text = TitleFor(entry, locale);
        entry.titleText->SetAllDirty();
    }
    if (noAdventuresText) {
        // Without content there are no string tables either: English then.
        const std::string pattern = Nolvarine::LocalizationManager::instance()["ui_no_adventures"].value_or(
            "No adventure could be read from {0}.");
        noAdventuresText->text = Nolvarine::FormatText(pattern, {engine::Application::contentPath});
        noAdventuresText->SetAllDirty();
    }
}

void Menu::OnLanguageSelected() {
    // The settings choose the language before the menu reads its catalogue,
    // which titles everything itself right after: no need to do it twice.
    if (!_cfg) return;
    UpdateTitle();
    UpdateTexts();
    UpdateOffers();
}

// ---- choices ------------------------------------------------------------

void Menu::AdventureSelected() {
    engine::GameObject* selected = engine::EventSystem::selectedObject();
    if (!selected) return;
    for (AdventureButton& entry : adventures) {
        if (!entry.button || entry.button->gameObject() != selected) continue;
        if (!entry.cfg) return;  // left out at start-up
        if (OfferOf(*entry.cfg, Nolvarine::LocaleGlobals::locale()) != AdventureOffer::Playable) {
            const std::string text = Nolvarine::LocalizationManager::instance()["coming_soon"].value_or("");
            if (alertDialog) alertDialog(text);
            return;
        }
        // One choice per menu: a second tap while the cover fades in (still
        // clear enough to let touches through) must not restart the change.
        if (_launching) return;
        _launching = true;
        if (onLaunchAdventure) onLaunchAdventure(entry.adventureID, entry.cfg);
        SceneFader::LoadScene("Adventure", 1);
        FadeOutMusic();
        return;
    }
}

void Menu::OnButtonLanguage() {
    if (_languageSelector) _languageSelector->Show();
}

void Menu::EnableMusic(bool isOn) {
    if (isOn)
        FadeInMusic();
    else
        FadeOutMusic();
}

void Menu::FadeInMusic() {
    // Does not look at the stored preference: the caller decides whether music is wanted. The half
    // second avoids a hard jump in volume.
    if (_audioDefaultSnapshot) _audioDefaultSnapshot->TransitionTo(0.5f);
}

void Menu::FadeOutMusic() {
    if (_audioMuteSnapshot) _audioMuteSnapshot->TransitionTo(0.5f);
}

engine::Sequence Menu::coHighlightTuto() {
    // Stored before the first blink, so leaving the menu halfway still counts as having seen the
    // highlight.
    engine::Prefs::SetInt("tuto_highlighted", 1);
    engine::Ref<engine::CanvasGroup> group = tutoHighlight;
    // Captures the reference instead of the menu and tests it on each call, so an unwired or
    // vanished group is skipped. The alpha is written directly, hence the explicit request to
    // redraw.
    auto setAlpha = [group](float a) {
        if (group) group->alpha = a;
        engine::Engine::Get().MarkDirty();
    };
    // Two blinks of half a second up and half a second down take about two seconds and end at
    // alpha 0, with the highlight invisible.
    for (int blink = 0; blink < 2; ++blink) {
        engine::Sequence up = Nolvarine::Tween::coTweenLerp(0.5f, 0.0f, 1.0f, setAlpha, &Nolvarine::Tween::easeInCubic);
        co_yield std::move(up);
        engine::Sequence down = Nolvarine::Tween::coTweenLerp(0.5f, 1.0f, 0.0f, setAlpha, &Nolvarine::Tween::easeInCubic);
        co_yield std::move(down);
    }
}

}  // namespace kavrin

namespace kavrin {
engine::AudioSource* Menu::audio() const { return _audio.get(); }
}  // namespace kavrin
