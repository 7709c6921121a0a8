// The general machines of the tutorial and of Bruvane: switches and
// counters, a code keypad, and lever panels with several endings.
#include "engine/ui/Font.h"
#include "machines/MachineStandard.h"
#include "machines/MachineToggleSolutions.h"
#include "machines/MachineTuto21.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// Switches in a row across the upper part of the body.
Place SwitchPlace(int i, int count, float y) {
    const float w = 260, gap = 40;
    const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * (w + gap);
    return Place::Anchored({0.5f, 1}, {w, 330}, {x, y});
}

void OkAndClear(engine::GameObject* body, std::function<void()> onClear, std::function<void()> onOk) {
    MakeIconKey(body, "Clear", "Icons/clear", std::move(onClear), Place::Anchored({0.5f, 0}, {300, 200}, {-180, 20}));
    MakeIconKey(body, "Ok", "Icons/ok", std::move(onOk), Place::Anchored({0.5f, 0}, {300, 200}, {180, 20}), kStrong);
}

// Training machine: three switches (on, off, on) and two counters (3 and 12,
// from 0 in steps of 1 and from 10 in steps of 2).
engine::GameObject* BuildTuto1(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Tuto_1", "ui_machine_1_title", "Training machine", "ui_machine_1_text",
                        "Set the switches and counters, then press OK.");
    auto* m = f.root->AddComponent<MachineStandard>();
    Ref<MachineStandard> mr(m);
    m->showHelp = true;
    static const char* const names[] = {"A", "B", "C"};
    const bool required[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        engine::Toggle* t = MakeSwitch(f.body, std::string("Switch") + names[i], names[i], SwitchPlace(i, 3, -20));
        t->onValueChanged.AddListener([mr](bool) { if (mr) mr->OnToggle(); });
        m->toggles.push_back({t, required[i], false});
    }
    struct Counter { const char* required; const char* reset; int increment; };
    const Counter counters[] = {{"3", "0", 1}, {"12", "10", 2}};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -230.0f : 230.0f;
        engine::Image* display = MakePanel(f.body, "Counter" + std::to_string(i),
                                           Place::Anchored({0.5f, 1}, {380, 200}, {x, -420}), kDisplay);
        engine::Text* label = MakeText(display->gameObject(), "Value", counters[i].reset, 130, Place::Fill(), kAccent);
        label->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
        label->gameObject()->tag = "FixedFont";
        MakeKey(f.body, "Step" + std::to_string(i), "+" + std::to_string(counters[i].increment),
                [mr, i] { if (mr) mr->OnButtonLabel(i); }, Place::Anchored({0.5f, 1}, {380, 170}, {x, -650}));
        m->labels.push_back({label, counters[i].required, counters[i].reset, counters[i].increment});
    }
    OkAndClear(f.body, [mr] { if (mr) mr->OnClear(); }, [mr] { if (mr) mr->OnOk(); });
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The tutorial's code keypad.
engine::GameObject* BuildTuto21(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Tuto_21", "ui_machine_21_title", "Code keypad", "ui_machine_21_text",
                        "Type a code and press OK.");
    auto* m = f.root->AddComponent<MachineTuto21>();
    Ref<MachineTuto21> mr(m);
    engine::Image* display = MakePanel(f.body, "Display", Place::Anchored({0.5f, 1}, {760, 220}, {0, 0}), kDisplay);
    m->codeText = MakeText(display->gameObject(), "Code", "", 160, Place::Fill(), kAccent);
    m->codeText->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    m->codeText->gameObject()->tag = "FixedFont";
    MakeKeypad(f.body, -260, 250, 170, [mr](int d) { if (mr) mr->OnNumber(d); }, [mr] { if (mr) mr->OnClear(); },
               [mr] { if (mr) mr->OnOk(); });
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// Levers of which the first one left on at OK names the ending.
engine::GameObject* BuildLevers(engine::Transform* parent, const std::string& name, const std::string& titleKey,
                                const std::string& title, std::vector<int> solutionIndices, bool throwError) {
    Frame f = MakeFrame(parent, name, titleKey, title);
    auto* m = f.root->AddComponent<MachineToggleSolutions>();
    Ref<MachineToggleSolutions> mr(m);
    m->throwError = throwError;
    const int count = static_cast<int>(solutionIndices.size());
    for (int i = 0; i < count; ++i) {
        const Place p = count <= 3 ? SwitchPlace(i, count, -120)
                                   : SwitchPlace(i % 2, 2, -40 - static_cast<float>(i / 2) * 400);
        engine::Toggle* t = MakeSwitch(f.body, "Lever" + std::to_string(i + 1), std::to_string(i + 1), p);
        t->onValueChanged.AddListener([mr](bool) { if (mr) mr->OnToggle(); });
        m->toggles.push_back({t, solutionIndices[static_cast<size_t>(i)]});
    }
    OkAndClear(f.body, [mr] { if (mr) mr->OnClear(); }, [mr] { if (mr) mr->OnOk(); });
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

engine::GameObject* BuildBruvane12(engine::Transform* parent) {
    return BuildLevers(parent, "ToggleSolutions_Bruvane12", "ui_machine_12_title", "The crane levers", {-1, 0, 1, 2},
                       true);
}

engine::GameObject* BuildBruvane14(engine::Transform* parent) {
    return BuildLevers(parent, "Machine_Bruvane_14", "ui_machine_14_title", "The harbour office radio", {-1, 0}, false);
}

TemplateRegistrar tuto1("Machines/Machine_Tuto_1", &BuildTuto1);
TemplateRegistrar tuto21("Machines/Machine_Tuto_21", &BuildTuto21);
TemplateRegistrar bruvane12("Machines/ToggleSolutions_Bruvane12", &BuildBruvane12);
TemplateRegistrar bruvane14("Machines/Machine_Bruvane_14", &BuildBruvane14);

}  // namespace
}  // namespace kavrin::scenes
