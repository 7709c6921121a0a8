// The scene "Adventure": the game screen. A large countdown readable from
// across the table, play and pause, the six action buttons, the keypad, the
// result card, every panel of the game and the dialogs, on a portrait
// 1080x1920 canvas that also fits a landscape tablet.
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/GameLabel.h"
#include "game/NumberInput.h"
#include "media/SkinManager.h"
#include "scenes/Builder.h"
#include "scenes/CaptionBand.h"
#include "scenes/Registry.h"
#include "scenes/adventure/ContentWatcher.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/GameScreen.h"
#include "game/TeamNameField.h"
#include "scenes/adventure/GameScreenLayout.h"
#include "scenes/adventure/PauseLook.h"
#include "scenes/frontend/HandOver.h"
#include "scenes/frontend/MenuMixer.h"
#include "scenes/frontend/SettingsPanel.h"
#include "game/TableFeed.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace game_look;
using engine::Ref;
using engine::Vector2;

ButtonLook Look(engine::Color bg, int fontSize = 44) {
    ButtonLook l;
    l.background = bg;
    l.labelColor = kText;
    l.fontSize = fontSize;
    return l;
}

void Caption(engine::Text* t, const std::string& key, const std::string& fallback) {
    auto* l = t->gameObject()->AddComponent<GameLabel>();
    l->key = key;
    l->fallback = fallback;
}

// A square icon button of the top bar: a finger's size, small enough to
// leave the title two lines' room between them.
constexpr float kBarButton = 124;
engine::Button* BarButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                          std::function<void()> onClick, float x) {
    engine::Button* b = MakeButton(parent, name, "", std::move(onClick),
                                   Place::Anchored({0, 1}, {kBarButton, kBarButton}, {x, -38}), Look(kButton));
    MakeImage(b->gameObject(), "Icon", icon, Place::Fill(22), kText)->raycastTarget = false;
    return b;
}

// An action button: a big icon over its caption.
constexpr Vector2 kActionSize{320, 300};
engine::Button* ActionButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                             const std::string& key, const std::string& fallback, std::function<void()> onClick,
                             Vector2 pos, engine::Color bg = kButton) {
    engine::Button* b = MakeButton(parent, name, "", std::move(onClick), Place::Anchored({0.5f, 0}, kActionSize, pos),
                                   Look(bg));
    MakeImage(b->gameObject(), "Icon", icon, Place::Anchored({0.5f, 1}, {150, 150}, {0, -30}), kText)->raycastTarget =
        false;
    engine::Text* t = MakeText(b->gameObject(), "Text", fallback, 46, Place::Anchored({0.5f, 0}, {300, 90}, {0, 20}), kText);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 26;
    t->resizeTextMaxSize = 46;
    Caption(t, key, fallback);
    return b;
}

// The skinned parts: the keypad plate and the frame of the result card draw
// the textures of "Skin/" that the skin manager overwrites. Sliced, so their
// rounded corners stay round at the size of the panel.
constexpr float kPlateBorder = 70, kFrameBorder = 44;

engine::GameObject* SkinKeypad(engine::GameObject* keypad) {
    engine::Transform* t = keypad->transform()->Find("Keypad");
    auto* plate = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (auto sprite = plate ? engine::Sprite::Load("Skin/Keypad") : nullptr) {
        sprite->border = {kPlateBorder, kPlateBorder, kPlateBorder, kPlateBorder};
        plate->sprite = sprite;
        plate->type = engine::Image::Type::Sliced;
        plate->color = {1, 1, 1, 1};
    }
    return keypad;
}

// The frame goes over the card's own colour (its middle is clear) and under
// everything on the card; the event screen's own result card gets it too.
engine::GameObject* SkinResultCard(engine::GameObject* card) {
    engine::Transform* t = card->transform()->Find("Frame");
    auto sprite = t ? engine::Sprite::Load("Skin/CardFrame") : nullptr;
    if (!sprite) return card;
    sprite->border = {kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder};
    engine::Image* frame = MakeImage(t->gameObject(), "SkinFrame", sprite, Place::Fill());
    frame->type = engine::Image::Type::Sliced;
    frame->raycastTarget = false;
    frame->transform()->SetSiblingIndex(0);
    // The frame brings its own edge.
    if (engine::Transform* edge = t->Find("Edge")) edge->gameObject()->SetActive(false);
    return card;
}

void AddSkinManager(engine::GameObject* root) {
    auto* skins = root->AddComponent<SkinManager>();
    for (const char* name : {"GameBackground", "Keypad", "CardFrame"}) skins->AddElement(name);
}

