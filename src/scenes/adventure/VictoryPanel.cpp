// The victory screen: cover, stars, the game's own strip, statistics;
// sharing and quitting below.
#include "game/StoryStrip.h"
#include "game/VictoryScreen.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/PanelStyle.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

using namespace style;

namespace {

constexpr float kRowStep = 92;
constexpr float kLaneHeight = 50;
constexpr float kActRow = 44;   // the acts' titles, over the lanes
constexpr float kLegend = 64;   // the lanes' icons, left of the marks

const char* LaneIcon(StoryStrip::Lane lane) {
    switch (lane) {
    case StoryStrip::Lane::Progress: return "Icons/code";
    case StoryStrip::Lane::Hints: return "Icons/hint";
    case StoryStrip::Lane::Setbacks: return "Icons/penalty";
    }
    return "Icons/code";
}

// A lane's place in the strip: progress on top, setbacks at the bottom.
Place LanePlace(StoryStrip::Lane lane, float x0, float x1) {
    const float i = static_cast<float>(static_cast<int>(lane));
    return Place{{x0, 1}, {x1, 1}, {0, 1}, {0, -kActRow - kLaneHeight * i}, {0, kLaneHeight}};
}

// "Our game": a caption, the three lanes with their icons, the acts behind
// them, and the playing time from the first play to the End below.
engine::RectTransform* BuildStrip(GameObject* parent, VictoryScreen* vs, const Place& place) {
    engine::RectTransform* root = MakeRect(parent, "OurGame", place);
    GameObject* go = root->gameObject();
    auto* strip = go->AddComponent<StoryStrip>();
    vs->strip = strip;
    MakeCaption(go, "Title", "ui_our_game", "Our game", 38, Place::Top(46), kAccent, engine::TextAnchor::MiddleLeft);
    const float lanesHeight = kActRow + kLaneHeight * 3;
    engine::RectTransform* body = MakeRect(go, "Body", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -48}, {0, lanesHeight}});
    for (StoryStrip::Lane lane : {StoryStrip::Lane::Progress, StoryStrip::Lane::Hints, StoryStrip::Lane::Setbacks}) {
        Place p = Place::Anchored({0, 1}, {40, 40}, {4, -kActRow - 5 - kLaneHeight * static_cast<float>(static_cast<int>(lane))});
        MakeImage(body->gameObject(), "Legend", LaneIcon(lane), p, kDim)->raycastTarget = false;
    }
    // The time line itself: a band the acts and marks sit on.
    engine::Image* band = MakePanel(body->gameObject(), "Lanes", Place{{0, 0}, {1, 1}, {0, 0.5f}, {kLegend / 2, 0}, {-kLegend, 0}},
                                    {1, 1, 1, 0.06f});
    band->raycastTarget = false;
    strip->lanes = band->rectTransform();
    strip->startText = MakeText(go, "Start", "", 30, Place::Anchored({0, 1}, {200, 40}, {kLegend, -52 - lanesHeight}), kDim,
                                engine::TextAnchor::MiddleLeft);
    strip->endText = MakeText(go, "End", "", 30, Place::Anchored({1, 1}, {200, 40}, {0, -52 - lanesHeight}), kDim,
                              engine::TextAnchor::MiddleRight);
    strip->makeMark = [](engine::RectTransform* lanes, StoryStrip::Lane lane, double at) {
        const float x = static_cast<float>(at);
        engine::RectTransform* slot = MakeRect(lanes->gameObject(), "Mark", LanePlace(lane, x, x));
        const engine::Color tint = lane == StoryStrip::Lane::Setbacks ? palette::kAlert : kAccent;
        // Centred on its moment, drawn inside the band at both ends.
        MakeImage(slot->gameObject(), "Icon", LaneIcon(lane), Place::Anchored({0, 0.5f}, {36, 36}, {-36 * x, 0}), tint)
            ->raycastTarget = false;
    };
    strip->makeAct = [](engine::RectTransform* lanes, const StoryStrip::Act& act, int index) -> engine::Text* {
        const engine::Color shade = index % 2 ? engine::Color{1, 1, 1, 0.04f} : engine::Color{0.96f, 0.70f, 0.32f, 0.10f};
        engine::Image* bandPanel = MakePanel(lanes->gameObject(), "Act", Place{{static_cast<float>(act.from), 0},
                                             {static_cast<float>(act.to), 1}, {0, 0.5f}, {0, 0}, {0, 0}}, shade);
        bandPanel->raycastTarget = false;
        // Its title along the top of its band.
        engine::Text* title = MakeText(bandPanel->gameObject(), "Title", act.title, 28,
                                       Place{{0, 1}, {1, 1}, {0, 1}, {8, -3}, {-16, kActRow - 6}}, kText, engine::TextAnchor::MiddleLeft);
        title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        return title;  // the strip decides at each layout whether its words fit
    };
    return root;
}

