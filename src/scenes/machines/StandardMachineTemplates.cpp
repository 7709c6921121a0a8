// The three general machines: switches and counters checked against their
// required values, a code keypad, and lever panels with several endings.
// Adventures describe them as content (Machines/{name}.json in their folder);
// the machine host registers each file with the builder here.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frontend/Menu.h"
#include "machines/MachineForms.h"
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
    // Centres a row of any length. Three switches get x of -300, 0 and 300; two get -150 and 150.
    // The count is converted to float before halving, otherwise a row of two would lose its half
    // step and sit off centre.
    const float w = 260, gap = 40;
    const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * (w + gap);
    return Place::Anchored({0.5f, 1}, {w, 330}, {x, y});
}

// Shared by the switch and lever panels, whose machines both offer OnClear and OnOk. The keypad
// panel doesn't use it, since its keypad takes clear and OK handlers itself.
void OkAndClear(engine::GameObject* body, std::function<void()> onClear, std::function<void()> onOk) {
    MakeIconKey(body, "Clear", "Icons/clear", std::move(onClear), Place::Anchored({0.5f, 0}, {300, 200}, {-180, 20}));
    MakeIconKey(body, "Ok", "Icons/ok", std::move(onOk), Place::Anchored({0.5f, 0}, {300, 200}, {180, 20}), kStrong);
}

// A toggle without a caption is numbered by its position counted from 1, so index 0 reads "1".
std::string Caption(const MachineFormToggle& t, size_t i) {
    return t.caption.empty() ? std::to_string(i + 1) : t.caption;
}