// Bottom edges of the two rows of action buttons and their columns.
constexpr float kRowTop = 420, kRowBottom = 80, kColumn = 350;

void BuildMainScreen(engine::GameObject* root, Adventure* adv) {
    Ref<Adventure> a(adv);
    Adventure::UIElements& ui = adv->ui;

    ui.background = MakeImage(root, "Background", "Skin/GameBackground", Place::Fill(), {1, 1, 1, 1});
    ui.background->raycastTarget = false;

    engine::GameObject* bar = MakePanel(root, "TopBar", Place::Top(200), kBar)->gameObject();
    ui.buttonQuit = BarButton(bar, "Quit", "Icons/quit", [a] { if (a) a->OnButtonQuit(); }, 30);
    ui.buttonMusicOff = BarButton(bar, "MusicOff", "Icons/music_on", [a] { if (a) a->OnButtonMusic(false); }, 176);
    ui.buttonMusicOn = BarButton(bar, "MusicOn", "Icons/music_off", [a] { if (a) a->OnButtonMusic(true); }, 176);
    ui.buttonTimerOff = BarButton(bar, "TimerOff", "Icons/timer_on", [a] { if (a) a->OnButtonTimer(false); }, 322);
    ui.buttonTimerOn = BarButton(bar, "TimerOn", "Icons/timer_off", [a] { if (a) a->OnButtonTimer(true); }, 322);
    AddTooltip(ui.buttonQuit.get(), "ui_tip_quit", "Leave the adventure");
    AddTooltip(ui.buttonMusicOff.get(), "ui_tip_music_off", "Music off");
    AddTooltip(ui.buttonMusicOn.get(), "ui_tip_music_on", "Music on");
    AddTooltip(ui.buttonTimerOff.get(), "ui_tip_timer_off", "Hide the countdown");
    AddTooltip(ui.buttonTimerOn.get(), "ui_tip_timer_on", "Show the countdown");
    // The title takes the bar between the timer button and the settings
    // button, so a wide screen shows it on fewer lines.
    engine::Text* title = MakeText(bar, "Title", "", 48, Place{{0, 1}, {1, 1}, {0, 1}, {470, -30}, {-650, 140}}, kAccent,
                                   engine::TextAnchor::MiddleLeft);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 28;
    title->resizeTextMaxSize = 48;
    Caption(title, "title", "");

    // The countdown: huge, fixed-width digits so it does not jitter.
    ui.timerText = MakeText(root, "Timer", "00:00", 300, Place::Anchored({0.5f, 1}, {1060, 360}, {0, -220}), ui.timerColor);
    ui.timerText->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    ui.timerText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    ui.timerText->gameObject()->tag = "FixedFont";
    ui.timerOffImage = MakeImage(root, "TimerOff", "Icons/timer_off", Place::Anchored({0.5f, 1}, {280, 280}, {0, -260}), kDim);
    ui.timerOffImage->raycastTarget = false;
    ui.timerOffImage->SetEnabled(false);
    ui.autoText = MakeText(root, "AutoText", "AUTO", 40, Place::Anchored({0.5f, 1}, {1000, 104}, {0, -588}), kDim);
    ui.autoText->resizeTextForBestFit = true;
    ui.autoText->resizeTextMinSize = 30;
    ui.autoText->resizeTextMaxSize = 40;
    Caption(ui.autoText, "ui_auto_hidden", "Hidden objects: automatic");
    // The minutes a penalty took, in the note's place while the countdown
    // shows the alert colour: the colour alone would tell only some players.
    ui.penaltyText = MakeText(root, "PenaltyMark", "", 90, Place::Anchored({0.5f, 1}, {1000, 104}, {0, -588}), kAlert);
    ui.penaltyText->font = ui.timerText->font;
    ui.penaltyText->gameObject()->tag = "FixedFont";
    ui.penaltyText->resizeTextForBestFit = true;
    ui.penaltyText->resizeTextMinSize = 40;
    ui.penaltyText->resizeTextMaxSize = 90;
    ui.penaltyText->SetEnabled(false);

    const Place playPlace = Place::Anchored({0.5f, 1}, {320, 320}, {0, -700});
    ui.buttonPlay = MakeButton(root, "Play", "", [a] { if (a) a->OnButtonPlay(true); }, playPlace, Look(kButtonStrong));
    MakeImage(ui.buttonPlay->gameObject(), "Icon", "Icons/play", Place::Fill(60), kText)->raycastTarget = false;
    ui.buttonPause = MakeButton(root, "Pause", "", [a] { if (a) a->OnButtonPlay(false); }, playPlace, Look(kButton));
    MakeImage(ui.buttonPause->gameObject(), "Icon", "Icons/pause", Place::Fill(60), kText)->raycastTarget = false;
    ui.buttonPause->gameObject()->SetActive(false);
    AddTooltip(ui.buttonPlay.get(), "ui_tip_play", "Play");
    AddTooltip(ui.buttonPause.get(), "ui_tip_pause", "Pause");

    // Paused, the countdown dims under the word; a key or a press that does
    // nothing then says what to press.
    auto* pause = root->AddComponent<PauseLook>();
    pause->dimmed = ui.timerText->gameObject()->AddComponent<engine::CanvasGroup>();
    pause->over = ui.timerText->rectTransform();
    pause->play = ui.buttonPlay;
    engine::RectTransform* words = MakeRect(root, "PauseWords", Place::Anchored({0.5f, 1}, {1060, 360}, {0, -220}));
    pause->words = words;
    pause->title = MakeText(words->gameObject(), "Paused", "Paused", 150,
                            Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {0, 190}}, kAccent);
    pause->title->resizeTextForBestFit = true;
    pause->title->resizeTextMinSize = 70;
    pause->title->resizeTextMaxSize = 150;
    Caption(pause->title.get(), "ui_paused", "Paused");
    pause->why = MakeText(words->gameObject(), "Why", "", 50, Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 90}}, kText);
    pause->why->resizeTextForBestFit = true;
    pause->why->resizeTextMinSize = 34;
    pause->why->resizeTextMaxSize = 50;
    Caption(pause->why.get(), "ui_press_play_to_start", "Press \u25B6 to start the countdown");
    words->gameObject()->SetActive(false);

    ui.buttonCode = ActionButton(root, "Code", "Icons/code", "ui_code", "Code", [a] { if (a) a->OnButtonCode(); },
                                 {-kColumn, kRowTop}, kButtonStrong);
    ui.buttonHint = ActionButton(root, "Hint", "Icons/hint", "ui_hint", "Hint", [a] { if (a) a->OnButtonHint(); },
                                 {0, kRowTop});
    ui.buttonMachine = ActionButton(root, "Machine", "Icons/machine", "ui_machine", "Machine",
                                    [a] { if (a) a->OnButtonMachine(); }, {kColumn, kRowTop});
    ui.buttonHidden = ActionButton(root, "Hidden", "Icons/hidden_object", "ui_hidden", "Hidden",
                                   [a] { if (a) a->OnButtonHiddenObject(); }, {-kColumn, kRowBottom});
    ui.buttonHintList = ActionButton(root, "HintList", "Icons/hint_list", "ui_hint_list", "Hints asked",
                                     [a] { if (a) a->OnButtonHintList(); }, {0, kRowBottom});
    ui.buttonPenalty = ActionButton(root, "Penalty", "Icons/penalty", "ui_penalty", "Penalty",
                                    [a] { if (a) a->OnButtonPenalty(); }, {kColumn, kRowBottom});
    // Without codes the hint and machine buttons share the top row.
    ui.noCodeHintPos = {-kColumn / 2, kRowTop};
    ui.noCodeMachinePos = {kColumn / 2, kRowTop};
    ui.noCodeHiddenPos = {-kColumn, kRowBottom};
    ui.noCodeHintListPos = {0, kRowBottom};
    for (engine::Button* b : {ui.buttonCode.get(), ui.buttonHint.get(), ui.buttonMachine.get(), ui.buttonHidden.get(),
                              ui.buttonHintList.get(), ui.buttonPenalty.get()})
        b->gameObject()->AddComponent<PausedPress>();
}

