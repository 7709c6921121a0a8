#include "scenes/CaptionBand.h"

#include "engine/core/Object.h"
#include "media/CaptionOverlay.h"
#include "scenes/Builder.h"
#include "scenes/OrientationLayout.h"
#include "scenes/Palette.h"

namespace kavrin::scenes {

void EnsureCaptionBand() {
    if (CaptionOverlay::instance()) return;
    // Above the scene fader too: words that come while a screen fades are read.
    engine::Canvas* canvas = MakeCanvas("Captions", {1080, 1920}, 0.5f, 32001);
    canvas->GetComponent<engine::CanvasScaler>()->matchFollowsAspect = true;
    engine::GameObject* root = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(root);
    // It lies over the controls on purpose and lets every press through.
    root->tag = "Overlay";
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;

    engine::Image* band = MakePanel(root, "Band", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-60, 250}}, palette::kShade);
    band->color.a = 0.92f;
    band->raycastTarget = false;
    // An edge that sets the band apart from a dark screen under it.
    MakePanel(band->gameObject(), "Edge", Place::Top(6), palette::kAccent)->raycastTarget = false;
    engine::Text* text = MakeText(band->gameObject(), "Text", "", 52, Place::Fill(22), palette::kText);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 30;
    text->resizeTextMaxSize = 52;
    // Wide, a band the width of a line one reads at a glance.
    OrientationLayout::On(root)->Wide(band->rectTransform(), Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {2000, 270}});
    OrientationLayout::On(root)->WideFont(text, 60, 34, 60);

    root->SetActive(false);
    auto* overlay = root->AddComponent<CaptionOverlay>();
    overlay->band = band->gameObject();
    overlay->text = text;
    band->gameObject()->SetActive(false);
    root->SetActive(true);
}

}  // namespace kavrin::scenes
