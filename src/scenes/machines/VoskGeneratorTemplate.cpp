// The generator of Vosk, the radio station in the snow. Its breakers, their
// places and the order they must be thrown in come from the machine's data
// file, which the start-up sheet's card is drawn from too.
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "machines/MachineVosk_41.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/VoskMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// Names both the root object and the data file, so renaming one renames the other: the file is
// looked up as MachineData/Machine_Vosk_41.
constexpr const char* kName = "Machine_Vosk_41";

engine::GameObject* BuildVosk41(engine::Transform* parent) {
    Frame f = MakeFrame(parent, kName, "ui_machine_41_title", "The generator's panel", "ui_machine_41_text",
                        "Throw the breakers in the start-up order.");
    auto* m = f.root->AddComponent<MachineVosk_41>();
    // The callbacks below hold this Ref by value and test it before each call, so one that fires
    // after the machine is gone does nothing.
    Ref<MachineVosk_41> mr(m);
    // Owns the whole tree until this function returns; size, breakers and order only point into
    // it. If the load fails it is null, DataArray then gives null as well, and the panel is built
    // with no breakers and an empty sequence.
    const std::unique_ptr<engine::JsonNode> data = LoadVoskMachineData(kName);
    const engine::JsonNode* size = DataArray(data.get(), "size");
    // Both numbers are taken only when the array has exactly two entries; with one or three, width
    // and height fall back together to 260 by 340.
    const engine::Vector2 switchSize{size && size->Count() == 2 ? static_cast<float>(size->At(0)->Number()) : 260.0f,
                                     size && size->Count() == 2 ? static_cast<float>(size->At(1)->Number()) : 340.0f};
    engine::GameObject* panel = MakeGroup(f.body, "Switches", Place::Fill())->gameObject();
    if (const engine::JsonNode* breakers = DataArray(data.get(), "breakers")) {
        for (int i = 0; i < breakers->Count(); ++i) {
            const engine::JsonNode* b = breakers->At(i);
            // A breaker without a label is numbered from 1, so the first entry becomes "1" and its
            // object "Switch1".
            const std::string label = DataText(b, "label", std::to_string(i + 1));
            const engine::Vector2 at{DataNumber(b, "x", 0), DataNumber(b, "y", 0)};
            engine::Toggle* t = MakeSwitch(panel, "Switch" + label, label, Place::Anchored({0.5f, 1}, switchSize, at));
            // i is the breaker's place in the data file. It is also its place in m->toggles, since
            // each pass appends exactly one toggle, so OnToggle and the sequence speak of the same
            // numbers.
            t->onValueChanged.AddListener([mr, i](bool) { if (mr) mr->OnToggle(i); });
            m->toggles.emplace_back(t);
        }
    }
    if (const engine::JsonNode* order = DataArray(data.get(), "sequence")) {
        for (int i = 0; i < order->Count(); ++i) {
            const int index = static_cast<int>(order->At(i)->Number());
            // Indices count from 0: with six breakers, 0 to 5 are valid. The check needs the
            // toggles already made, so the breakers must be read before the sequence.
            if (index < 0 || index >= static_cast<int>(m->toggles.size()))
                engine::Log::Error(std::string("the generator's order names breaker ") + std::to_string(index) +
                                   ", which its panel lacks: it cannot be started");
            m->sequence.push_back(index);
        }
    }
    // Under the breakers: what went wrong, once something has.
    engine::Text* verdict = MakeLabel(f.body, "Verdict", "ui_machine_41_wrong", "Wrong order: the breakers trip.", 60,
                                      Place::Anchored({0.5f, 0}, {1000, 120}, {0, 40}), palette::kAlert);
    verdict->gameObject()->SetActive(false);
    m->verdict = verdict->gameObject();
    m->hintButtons = MakeHintButtons(f, 2);
    f.audio->clip = LoadClip("toggle");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar vosk41("Machines/Machine_Vosk_41", &BuildVosk41);

}  // namespace
}  // namespace kavrin::scenes