// The team's name, under the play button until the first play.
engine::RectTransform* BuildTeamNameField(engine::GameObject* root) {
    ButtonLook look = Look(kKey);
    engine::Button* box = MakeButton(root, "TeamName", "", nullptr, Place::Anchored({0.5f, 1}, {640, 96}, {0, -1050}), look);
    auto* field = box->gameObject()->AddComponent<TeamNameField>();
    Ref<TeamNameField> f(field);
    box->onClick.AddListener([f] { if (f) f->OnPress(); });
    field->text = MakeText(box->gameObject(), "Text", "", 40, Place::Fill(16), kText);
    field->text->resizeTextForBestFit = true;
    field->text->resizeTextMinSize = 30;
    field->text->resizeTextMaxSize = 40;
    field->nameColor = kText;
    field->placeholderColor = kDim;
    // While typing, every key is the name's: Space, digits and H never reach the game.
    engine::KeyScope* keys = box->gameObject()->AddComponent<engine::KeyScope>();
    keys->onKey = [](engine::KeyCode) { return true; };
    field->keys = keys;
    AddTooltip(box, "ui_team_name", "Team name (optional)");
    return dynamic_cast<engine::RectTransform*>(box->transform());
}

// The game screen's keys beyond the controller's own: H and M open the hint
// and machine keypads, C the code one; a digit or one of those while the
// game waits for play says what to press instead of doing nothing.
bool OnGameKey(Adventure& a, engine::KeyCode k) {
    if (a.OnKey(k)) return true;
    using engine::KeyCode;
    const bool action = k == KeyCode::H || k == KeyCode::M || k == KeyCode::C;
    if (!action && engine::KeyDigit(k) < 0) return false;
    if (!a.playing()) {
        if (!a.endCode()) PauseLook::Nudge();
        return true;
    }
    if (k == KeyCode::H) a.OnButtonHint();
    else if (k == KeyCode::M) a.OnButtonMachine();
    else if (k == KeyCode::C && a.cfg && a.cfg->useCode) a.OnButtonCode();
    return true;
}

