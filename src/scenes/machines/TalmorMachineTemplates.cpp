// Machines of Talmor: the tower bells and the abbot's journal.
#include "machines/MachineTalmor_92.h"
#include "machines/MachineTalmor_99.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// The tower bells: four bells, a second, a third and a fifth above the lowest; the
// melody is bell 3, bell 1, bell 2.
engine::GameObject* BuildTalmor92(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_92", "ui_machine_92_title", "The tower bells");
    auto* m = f.root->AddComponent<MachineTalmor_92>();
    Ref<MachineTalmor_92> mr(m);
    m->sequence = {2, 0, 1};
    engine::CanvasGroup* root = MakeGroup(f.body, "Bells", Place::Fill());
    m->buttonsRoot = root;
    auto sound = LoadClip("bell");
    const float pitches[] = {1.0f, 1.12f, 1.26f, 1.5f};
    for (int i = 0; i < 4; ++i) {
        // The low bells hang left; each bell is a big round-ish key.
        const Place p = Place::Anchored({0.5f, 1}, {420, 420},
                                        {(i % 2 == 0 ? -230.0f : 230.0f), -60 - static_cast<float>(i / 2) * 480});
        engine::Button* b = MakeIconKey(root->gameObject(), "Bell" + std::to_string(i + 1), "Icons/bell",
                                        [mr, i] { if (mr) mr->OnBell(i); }, p, kPanel);
        engine::CanvasGroup* glow = MakeGroup(b->gameObject(), "Glow", Place::Fill(-12));
        glow->alpha = 0;
        glow->blocksRaycasts = false;
        glow->transform()->SetAsFirstSibling();
        MakePanel(glow->gameObject(), "Light", Place::Fill(), {1.0f, 0.82f, 0.45f, 0.8f})->raycastTarget = false;
        m->bells.push_back({sound, pitches[i], glow});
    }
    m->hintButtons = MakeHintButtons(f, 2);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The abbot's journal: one page of text, chosen when it opens.
engine::GameObject* BuildTalmor99(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_99", "ui_machine_99_title", "The abbot's journal");
    auto* m = f.root->AddComponent<MachineTalmor_99>();
    Ref<MachineTalmor_99> mr(m);
    engine::Image* page = MakePanel(f.body, "Page", Place::Fill(30), {0.86f, 0.78f, 0.62f, 1});
    m->message = MakeText(page->gameObject(), "Message", "", 60, Place::Fill(60), {0.16f, 0.10f, 0.06f, 1},
                          engine::TextAnchor::MiddleCenter);
    m->message->resizeTextForBestFit = true;
    m->message->resizeTextMinSize = 30;
    m->message->resizeTextMaxSize = 60;
    m->hintButtons = MakeHintButtons(f, 1);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar talmor92("Machines/Machine_Talmor_92", &BuildTalmor92);
TemplateRegistrar talmor99("Machines/Machine_Talmor_99", &BuildTalmor99);

}  // namespace
}  // namespace kavrin::scenes
