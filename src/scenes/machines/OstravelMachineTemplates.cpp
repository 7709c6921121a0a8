// Machines of Ostravel, the flooded mine: the sluice levers, the symbol
// door, the last gate and the miners' phonograph.
#include "engine/audio/AudioClip.h"
#include "engine/ui/Font.h"
#include "machines/MachineOstravel_3.h"
#include "machines/MachineOstravel_60.h"
#include "machines/MachineOstravel_81.h"
#include "machines/MachineOstravel_99.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// Makes a display box with an empty text filling it and returns the text, not the box, because the
// text is what the machines keep in their digit lists and write to. The last gate and the
// phonograph both build their displays with it.
engine::Text* Digit(engine::GameObject* parent, const std::string& name, const Place& place) {
    engine::Image* box = MakePanel(parent, name, place, kDisplay);
    engine::Text* t = MakeText(box->gameObject(), "Value", "", 150, Place::Fill(), kAccent);
    // A monospaced face gives every digit the same width, so the figure doesn't shift when its
    // value changes.
    t->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    t->gameObject()->tag = "FixedFont";
    return t;
}

// Four sluice levers; the third drains the tunnel.
engine::GameObject* BuildOstravel3(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_3", "ui_machine_3_title", "The sluice levers");
    auto* m = f.root->AddComponent<MachineOstravel_3>();
    // The callbacks copy this handle and test it before each call, so a press that arrives when
    // the handle no longer holds a machine does nothing. The other builders here follow the same
    // pattern.
    Ref<MachineOstravel_3> mr(m);
    // Counted from zero in the order the loop appends the toggles, so 2 is the lever captioned
    // "3". Changing the loop's order would move the solution to another lever.
    m->requiredIndex = 2;
    engine::GameObject* levers = MakeGroup(f.body, "Levers", Place::Fill())->gameObject();
    for (int i = 0; i < 4; ++i) {
        // Subtracting 1.5 centres four levers on the body: x is -375, -125, 125 and 375. With a
        // width of 220 and a step of 250 there are 30 units between neighbours.
        const Place p = Place::Anchored({0.5f, 1}, {220, 420}, {(static_cast<float>(i) - 1.5f) * 250, -300});
        engine::Toggle* t = MakeSwitch(levers, "Lever" + std::to_string(i + 1), std::to_string(i + 1), p);
        // One handler serves all four levers and receives only the new state, not which lever
        // moved; the position of a lever is known to the machine only through its toggles list.
        t->onValueChanged.AddListener([mr](bool on) { if (mr) mr->OnToggle(on); });
        m->toggles.emplace_back(t);
    }
    m->hintButtons = MakeHintButtons(f, 1);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The symbol door: five symbol keys, four slots; the door wants 3, 1, 4, 1.
engine::GameObject* BuildOstravel81(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_81", "ui_machine_81_title", "The symbol door");
    auto* m = f.root->AddComponent<MachineOstravel_81>();
    Ref<MachineOstravel_81> mr(m);
    // These are key numbers as OnButton receives them, counted from zero, so the door wants wave,
    // moon, eye, moon. Keep one entry per slot, and each entry between 0 and 4.
    m->sequence = {3, 1, 4, 1};
    // The door's own carvings (sun, moon, mountain, wave, eye), not the app's buttons.
    static const char* const symbols[] = {"Parts/symbol_0", "Parts/symbol_1", "Parts/symbol_2", "Parts/symbol_3",
                                          "Parts/symbol_4"};
    for (int k = 0; k < 4; ++k) {
        engine::Image* slot = MakePanel(f.body, "Slot" + std::to_string(k),
                                        Place::Anchored({0.5f, 1}, {220, 220}, {(static_cast<float>(k) - 1.5f) * 245, -80}),
                                        kDisplay);
        // Every slot holds all five symbols stacked in one place and hidden. The machine is given
        // only the slot's transform, so the children must stay in key order: child 3 is the
        // picture on key 3.
        for (int i = 0; i < 5; ++i) {
            engine::Image* s = MakeImage(slot->gameObject(), "Symbol" + std::to_string(i), symbols[i], Place::Fill(30));
            s->raycastTarget = false;
            s->gameObject()->SetActive(false);
        }
        m->outputs.emplace_back(slot->transform());
    }
    engine::CanvasGroup* keys = MakeGroup(f.body, "Keys", Place::Anchored({0.5f, 1}, {1040, 420}, {0, -500}));
    m->buttons = keys;
    for (int i = 0; i < 5; ++i) {
        // Three keys above, two below, the lower pair shifted by half a step to sit between the
        // upper ones. Keys 0 to 2 get x of -300, 0 and 300; key 3 gets (0 - 1) * 300 + 150 = -150,
        // and key 4 gets 150.
        const float x = (static_cast<float>(i % 3) - 1) * 300 + (i >= 3 ? 150.0f : 0.0f);
        const float y = i < 3 ? 0.0f : -220.0f;
        // The index is captured by value because the callback outlives the loop. The same number
        // picks the key's picture, so what the player sees and what the machine receives agree.
        MakeIconKey(keys->gameObject(), "Key" + std::to_string(i), symbols[i], [mr, i] { if (mr) mr->OnButton(i); },
                    Place::Anchored({0.5f, 1}, {260, 200}, {x, y}), kKey);
    }
    m->hintButtons = MakeHintButtons(f, 2);
    f.audio->clip = LoadClip("key");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The last gate: three locks (27, then 5, then 13) opened from one keypad.
engine::GameObject* BuildOstravel99(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_99", "ui_machine_99_title", "The last gate");
    auto* m = f.root->AddComponent<MachineOstravel_99>();
    Ref<MachineOstravel_99> mr(m);
    // One list per lock, one string per digit, in the order they are typed. They are strings
    // because the keypad's handler below turns each digit into a string before passing it on.
    const std::vector<std::vector<std::string>> values = {{"2", "7"}, {"5"}, {"1", "3"}};
    static const char* const fallbacks[] = {"First lock", "Second lock", "Third lock"};
    for (int i = 0; i < 3; ++i) {
        // All three step groups occupy the same place, so their names are readable only when the
        // machine shows one at a time.
        engine::CanvasGroup* g = MakeGroup(f.body, "Step" + std::to_string(i + 1),
                                           Place::Anchored({0.5f, 1}, {900, 150}, {0, 0}));
        MakeImage(g->gameObject(), "Lock", "Icons/code", Place::Anchored({0, 0.5f}, {130, 130}, {20, 0}), kAccent)
            ->raycastTarget = false;
        MakeLabel(g->gameObject(), "Name", "ui_machine_99_step_" + std::to_string(i + 1), fallbacks[i], 64,
                  Place::Anchored({1, 0.5f}, {700, 130}, {-20, 0}), kAccent);
        m->steps.push_back({g, values[static_cast<size_t>(i)]});
    }
    // Two displays are enough for the longest code, 27 or 13; the second lock, 5, needs just one
    // of them. A longer code in values would need another display here.
    m->digits.emplace_back(Digit(f.body, "Digit0", Place::Anchored({0.5f, 1}, {200, 220}, {-110, -180})));
    m->digits.emplace_back(Digit(f.body, "Digit1", Place::Anchored({0.5f, 1}, {200, 220}, {110, -180})));
    // The keypad has a group of its own, so the machine can act on all its keys at once without
    // touching the lock names or the digits.
    engine::CanvasGroup* controls = MakeGroup(f.body, "Controls", Place::Fill());
    m->controls = controls;
    MakeKeypad(controls->gameObject(), -440, 250, 220,
               [mr](int d) { if (mr) mr->OnButtonDigit(std::to_string(d)); }, [mr] { if (mr) mr->OnButtonClear(); },
               [mr] { if (mr) mr->OnButtonOK(); });
    m->hintButtons = MakeHintButtons(f, 3);
    f.audio->clip = LoadClip("key");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The miners' phonograph: three intro panels, then a three-digit code (417).
engine::GameObject* BuildOstravel60(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_60", "ui_machine_60_title", "The miners' phonograph");
    auto* m = f.root->AddComponent<MachineOstravel_60>();
    Ref<MachineOstravel_60> mr(m);
    // Three voices, each telling one digit of the code (4, 1, 7). Until those
    // recordings are in the sound folder, three story sounds stand in.
    static const char* const standIns[] = {"tuto_hello", "vosk_signal", "event_whistle"};
    for (int i = 0; i < 3; ++i) {
        auto voice = engine::AudioClip::Load("Sounds/ostravel_voice_" + std::to_string(i + 1));
        m->answers.push_back(voice ? voice : LoadClip(standIns[i]));
    }
    m->nextSound = LoadClip("key");
    m->digitSound = LoadClip("key");

    engine::GameObject* intro = MakeRect(f.body, "Intro", Place::Fill())->gameObject();
    m->intro = intro;
    static const char* const fallbacks[] = {"An old phonograph stands in the dark, its horn covered in dust.",
                                            "Listen to the three voices.",
                                            "Each voice gave you one digit. Remember them."};
    for (int i = 0; i < 3; ++i) {
        engine::CanvasGroup* g = MakeGroup(intro, "Step" + std::to_string(i + 1), Place::Fill());
        // Each panel starts both transparent and, once it is filled, inactive. The three fill the
        // same area, so the machine has to bring up one at a time.
        g->alpha = 0;
        MakeImage(g->gameObject(), "Picture", "Icons/music_on", Place::Anchored({0.5f, 1}, {300, 300}, {0, -40}), kAccent)
            ->raycastTarget = false;
        MakeLabel(g->gameObject(), "Text", "ui_machine_60_step_" + std::to_string(i + 1), fallbacks[i], 60,
                  Place::Anchored({0.5f, 1}, {960, 300}, {0, -380}));
        // Only the second panel, the one asking the player to listen, gets voice keys. They stand
        // at x of -300, 0 and 300 and pass the voice's index in answers.
        if (i == 1)
            for (int a = 0; a < 3; ++a)
                MakeKey(g->gameObject(), "Voice" + std::to_string(a + 1), std::to_string(a + 1),
                        [mr, a] { if (mr) mr->OnButtonTestAnswer(a); },
                        Place::Anchored({0.5f, 1}, {260, 220}, {(static_cast<float>(a) - 1) * 300, -720}), kPanel);
        engine::Button* next = MakeKey(g->gameObject(), "Next", "", [mr] { if (mr) mr->OnButtonNext(); },
                                       Place::Anchored({0.5f, 0}, {460, 170}, {0, 40}), kStrong);
        MakeLabel(next->gameObject(), "Text", "ui_next", "Next", 60, Place::Fill(10));
        // Next starts hidden and is stored beside its panel, which lets the machine reveal it
        // separately from the panel's picture and text.
        next->gameObject()->SetActive(false);
        g->gameObject()->SetActive(false);
        m->steps.push_back({g, next});
    }

    engine::CanvasGroup* main = MakeGroup(f.body, "Main", Place::Fill());
    // The code entry fills the same body as the intro, so it starts transparent to keep the two
    // from showing together.
    main->alpha = 0;
    m->main = main->gameObject();
    MakeLabel(main->gameObject(), "Prompt", "ui_machine_60_code", "Enter the 3 digits", 56,
              Place::Anchored({0.5f, 1}, {960, 90}, {0, 0}), kDim);
    // Strings again, to match what the keypad passes. Each is stored with its display, so position
    // d on screen, from left to right, is digit d of the code.
    const char* required[] = {"4", "1", "7"};
    for (int d = 0; d < 3; ++d)
        m->digits.push_back({Digit(main->gameObject(), "Digit" + std::to_string(d),
                                   Place::Anchored({0.5f, 1}, {200, 220}, {(static_cast<float>(d) - 1) * 230, -100})),
                             required[d]});
    // The replay keys use the same 230 step as the digits, so each stands under the digit its
    // voice tells. They call OnButtonAnswer, not the intro's OnButtonTestAnswer, which lets the
    // machine tell the two stages apart.
    for (int a = 0; a < 3; ++a) {
        MakeIconKey(main->gameObject(), "Replay" + std::to_string(a + 1), "Icons/music_on",
                                        [mr, a] { if (mr) mr->OnButtonAnswer(a); },
                                        Place::Anchored({0.5f, 1}, {200, 120}, {(static_cast<float>(a) - 1) * 230, -340}),
                                        kPanel);
    }
    engine::RectTransform* bottom = MakeRect(main->gameObject(), "Bottom", Place::Bottom(900));
    m->bottom = bottom;
    MakeKeypad(bottom->gameObject(), -20, 250, 200, [mr](int d) { if (mr) mr->OnButtonDigit(std::to_string(d)); },
               [mr] { if (mr) mr->OnClearCode(); }, [mr] { if (mr) mr->OnButtonOk(); });
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// These objects register the builders from their constructors, while the program's static objects
// are being initialised; no other code here calls the builders. The path is the key a machine is
// registered under, so changing it breaks lookups by the old one.
TemplateRegistrar ostravel3("Machines/Machine_Ostravel_3", &BuildOstravel3);
TemplateRegistrar ostravel81("Machines/Machine_Ostravel_81", &BuildOstravel81);
TemplateRegistrar ostravel99("Machines/Machine_Ostravel_99", &BuildOstravel99);
TemplateRegistrar ostravel60("Machines/Machine_Ostravel_60", &BuildOstravel60);

}  // namespace
}  // namespace kavrin::scenes
