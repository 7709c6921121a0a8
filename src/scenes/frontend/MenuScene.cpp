// The scene "Menu": title pictures, the adventures with their covers and
// localized titles, the tutorial first under its highlight, the menu music
// and the settings panel.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "frontend/BoxView.h"
#include "frontend/Menu.h"
#include "frontend/PagedScrollView.h"
#include "frontend/Settings.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/PackInstaller.h"
#include "packs/PackStore.h"
#include "scenes/Builder.h"
#include "scenes/CaptionBand.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/Registry.h"
#include "scenes/frontend/BoxPanel.h"
#include "scenes/frontend/FrontLook.h"
#include "scenes/frontend/HandOver.h"
#include "scenes/frontend/HistoryPanel.h"
#include "game/HistoryView.h"
#include "scenes/frontend/HowtoPanel.h"
#include "scenes/frontend/MenuLayout.h"
#include "scenes/frontend/MenuMixer.h"
#include "scenes/frontend/MenuStartPictures.h"
#include "scenes/frontend/ResumePanel.h"
#include "scenes/frontend/SettingsPanel.h"

namespace kavrin::scenes {
namespace {

using engine::Ref;

// The adventures offered, in display order; the tutorial comes first. One
// the content folder does not hold is left out (an installed copy of it is
// listed with the installed adventures).
std::vector<std::string> MenuAdventures() {
    static const std::vector<std::string> ids = {"Tuto", "Ostravel", "Vosk", "Talmor", "Bruvane"};
    const std::vector<std::string> builtIn = packs::PackStore::BuiltInIds();
    std::vector<std::string> offered;
    for (const std::string& id : ids)
        if (std::find(builtIn.begin(), builtIn.end(), id) != builtIn.end()) offered.push_back(id);
    return offered;
}

constexpr float kCardWidth = 960;
constexpr float kCardHeight = 230;

// `cover`: the picture of an installed adventure (its own folder's); a
// built-in one's comes from the resources.
Menu::AdventureButton MakeAdventureCard(engine::GameObject* list, const std::string& id, Ref<Menu> menu,
                                        std::shared_ptr<engine::Sprite> cover = nullptr) {
    ButtonLook cardLook;
    cardLook.background = look::kEmber;
    engine::Button* card = MakeButton(list, "Adventure_" + id, "", [menu] { if (menu) menu->AdventureSelected(); },
                                      Place::Center({kCardWidth, kCardHeight}), cardLook);
    engine::GameObject* go = card->gameObject();
    MakePanel(go, "Edge", Place::Left(8), look::kAmber)->raycastTarget = false;

    const Place coverPlace = Place::Anchored({0, 0.5f}, {190, 190}, {28, 0});
    const std::string coverPath = "Covers/" + id;
    if (cover) {
        MakeImage(go, "Cover", cover, coverPlace)->raycastTarget = false;
    } else if (look::HasSprite(coverPath)) {
        MakeImage(go, "Cover", coverPath, coverPlace)->raycastTarget = false;
    } else {
        // No cover picture: a warm tile with the adventure's initial.
        engine::Image* tile = MakePanel(go, "Cover", coverPlace, look::kEmberLight);
        tile->raycastTarget = false;
        MakeText(tile->gameObject(), "Initial", id.substr(0, 1), 110, Place::Fill(), look::kAmber);
    }
    engine::Text* title = MakeText(go, "Title", id, 58, Place{{0, 0}, {1, 1}, {0, 0.5f}, {250, 0}, {-400, -40}},
                                   look::kCream, engine::TextAnchor::MiddleLeft);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 34;
    title->resizeTextMaxSize = 58;
    MakeText(go, "Play", "\u25B6", 64, Place::Anchored({1, 0.5f}, {110, 110}, {-24, 0}), look::kAmber);

    Menu::AdventureButton entry;
    entry.button = card;
    entry.adventureID = id;
    entry.titleText = title;
    return entry;
}

// An installed adventure's cover: the picture its pack brought for the
// boxes, else its cover sprite; null when it has neither.
std::shared_ptr<engine::Sprite> InstalledCover(const packs::InstalledPack& p) {
    const std::string& id = p.manifest.id;
    for (const char* ext : {"jpg", "jpeg", "png"}) {
        const std::string file = p.contentRoot() + "/Covers/" + id + "." + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            if (auto sprite = Menu::LoadImage(file)) return sprite;
    }
    for (const char* ext : {"jpg", "jpeg", "png"}) {
        const std::string file = p.resourcesRoot() + "/Covers/" + id + "." + ext;
        auto bytes = engine::ReadPictureFile(file);
        auto tex = std::make_shared<engine::Texture2D>();
        if (bytes && tex->LoadImage(*bytes, file)) return engine::Sprite::FromTexture(tex);
    }
    return nullptr;
}

// The adventures installed from packs, under their own heading, each card
// with its Remove; then how to add one: the browser's picker, or on the
// desktop a word on dropping a pack on the window.
void AddInstalledAdventures(engine::GameObject* list, Menu* menu, Ref<PackInstaller> installer) {
    const auto& installed = packs::PackStore::Installed();
    Ref<Menu> menuRef(menu);
    if (!installed.empty()) {
        engine::RectTransform* heading = MakeRect(list, "InstalledHeading", Place::Center({kCardWidth, 90}));
        MakeTabText(heading->gameObject(), "ui_installed_adventures", "Installed adventures", 46, look::kAmber);
    }
    for (const packs::InstalledPack& p : installed) {
        const std::string id = p.manifest.id;
        Menu::AdventureButton entry = MakeAdventureCard(list, id, menuRef, InstalledCover(p));
        engine::GameObject* card = entry.button->gameObject();
        // The title leaves room for the Remove button beside the play sign.
        if (entry.titleText) entry.titleText->rectTransform()->sizeDelta = {-620, -40};
        ButtonLook removeLook;
        removeLook.background = look::kEmberLight;
        removeLook.labelColor = look::kCream;
        engine::Button* remove = MakeButton(card, "Remove", "", [installer, id] { if (installer) installer->AskRemove(id); },
                                            Place::Anchored({1, 0.5f}, {200, 110}, {-150, 0}), removeLook);
        MakeTabText(remove->gameObject(), "ui_remove_adventure", "Remove", 36, look::kCream);
        menu->adventures.push_back(std::move(entry));
    }
    if (engine::Application::pickFileHandler) {
        ButtonLook addLook;
        addLook.background = look::kEmberLight;
        engine::Button* add = MakeButton(list, "AddAdventure", "", [] {
            if (engine::Application::pickFileHandler) engine::Application::pickFileHandler();
        }, Place::Center({kCardWidth, 120}), addLook);
        MakeTabText(add->gameObject(), "ui_add_adventure", "Add an adventure", 44, look::kCream);
    } else {
        engine::RectTransform* hint = MakeRect(list, "AddAdventureHint", Place::Center({kCardWidth, 120}));
        MakeTabText(hint->gameObject(), "ui_add_adventure_hint",
                    "To add an adventure, drop its .kavrin file on this window.", 34, look::kCream);
    }
}

// A glowing amber frame over the tutorial card; its group's alpha blinks.
engine::CanvasGroup* MakeHighlight(engine::GameObject* card) {
    // The negative inset lets the frame stand 14 units outside the card on every side.
    engine::CanvasGroup* group = MakeGroup(card, "TutoHighlight", Place::Fill(-14));
    // Invisible until the alpha is raised. The group also gives up raycasts, as it lies over the
    // card and would otherwise swallow its presses.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    engine::GameObject* g = group->gameObject();
    // The group's alpha multiplies this one: at a group alpha of 0.5 the fill shows at 0.125,
    // while the frame shows at 0.5.
    const engine::Color glow{look::kAmber.r, look::kAmber.g, look::kAmber.b, 0.25f};
    MakePanel(g, "Glow", Place::Fill(), glow)->raycastTarget = false;
    for (auto p : {Place::Top(8), Place::Bottom(8), Place::Left(8), Place::Right(8)})
        MakePanel(g, "Frame", p, look::kAmber)->raycastTarget = false;
    return group;
}

// Four views share the lower part of the menu: the adventures (first: the
// tutorial and its first-launch highlight live there), the boxes, how to
// play, and the group's own games. A segmented bar switches between them.
struct Tabs {
    // Shows the view with the given index, hides the others and recolours the tabs to match.
    std::function<void(size_t)> select;
    // Shared, because Tabs is copied into the key handler while the tab buttons keep their own
    // copies of `select`; all of them must see the same index.
    std::shared_ptr<size_t> current;
};

Tabs MakeTabs(engine::GameObject* root, std::vector<Ref<engine::GameObject>> views) {
    struct Tab { const char* key; const char* fallback; };
    static const Tab kTabs[] = {{"ui_adventures", "Adventures"}, {"ui_boxes", "Boxes"}, {"ui_howto_title", "How to play"},
                                {"ui_our_games", "Our games"}};
    constexpr size_t kCount = std::size(kTabs);
    const float width = (1020 - 10.0f * (kCount - 1)) / kCount;
    auto buttons = std::make_shared<std::vector<Ref<engine::Image>>>();
    auto labels = std::make_shared<std::vector<Ref<engine::Text>>>();
    auto current = std::make_shared<size_t>(0);
    auto select = [views, buttons, labels, current](size_t chosen) {
        *current = chosen;
        for (size_t i = 0; i < views.size(); ++i) {
            if (views[i]) views[i]->SetActive(i == chosen);
            if (i < buttons->size() && (*buttons)[i]) (*buttons)[i]->color = i == chosen ? look::kAmber : look::kEmber;
            if (i < labels->size() && (*labels)[i]) (*labels)[i]->color = i == chosen ? look::kNight : look::kCream;
        }
    };
    engine::RectTransform* bar = MakeRect(root, "Tabs", Place::Anchored({0.5f, 1}, {1020, 96}, {0, -488}));
    for (size_t i = 0; i < views.size() && i < kCount; ++i) {
        ButtonLook tabLook;
        tabLook.background = look::kEmber;
        engine::Button* b = MakeButton(bar->gameObject(), std::string("Tab_") + kTabs[i].fallback, "", [select, i] { select(i); },
                                       Place::Anchored({0, 0.5f}, {width, 96}, {(width + 10) * static_cast<float>(i), 0}), tabLook);
        buttons->emplace_back(b->GetComponent<engine::Image>());
        labels->emplace_back(MakeTabText(b->gameObject(), kTabs[i].key, kTabs[i].fallback, 40, look::kCream));
    }
    select(0);
    return {select, current};
}

// The menu's keys: Escape closes an open box, goes back to the adventures,
// and from there leaves the app (the platform's back key); the arrows turn the pages of
// "how to play" while it is shown.
void AddMenuKeys(engine::GameObject* root, const Tabs& tabs, Ref<PagedScrollView> howto, Ref<BoxView> boxes) {
    engine::KeyScope* keys = AddKeys(root, nullptr, nullptr);
    // The order of the tests matters for Escape. On tab 1 an open box is closed first and the tab
    // stays; the next press goes back to tab 0. On tab 0 the handler returns false, which leaves
    // the key to onCancel.
    keys->onKey = [tabs, howto, boxes](engine::KeyCode k) {
        if (k == engine::KeyCode::Escape && *tabs.current == 1 && boxes && boxes->CloseOpenBox()) return true;
        if (k == engine::KeyCode::Escape && *tabs.current != 0) {
            tabs.select(0);
            return true;
        }
        const bool left = k == engine::KeyCode::LeftArrow, right = k == engine::KeyCode::RightArrow;
        // Hiding the tab deactivates the carousel's parent, so this is false on the other tabs and
        // the arrows are not taken there.
        if ((left || right) && howto && howto->isActiveAndEnabled()) {
            howto->GoToPage(howto->pageIndex + (right ? 1 : -1));
            return true;
        }
        return false;
    };
    keys->onCancel = [] { engine::Application::Quit(); };
}

void BuildMenuScene(engine::Scene&) {
    EnsureCaptionBand();
    InstallAdventureHandOver();

    engine::Canvas* canvas = MakeCanvas("MenuCanvas");
    canvas->GetComponent<engine::CanvasScaler>()->matchFollowsAspect = true;
    engine::GameObject* root = canvas->gameObject();
    auto* music = root->AddComponent<engine::AudioSource>();
    music->clip = engine::AudioClip::Load("Sounds/menu_theme");
    music->loop = true;
    music->outputAudioMixerGroup = MenuMixer::MusicGroup();

    MakePanel(root, "Background", Place::Fill(), look::kNight);
    engine::Image* glow = MakePanel(root, "Glow", Place::Top(620), {0.20f, 0.12f, 0.07f, 0.55f});
    glow->raycastTarget = false;

    auto* menu = root->AddComponent<Menu>();
    Ref<Menu> menuRef(menu);
    menu->titleImg = MakeImage(root, "Title", std::shared_ptr<engine::Sprite>(), Place::Anchored({0.5f, 1}, {900, 300}, {0, -110}));
    menu->titleImg->raycastTarget = false;
    menu->subtitleImg = MakeImage(root, "Subtitle", std::shared_ptr<engine::Sprite>(), Place::Anchored({0.5f, 1}, {900, 100}, {0, -370}));
    menu->subtitleImg->raycastTarget = false;

    const Place tabArea{{0, 0}, {1, 1}, {0.5f, 0}, {0, 40}, {-60, -650}};
    engine::ScrollRect* list = MakeScrollList(root, "Adventures", 36, tabArea);
    engine::GameObject* content = list->content->gameObject();
    for (const std::string& id : MenuAdventures()) {
        Menu::AdventureButton entry = MakeAdventureCard(content, id, menuRef);
        if (id == "Tuto") menu->tutoHighlight = MakeHighlight(entry.button->gameObject());
        menu->adventures.push_back(std::move(entry));
    }
    // Where the cards would be, when not one adventure could be read.
    menu->noAdventuresText = MakeText(list->gameObject(), "NoAdventures", "", 48, Place::Fill(60), look::kCream);
    menu->noAdventuresText->gameObject()->SetActive(false);
    auto* installer = root->AddComponent<PackInstaller>();
    installer->list = list;
    AddInstalledAdventures(content, menu, Ref<PackInstaller>(installer));

    engine::RectTransform* dialogs = MakeRect(root, "Dialogs");
    BoxView* boxes = BuildBoxView(root, tabArea, dialogs->gameObject());
    installer->alert = dialogs->GetComponentInChildren<AlertDialog>(true);
    installer->choice = BuildChoiceDialog(dialogs->gameObject())->GetComponent<ChoiceDialog>();
    menu->alertDialog = boxes->alertDialog;  // one alert answers "coming soon" in both tabs
    PagedScrollView* howto = BuildHowto(root, tabArea);
    HistoryView* history = BuildHistoryView(root, tabArea, menuRef);
    Tabs tabs = MakeTabs(root, {Ref<engine::GameObject>(list->gameObject()), Ref<engine::GameObject>(boxes->gameObject()),
                                Ref<engine::GameObject>(howto->transform()->parent()->gameObject()),
                                Ref<engine::GameObject>(history->gameObject())});
    AddMenuKeys(root, tabs, Ref<PagedScrollView>(howto), Ref<BoxView>(boxes));

    auto* layout = root->AddComponent<MenuLayout>();
    layout->glow = glow->rectTransform();
    layout->title = menu->titleImg->rectTransform();
    layout->subtitle = menu->subtitleImg->rectTransform();
    layout->subtitleImage = menu->subtitleImg;
    layout->tabs = dynamic_cast<engine::RectTransform*>(root->transform()->Find("Tabs"));
    for (engine::GameObject* v : {list->gameObject(), boxes->gameObject(), howto->transform()->parent()->gameObject(),
                                  history->gameObject()})
        layout->views.emplace_back(dynamic_cast<engine::RectTransform*>(v->transform()));

    SettingsPanelOptions settings;
    settings.analyticsSection = true;
    BuildSettingsPanel(root, settings);
    BuildResumePanel(root, menuRef);
    // The menu's dialogs cover everything, the settings gear too.
    dialogs->transform()->SetAsLastSibling();
}

// Registers the builder during static initialisation, under the name the scene is asked for.
const SceneRegistrar reg("Menu", &BuildMenuScene);

}  // namespace

// Covers and the settings icon are listed only when a file is found. The two title paths are added
// without a check, so whoever reads the list must expect that a file may not exist.
std::vector<std::string> MenuStartPictures() {
    std::vector<std::string> files;
    for (const std::string& id : MenuAdventures())
        if (auto f = engine::Resources::FindFile("Covers/" + id, {"png", "jpg", "jpeg"})) files.push_back(*f);
    if (auto f = engine::Resources::FindFile("Icons/settings", {"png", "jpg", "jpeg"})) files.push_back(*f);
    // The stored language; before the first choice the menu may pick
    // another one, whose titles are then decoded when shown, as any picture.
    const std::string locale = engine::Prefs::GetString("locale", "English");
    // With no stored language this ends in "/GameData/Locale/English/".
    const std::string titles = engine::Application::contentPath + "/GameData/Locale/" + locale + "/";
    files.push_back(titles + "Title.png");
    files.push_back(titles + "Subtitle.png");
    return files;
}
}  // namespace kavrin::scenes