void BuildAdventureScene(engine::Scene&) {
    EnsureCaptionBand();
    InstallAdventureHandOver();
    // Started straight on an adventure from the command line: its
    // configuration is read from the content folder.
    if (Adventure::AdventureName.empty() && !Launch().adventure.empty()) {
        Adventure::AdventureName = Launch().adventure;
        Adventure::Config = nullptr;
    }

    engine::Canvas* canvas = MakeCanvas("GameCanvas", {1080, 1920}, 0.0f);
    // A turned phone or a resized window is scaled as a fresh start would be.
    canvas->GetComponent<engine::CanvasScaler>()->matchFollowsAspect = true;
    engine::GameObject* root = canvas->gameObject();
    // Built asleep: every component wakes once the whole screen is wired.
    root->SetActive(false);
    auto* music = root->AddComponent<engine::AudioSource>();
    music->outputAudioMixerGroup = MenuMixer::MusicGroup();
    music->loop = true;

    auto* adv = root->AddComponent<Adventure>();
    adv->language = "English";
    adv->adventureName = "Tuto";
    adv->ui.timerColor = kText;
    adv->ui.timerAlertColor = kAlert;
    AddSkinManager(root);
    BuildMainScreen(root, adv);
    auto* layout = root->AddComponent<GameScreenLayout>();
    layout->adventure = adv;
    layout->teamName = BuildTeamNameField(root);
    if (Launch().watch) root->AddComponent<ContentWatcher>()->adventure = adv;
    // The game screen's keys; every panel in front of it takes its own.
    AddKeys(root, nullptr, nullptr)->onKey = [a = Ref<Adventure>(adv)](engine::KeyCode k) { return a && OnGameKey(*a, k); };
    // The settings sit with the main screen: every panel and dialog of the
    // game covers them, so the gear is never pressed through a card.
    SettingsPanelOptions options;
    options.languageSection = false;  // the adventure's texts are loaded for one language
    options.tableSection = TableFeed::Installed() != nullptr;
    options.buttonRight = 30;
    options.buttonTop = 38;
    options.buttonSize = kBarButton;
    BuildSettingsPanel(root, options);
    // The table's time, chosen before the first play: its sheet covers the gear.
    engine::RectTransform* modeButton = nullptr;
    BuildTimeModeSheet(root, adv, &modeButton);
    layout->modeButton = modeButton;

    adv->ui.numberInput = SkinKeypad(BuildKeypad(root))->GetComponent<NumberInput>();
    SkinResultCard(BuildCodeScreen(root));
    // The machine host sits above the game's result card (the controller
    // takes the first card it finds) and below events and dialogs, so a timed
    // event or a machine error's alert shows over an open machine.
    BuildMachineScreen(root);
    BuildGamePanels(root, [](engine::GameObject* parent) { return SkinResultCard(BuildCodeScreen(parent)); });
    BuildChoiceDialog(root);
    BuildAlertDialog(root);
    BuildErrorDialog(root);

    root->SetActive(true);
}

SceneRegistrar reg("Adventure", &BuildAdventureScene);

}  // namespace
}  // namespace kavrin::scenes