// Makes one line of the statistics: icon, translated label and value. Only the value's text is
// returned, because it is the one part VictoryScreen fills in; the label looks after itself.
engine::Text* StatRow(GameObject* parent, const std::string& name, const std::string& icon, const std::string& key,
                      const std::string& fallback, float y) {
    engine::RectTransform* row = MakeRect(parent, name, Place::Anchored({0.5f, 1}, {900, 96}, {0, y}));
    MakeImage(row->gameObject(), "Icon", icon, Place::Anchored({0, 0.5f}, {80, 80}, {10, 0}), kAccent)->raycastTarget = false;
    MakeCaption(row->gameObject(), "Label", key, fallback, 44, Place::Anchored({0, 0.5f}, {480, 96}, {120, 0}), kDim,
                engine::TextAnchor::MiddleLeft);
    return MakeText(row->gameObject(), "Value", "", 50, Place::Anchored({1, 0.5f}, {320, 96}, {0, 0}), kText,
                    engine::TextAnchor::MiddleRight);
}

}  // namespace

engine::GameObject* BuildVictoryScreen(engine::GameObject* parent) {
    engine::Image* bg = MakePanel(parent, "VictoryScreen", Place::Fill(), {0.11f, 0.075f, 0.05f, 1});
    GameObject* root = bg->gameObject();
    auto* vs = root->AddComponent<VictoryScreen>();

    engine::Text* title = MakeCaption(root, "Title", "score", "Score", 76, Place::Anchored({0.5f, 1}, {980, 110}, {0, -36}), kAccent);
    // The adventure, the mode and the date: what the shared picture tells of the game.
    vs->gameText = MakeText(root, "Game", "", 36, Place::Anchored({0.5f, 1}, {980, 56}, {0, -146}), kDim);
    vs->gameText->resizeTextForBestFit = true;
    vs->gameText->resizeTextMinSize = 28;
    vs->gameText->resizeTextMaxSize = 36;
    vs->coverImage = MakeImage(root, "Cover", "", Place::Anchored({0.5f, 1}, {300, 300}, {0, -210}), {1, 1, 1, 1});
    vs->coverImage->preserveAspect = true;

    engine::RectTransform* stars = MakeRect(root, "Stars", Place::Anchored({0.5f, 1}, {750, 130}, {0, -518}));
    for (int i = 0; i < 5; ++i) {
        Place p = Place::Anchored({0, 0.5f}, {120, 120}, {15.0f + i * 150.0f, 0});
        GameObject* slot = MakeRect(stars->gameObject(), "Star" + std::to_string(i), p)->gameObject();
        // The empty star stays behind the full one, which is switched off for lost stars.
        MakeImage(slot, "Empty", "Icons/star_empty", Place::Fill(), kDim)->raycastTarget = false;
        engine::Image* full = MakeImage(slot, "Full", "Icons/star_full", Place::Fill(), kAccent);
        full->raycastTarget = false;
        vs->starImages.push_back(full);
    }

    engine::RectTransform* ourGame = BuildStrip(root, vs, Place::Anchored({0.5f, 1}, {900, 282}, {0, -654}));

    const float rows = -946;
    vs->timeText = StatRow(root, "Time", "Icons/timer_on", "ui_time", "Time", rows);
    vs->hintText = StatRow(root, "Hints", "Icons/hint", "ui_hints", "Hints", rows - kRowStep);
    vs->codeText = StatRow(root, "Codes", "Icons/code", "ui_wrong_codes", "Wrong codes", rows - 2 * kRowStep);
    vs->penaltyText = StatRow(root, "Penalties", "Icons/penalty", "ui_penalty", "Penalties", rows - 3 * kRowStep);
    vs->machineText = StatRow(root, "Machines", "Icons/machine", "ui_machine_errors", "Machine errors", rows - 4 * kRowStep);
    vs->trapText = StatRow(root, "Traps", "Icons/penalty", "ui_traps", "Traps", rows - 5 * kRowStep);

    // Buttons and notes stay out of the shared picture.
    engine::RectTransform* bar = MakeRect(root, "NotShared", Place::Bottom(380));
    vs->notSharedRoot = bar->gameObject();
    MakeIconButton(bar->gameObject(), "Share", "Icons/share", [vs] { vs->OnButtonShare(); },
                   Place::Anchored({0.5f, 0}, {170, 170}, {-160, 180}));
    engine::Button* quit = MakeIconButton(bar->gameObject(), "Quit", "Icons/quit", [vs] { vs->OnQuit(); },
                                          Place::Anchored({0.5f, 0}, {170, 170}, {160, 180}));
    // Escape leads back to the menu, through the same question as the button.
    AddKeys(root, nullptr, quit);
    // Where the picture went, in words, and the way to that folder.
    vs->shareInfoText = MakeText(bar->gameObject(), "ShareInfo", "", 40, Place::Anchored({0.5f, 0}, {1000, 70}, {0, 104}), kText);
    vs->shareInfoText->resizeTextForBestFit = true;
    vs->shareInfoText->resizeTextMinSize = 30;
    vs->shareInfoText->resizeTextMaxSize = 40;
    engine::Button* folder = MakeButton(bar->gameObject(), "OpenFolder", "", [vs] { vs->OnOpenFolder(); },
                                        Place::Anchored({0.5f, 0}, {560, 92}, {0, 8}), Look(40));
    engine::Text* folderText = MakeCaption(folder->gameObject(), "Text", "ui_open_folder", "Open the folder", 40, Place::Fill(10), kText);
    folder->gameObject()->SetActive(false);
    vs->openFolderButton = folder->gameObject();

    // Wide: the cover and the stars on the left, the figures and the buttons
    // on the right, each as large as its half allows.
    OrientationLayout* wide = OrientationLayout::On(root);
    const float left = 0.27f, right = 0.70f;
    auto at = [](float x, engine::Vector2 size, engine::Vector2 offset) {
        return Place{{x, 1}, {x, 1}, {0.5f, 1}, offset, size};
    };
    wide->Wide(title->rectTransform(), at(left, {1200, 140}, {0, -50}));
    wide->WideFont(title, 96);
    // The game's line and its strip read across the table too: the strip is
    // drawn narrower and scaled up, so its words and marks grow with it.
    wide->Wide(vs->gameText->rectTransform(), at(left, {1500, 150}, {0, -190}));
    wide->WideFont(vs->gameText.get(), 58, 58, 58);
    wide->Wide(vs->coverImage->rectTransform(), at(left, {560, 560}, {0, -350}));
    wide->Wide(stars, at(left, {750, 130}, {0, -930}));
    wide->WideScale(stars, 1.4f);
    wide->Wide(ourGame, at(left, {560, 282}, {0, -1130}));
    wide->WideScale(ourGame, 2.1f);
    float y = -190;
    for (engine::Text* value : {vs->timeText.get(), vs->hintText.get(), vs->codeText.get(), vs->penaltyText.get(),
                                vs->machineText.get(), vs->trapText.get()}) {
        auto* row = dynamic_cast<engine::RectTransform*>(value->transform()->parent());
        wide->Wide(row, at(right, {900, 96}, {0, y}));
        wide->WideScale(row, 1.3f);
        y -= 136;
    }
    wide->Wide(bar, Place{{right - 0.2f, 0}, {right + 0.2f, 0}, {0.5f, 0}, {0, 80}, {0, 380}});
    wide->WideScale(bar, 1.2f);
    wide->WideFont(vs->shareInfoText.get(), 50, 44, 50);
    wide->WideFont(folderText, 50);
    root->SetActive(false);
    return root;
}

}  // namespace kavrin::scenes
