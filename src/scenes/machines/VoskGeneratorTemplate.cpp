// The generator of Vosk, the radio station in the snow.
#include "machines/MachineVosk_41.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// The generator: five switches, to be thrown III, I, V, II, IV.
engine::GameObject* BuildVosk41(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Vosk_41", "ui_machine_41_title", "The generator");
    auto* m = f.root->AddComponent<MachineVosk_41>();
    Ref<MachineVosk_41> mr(m);
    m->sequence = {2, 0, 4, 1, 3};
    static const char* const names[] = {"I", "II", "III", "IV", "V"};
    engine::GameObject* panel = MakeGroup(f.body, "Switches", Place::Fill())->gameObject();
    for (int i = 0; i < 5; ++i) {
        const float x = i < 3 ? (static_cast<float>(i) - 1) * 320 : (static_cast<float>(i) - 3.5f) * 320;
        const float y = i < 3 ? -100.0f : -560.0f;
        engine::Toggle* t = MakeSwitch(panel, std::string("Switch") + names[i], names[i],
                                       Place::Anchored({0.5f, 1}, {260, 340}, {x, y}));
        t->onValueChanged.AddListener([mr, i](bool) { if (mr) mr->OnToggle(i); });
        m->toggles.emplace_back(t);
    }
    m->hintButtons = MakeHintButtons(f, 2);
    f.audio->clip = LoadClip("toggle");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar vosk41("Machines/Machine_Vosk_41", &BuildVosk41);

}  // namespace
}  // namespace kavrin::scenes