// How light a colour looks (0 black to 1 white), as the card pictures weigh it.
float Luminance(const MachineFormColour& c) {
    auto lin = [](unsigned char v) {
        const float f = static_cast<float>(v) / 255.0f;
        return f <= 0.03928f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// A switch of a coloured wire shows the wire's end as its card draws it: a
// disc of the wire's colour with its mark, just before the caption. A
// colour the app does not know leaves the switch plain (and says so), never
// a wrong colour that would mislead the players.
void WireEnd(engine::Toggle* toggle, const MachineFormToggle& cfg, const std::string& machine) {
    if (cfg.colour.empty()) return;
    const MachineFormColour* c = FindMachineFormColour(cfg.colour);
    if (!c) {
        engine::Log::Error("machine " + machine + ": no colour \"" + cfg.colour + "\" to draw; the switch " +
                           cfg.caption + " shows none");
        return;
    }
    engine::Transform* at = toggle->transform()->Find("Label");
    engine::Text* label = at ? at->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    // Big enough that its mark reads across the table, as the caption does.
    const float beside = label->preferredWidth() / 2 + 58;
    const engine::Color colour{c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, 1};
    engine::Image* disc = MakeImage(label->gameObject(), "Wire", "Parts/terminal",
                                    Place::Anchored({0.5f, 0.5f}, {88, 88}, {-beside, 0}), colour);
    disc->raycastTarget = false;
    disc->keepsColour = true;  // the wire's colour is matched against its card
    if (cfg.mark.empty()) return;
    // Dark on a light colour, light on a dark one, as on the card.
    const engine::Color ink = Luminance(*c) > 0.3f ? engine::Color{0.08f, 0.06f, 0.05f, 1} : engine::Color{0.98f, 0.97f, 0.94f, 1};
    engine::Text* mark = MakeText(disc->gameObject(), "Mark", cfg.mark, 50, Place::Fill(), ink);
    mark->backdrop = colour;
    mark->font = engine::Font::Load("Fonts/DejaVuSans-Bold");
    mark->gameObject()->tag = "FixedFont";  // the adventure's face may lack the signs
}

// The machine's picture fills the body behind its controls. Pictures come
// from the adventure's Machines/ folder and nowhere else.
void Picture(const Frame& f, const MachineFormCfg& form, const std::string& folder) {
    // A form without a picture is normal and logs nothing. The return also guarantees that
    // p.front() below has a character to read.
    if (form.picture.empty()) return;
    const std::string& p = form.picture;
    // The name is appended to a folder path, so anything that could lead out of that folder is
    // refused: a ".." anywhere, a leading slash, or a backslash. The test is broad, so a name such
    // as "a..b.png" is refused too. The machine is still built, just without its picture.
    if (p.find("..") != std::string::npos || p.front() == '/' || p.find('\\') != std::string::npos) {
        engine::Log::Error("machine picture \"" + p + "\" must be a file in the adventure's Machines folder");
        return;
    }
    auto sprite = Menu::LoadImage(folder + kMachineFormFolder + "/" + p);
    if (!sprite) return;  // logged by the loader
    engine::Image* img = MakeImage(f.body, "Picture", sprite, Place::Fill());
    img->preserveAspect = true;
    // The picture covers the whole body, so it must not take presses meant for the controls.
    img->raycastTarget = false;
    // Siblings are drawn in order, so index 0 keeps the picture behind whatever else the body
    // holds.
    img->transform()->SetSiblingIndex(0);
}

// The count comes from content, so it is clamped to the allowed range first. With zero or a
// negative number no buttons are made and out is left as it was.
void HintButtons(const Frame& f, int count, std::vector<Ref<engine::Button>>& out) {
    count = std::clamp(count, 0, kMachineFormMaxHintButtons);
    if (count > 0) out = MakeHintButtons(f, count);
}

// Switches in rows of three, then the counters with their step keys, then
// clear and OK along the bottom.
engine::GameObject* BuildSwitchesAndCounters(engine::Transform* parent, const std::string& name,
                                             const MachineFormCfg& form, const std::string& folder) {
    Frame f = MakeFrame(parent, name, form.title, "", form.text, "");
    Picture(f, form, folder);
    auto* m = f.root->AddComponent<MachineStandard>();
    Ref<MachineStandard> mr(m);
    m->showHelp = form.showHelp;
    const std::vector<MachineFormToggle> toggles = form.toggles.value_or(std::vector<MachineFormToggle>{});
    const int count = std::min(static_cast<int>(toggles.size()), kMachineFormMaxToggles);
    const int rows = (count + 2) / 3;
    for (int i = 0; i < count; ++i) {
        const MachineFormToggle& cfg = toggles[static_cast<size_t>(i)];
        const int inRow = std::min(3, count - (i / 3) * 3);
        const std::string caption = Caption(cfg, static_cast<size_t>(i));
        engine::Toggle* t = MakeSwitch(f.body, "Switch" + caption, caption,
                                       SwitchPlace(i % 3, inRow, -20 - static_cast<float>(i / 3) * 360));
        WireEnd(t, cfg, name);
        t->onValueChanged.AddListener([mr](bool) { if (mr) mr->OnToggle(); });
        m->toggles.push_back({t, cfg.requiredValue, cfg.resetValue});
    }
    const std::vector<MachineFormCounter> counters = form.labels.value_or(std::vector<MachineFormCounter>{});
    const int n = std::min(static_cast<int>(counters.size()), kMachineFormMaxLabels);
    // Under two rows of switches the counters shrink to keep clear of OK.
    const bool tight = rows > 1;
    const float top = rows == 0 ? -20 : -20 - static_cast<float>(rows) * 360 - (tight ? 20 : 40);
    const float displayH = tight ? 160 : 200, stepH = tight ? 140 : 170, stepGap = tight ? 180 : 230;
    const float w = n <= 2 ? 380 : 300, gap = n <= 2 ? 80 : 40;
    for (int i = 0; i < n; ++i) {
        const MachineFormCounter& c = counters[static_cast<size_t>(i)];
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * (w + gap);
        engine::Image* display = MakePanel(f.body, "Counter" + std::to_string(i),
                                           Place::Anchored({0.5f, 1}, {w, displayH}, {x, top}), kDisplay);
        engine::Text* label = MakeText(display->gameObject(), "Value", c.resetValue, 130, Place::Fill(), kAccent);
        label->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
        label->gameObject()->tag = "FixedFont";
        const std::string step = (c.increment < 0 ? "" : "+") + std::to_string(c.increment);
        MakeKey(f.body, "Step" + std::to_string(i), step, [mr, i] { if (mr) mr->OnButtonLabel(i); },
                Place::Anchored({0.5f, 1}, {w, stepH}, {x, top - stepGap}));
        m->labels.push_back({label, c.requiredValue, c.resetValue, c.increment});
    }
    OkAndClear(f.body, [mr] { if (mr) mr->OnClear(); }, [mr] { if (mr) mr->OnOk(); });
    HintButtons(f, form.hintButtons, m->hintButtons);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// A code keypad: a code the adventure knows opens its result card.
engine::GameObject* BuildKeypad(engine::Transform* parent, const std::string& name, const MachineFormCfg& form,
                                const std::string& folder) {
    Frame f = MakeFrame(parent, name, form.title, "", form.text, "");
    Picture(f, form, folder);
    // No expected code is handed over here: the machine gets a display, its key handlers and the
    // hint buttons, and judges the typed code itself.
    auto* m = f.root->AddComponent<MachineTuto21>();
    Ref<MachineTuto21> mr(m);
    engine::Image* display = MakePanel(f.body, "Display", Place::Anchored({0.5f, 1}, {760, 220}, {0, 0}), kDisplay);
    m->codeText = MakeText(display->gameObject(), "Code", "", 160, Place::Fill(), kAccent);
    m->codeText->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    m->codeText->gameObject()->tag = "FixedFont";
    MakeKeypad(f.body, -260, 250, 170, [mr](int d) { if (mr) mr->OnNumber(d); }, [mr] { if (mr) mr->OnClear(); },
               [mr] { if (mr) mr->OnOk(); });
    HintButtons(f, form.hintButtons, m->hintButtons);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// Levers of which the first one left on at OK names the ending.
engine::GameObject* BuildLevers(engine::Transform* parent, const std::string& name, const MachineFormCfg& form,
                                const std::string& folder) {
    Frame f = MakeFrame(parent, name, form.title, "", form.text, "");
    Picture(f, form, folder);
    auto* m = f.root->AddComponent<MachineToggleSolutions>();
    Ref<MachineToggleSolutions> mr(m);
    m->throwError = form.throwError;
    const std::vector<MachineFormToggle> toggles = form.toggles.value_or(std::vector<MachineFormToggle>{});
    const int count = std::min(static_cast<int>(toggles.size()), kMachineFormMaxToggles);
    for (int i = 0; i < count; ++i) {
        const MachineFormToggle& cfg = toggles[static_cast<size_t>(i)];
        const Place p = count <= 3 ? SwitchPlace(i, count, -120)
                                   : SwitchPlace(i % 2, 2, -40 - static_cast<float>(i / 2) * 400);
        engine::Toggle* t = MakeSwitch(f.body, "Lever" + std::to_string(i + 1), Caption(cfg, static_cast<size_t>(i)), p);
        WireEnd(t, cfg, name);
        // The template's states are where the levers stand when the machine opens.
        t->SetIsOnWithoutNotify(cfg.startValue);
        t->onValueChanged.AddListener([mr](bool) { if (mr) mr->OnToggle(); });
        m->toggles.push_back({t, cfg.solutionIndex});
    }
    OkAndClear(f.body, [mr] { if (mr) mr->OnClear(); }, [mr] { if (mr) mr->OnOk(); });
    HintButtons(f, form.hintButtons, m->hintButtons);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

engine::GameObject* BuildForm(engine::Transform* parent, const std::string& name, const MachineFormCfg& form,
                              const std::string& folder) {
    // Standard leaves the switch and shares the final return with any value not listed, so every
    // form gets a panel. A new kind needs its own case, or it is built as switches and counters.
    switch (form.kind) {
    case MachineFormKind::ToggleSolutions: return BuildLevers(parent, name, form, folder);
    case MachineFormKind::Keypad: return BuildKeypad(parent, name, form, folder);
    case MachineFormKind::Standard: break;
    }
    return BuildSwitchesAndCounters(parent, name, form, folder);
}

// The lambda runs while static objects are initialised, which installs BuildForm without a call
// from elsewhere. The constant exists only to give that call an initialiser to run in. One builder
// serves all forms, so choosing by kind stays in BuildForm.
const bool installed = [] {
    MachineForms::SetBuilder(&BuildForm);
    return true;
}();

}  // namespace
}  // namespace kavrin::scenes
