// The victory screen: cover, stars, statistics; sharing and quitting below.
#include "game/VictoryScreen.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/PanelStyle.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

using namespace style;

namespace {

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

    engine::Text* title = MakeCaption(root, "Title", "score", "Score", 80, Place::Anchored({0.5f, 1}, {980, 120}, {0, -60}), kAccent);
    vs->coverImage = MakeImage(root, "Cover", "", Place::Anchored({0.5f, 1}, {520, 520}, {0, -200}), {1, 1, 1, 1});
    vs->coverImage->preserveAspect = true;

    engine::RectTransform* stars = MakeRect(root, "Stars", Place::Anchored({0.5f, 1}, {900, 160}, {0, -750}));
    for (int i = 0; i < 5; ++i) {
        Place p = Place::Anchored({0, 0.5f}, {150, 150}, {15.0f + i * 180.0f, 0});
        GameObject* slot = MakeRect(stars->gameObject(), "Star" + std::to_string(i), p)->gameObject();
        // The empty star stays behind the full one, which is switched off for lost stars.
        MakeImage(slot, "Empty", "Icons/star_empty", Place::Fill(), kDim)->raycastTarget = false;
        engine::Image* full = MakeImage(slot, "Full", "Icons/star_full", Place::Fill(), kAccent);
        full->raycastTarget = false;
        vs->starImages.push_back(full);
    }

    vs->timeText = StatRow(root, "Time", "Icons/timer_on", "ui_time", "Time", -950);
    vs->hintText = StatRow(root, "Hints", "Icons/hint", "ui_hints", "Hints", -1050);
    vs->codeText = StatRow(root, "Codes", "Icons/code", "ui_wrong_codes", "Wrong codes", -1150);
    vs->penaltyText = StatRow(root, "Penalties", "Icons/penalty", "ui_penalty", "Penalties", -1250);
    vs->machineText = StatRow(root, "Machines", "Icons/machine", "ui_machine_errors", "Machine errors", -1350);
    vs->trapText = StatRow(root, "Traps", "Icons/penalty", "ui_traps", "Traps", -1450);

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
    wide->Wide(title->rectTransform(), at(left, {1200, 140}, {0, -70}));
    wide->WideFont(title, 96);
    wide->Wide(vs->coverImage->rectTransform(), at(left, {900, 900}, {0, -240}));
    wide->Wide(stars, at(left, {900, 160}, {0, -1200}));
    wide->WideScale(stars, 1.2f);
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
