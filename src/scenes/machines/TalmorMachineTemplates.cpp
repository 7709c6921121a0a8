// Machines of Talmor: the tower bells and the abbot's journal.
#include <algorithm>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "machines/MachineTalmor_92.h"
#include "machines/MachineTalmor_99.h"
#include "scenes/Registry.h"
#include "scenes/OrientationLayout.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/TalmorMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

constexpr float kCell = 420;  // one bell's key, at the biggest bell's size
constexpr float kGap = 60;

// The tower bells: the frame of small bells as their data file hangs them
// (in rows, each bell with its sign and size), and the hymn they must ring.
engine::GameObject* BuildTalmor92(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_92", "ui_machine_92_title", "The tower bells");
    auto* m = f.root->AddComponent<MachineTalmor_92>();
    m->captionKeys = CaptionKeys("Machine_Talmor_92");
    Ref<MachineTalmor_92> mr(m);
    const talmor::BellsData data = talmor::LoadBells();
    m->sequence = data.sequence;
    m->wrongPause = data.wrongPause;
    engine::CanvasGroup* root = MakeGroup(f.body, "Bells", Place::Fill());
    m->buttonsRoot = root;
    auto sound = LoadClip("bell");
    const int columns = data.columns;
    const float rowWidth = static_cast<float>(columns) * kCell + static_cast<float>(columns - 1) * kGap;
    for (size_t i = 0; i < data.bells.size(); ++i) {
        const talmor::BellData& bell = data.bells[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Anchored at its top edge: x is the key's middle, y its top.
        const engine::Vector2 at{-rowWidth / 2 + kCell / 2 + static_cast<float>(col) * (kCell + kGap),
                                 -20 - static_cast<float>(row) * (kCell + kGap)};
        const int n = static_cast<int>(i);
        // Every key is the same size for the finger; the bell in it is drawn
        // at its own size, so the biggest (the lowest note) shows as such.
        engine::Button* b = MakeKey(root->gameObject(), "Bell" + std::to_string(i + 1), "",
                                    [mr, n] { if (mr) mr->OnBell(n); }, Place::Anchored({0.5f, 1}, {kCell, kCell}, at),
                                    kPanel);
        const float inset = kCell * (0.5f - 0.36f * std::clamp(bell.size, 0.3f, 1.0f));
        MakeImage(b->gameObject(), "Icon", "Icons/bell",
                  Place::Anchored({0.5f, 0.5f}, {kCell - 2 * inset, kCell - 2 * inset}, {0, 40}), kText)
            ->raycastTarget = false;
        engine::Text* mark = MakeText(b->gameObject(), "Mark", bell.mark, 96,
                                      Place::Anchored({0.5f, 0}, {240, 120}, {0, 0}), kAccent);
        mark->raycastTarget = false;
        mark->gameObject()->tag = "FixedFont";  // a sign, not a word: no adventure font
        engine::CanvasGroup* glow = MakeGroup(b->gameObject(), "Glow", Place::Fill(-12));
        glow->alpha = 0;
        glow->blocksRaycasts = false;
        glow->transform()->SetAsFirstSibling();
        MakePanel(glow->gameObject(), "Light", Place::Fill(), {1.0f, 0.82f, 0.45f, 0.8f})->raycastTarget = false;
        m->bells.push_back({sound, bell.pitch, glow});
    }
    // Under the frame: the answer to a tune that is not the hymn.
    const int rows = (static_cast<int>(data.bells.size()) + columns - 1) / columns;
    const Place under = Place::Anchored({0.5f, 1}, {rowWidth, 150}, {0, -20 - static_cast<float>(rows) * (kCell + kGap)});
    m->wrongNotice = talmor::MakeNotice(f.body, "WrongTune", under, kDisplay, "ui_machine_92_wrong",
                                        "That is not the hymn. The bells fall silent.", 48);
    m->wrongSound = LoadClip("talmor_bells_wrong");
    m->hintButtons = MakeHintButtons(f, 2);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The abbot's journal: one page of his hand, chosen when it opens, in a
// leather binding with a ribbon to keep the place.
engine::GameObject* BuildTalmor99(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_99", "ui_machine_99_title", "The abbot's journal");
    auto* m = f.root->AddComponent<MachineTalmor_99>();
    Ref<MachineTalmor_99> mr(m);
    MakePanel(f.body, "Binding", Place::Fill(10), {0.36f, 0.16f, 0.10f, 1})->raycastTarget = false;
    engine::Image* page = MakePanel(f.body, "Page", Place::Fill(34), {0.93f, 0.87f, 0.72f, 1});
    page->raycastTarget = false;
    // The ribbon that keeps the place, over the page's top edge.
    MakePanel(f.body, "Ribbon", Place::Anchored({1, 1}, {34, 220}, {-120, 0}), {0.62f, 0.12f, 0.12f, 1})
        ->raycastTarget = false;
    m->message = MakeText(page->gameObject(), "Message", "", 60, Place::Fill(70), {0.20f, 0.12f, 0.07f, 1},
                          engine::TextAnchor::MiddleLeft);
    m->message->font = engine::Font::Load("Fonts/DejaVuSerif");
    m->message->gameObject()->tag = "FixedFont";  // his hand, whatever the adventure's font
    m->message->resizeTextForBestFit = true;
    m->message->resizeTextMinSize = 30;
    m->message->resizeTextMaxSize = 60;
    m->hintButtons = MakeHintButtons(f, 1);
    // Wide, the page keeps clear of the hint button's column at the right.
    OrientationLayout::On(f.root)->Wide(page->rectTransform(), Place{{0, 0}, {0.8f, 1}, {0.5f, 0.5f}, {0, 0}, {-68, -68}});
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar talmor92("Machines/Machine_Talmor_92", &BuildTalmor92);
TemplateRegistrar talmor99("Machines/Machine_Talmor_99", &BuildTalmor99);

}  // namespace
}  // namespace kavrin::scenes
