// Machines of Ostravel, the flooded mine: the sluice levers and the adit's
// branches, the symbol door, the adit gate and the rescuers' phonograph.
#include "engine/audio/AudioClip.h"
#include "engine/json/JsonNode.h"
#include "engine/ui/Font.h"
#include "machines/MachineOstravel_3.h"
#include "machines/MachineOstravel_60.h"
#include "machines/MachineOstravel_81.h"
#include "machines/MachineOstravel_99.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/OstravelMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// Returns the inner text, not the panel, because the callers store it in their machine's digits.
// The text starts empty.
engine::Text* Digit(engine::GameObject* parent, const std::string& name, const Place& place) {
    engine::Image* box = MakePanel(parent, name, place, kDisplay);
    engine::Text* t = MakeText(box->gameObject(), "Value", "", 150, Place::Fill(), kAccent);
    t->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    t->gameObject()->tag = "FixedFont";
    return t;
}

// A row of levers of which exactly one is right: the sluice (which lever
// the flooded pipe reaches) and the adit's branches (which tunnel carries the
// rescuers' chalk sign). `signs` puts a door sign over each lever.
engine::GameObject* BuildSingleChoice(engine::Transform* parent, const std::string& name, const std::string& titleKey,
                                      const std::string& titleFallback, const std::string& textKey,
                                      const std::string& textFallback, const std::vector<std::string>& captions,
                                      const std::vector<int>& signs, int requiredIndex, int hintButtons) {
    Frame f = MakeFrame(parent, name, titleKey, titleFallback, textKey, textFallback);
    auto* m = f.root->AddComponent<MachineOstravel_3>();
    // The callbacks capture this Ref instead of the raw pointer and test it before each call, so
    // an event that comes when the Ref is empty does nothing.
    Ref<MachineOstravel_3> mr(m);
    // Levers count from 0, so a required index of -1, which the callers pass when their data gives
    // no answer, names no lever.
    m->requiredIndex = requiredIndex;
    engine::GameObject* levers = MakeGroup(f.body, "Levers", Place::Fill())->gameObject();
    const float n = static_cast<float>(captions.size());
    // A non-empty signs list lowers the whole row by 60 to leave room for the pictures, even if
    // some entries are negative and draw none.
    const float top = signs.empty() ? -300.0f : -360.0f;
    for (size_t i = 0; i < captions.size(); ++i) {
        // Centres the row on x = 0 for any number of levers. With four captions the positions are
        // -375, -125, 125 and 375, which leaves a gap of 30 between levers 220 wide.
        const float x = (static_cast<float>(i) - (n - 1) / 2) * 250;
        // signs may be shorter than captions or hold -1. Such a lever is still built, only without
        // a picture above it.
        if (i < signs.size() && signs[i] >= 0) {
            engine::Image* sign = MakeImage(levers, "Sign" + std::to_string(i + 1), "Parts/symbol_" + std::to_string(signs[i]),
                                            Place::Anchored({0.5f, 1}, {150, 150}, {x, -120}), kAccent);
            sign->raycastTarget = false;
            sign->preserveAspect = true;
        }
        const Place p = Place::Anchored({0.5f, 1}, {220, 420}, {x, top});
        engine::Toggle* t = MakeSwitch(levers, "Lever" + std::to_string(i + 1), captions[i], p);
        // The listener passes on the new state but not which lever moved. The machine can tell the
        // levers apart only through m->toggles, so that list must keep the order of the captions
        // that requiredIndex counts in.
        t->onValueChanged.AddListener([mr](bool on) { if (mr) mr->OnToggle(on); });
        m->toggles.emplace_back(t);
    }
    m->hintButtons = MakeHintButtons(f, hintButtons);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// The sluice: four levers; the pipe that comes out of the flood decides.
engine::GameObject* BuildOstravel3(engine::Transform* parent) {
    auto data = ostravel::LoadMachineData("Machine_Ostravel_3");
    // pipes maps a pipe's position to the index of the lever it reaches, and flood is the position
    // of the flooded pipe. If the file cannot be loaded, the lists are empty, flood is -1 and the
    // panel is built without levers.
    const std::vector<int> pipes = ostravel::IntsAt(data.get(), "pipes");
    const int flood = ostravel::IntAt(data.get(), "flood", -1);
    // The range check comes before the lookup, since flood is read from the file. With pipes {2,
    // 0, 3, 1} and flood 2 the answer is lever 3; with flood 4 it is -1.
    const int required = flood >= 0 && flood < static_cast<int>(pipes.size()) ? pipes[static_cast<size_t>(flood)] : -1;
    return BuildSingleChoice(parent, "Machine_Ostravel_3", "ui_machine_3_title", "The sluice levers", "ui_machine_3_text",
                             "Raise the lever the flooded pipe reaches.", ostravel::TextsAt(data.get(), "levers"), {},
                             required, 1);
}

// The adit's branches: the tunnel chalked with the sign of the lamp of the
// first miner down (the roster and the board of the symbol door's data).
engine::GameObject* BuildOstravel65(engine::Transform* parent) {
    auto data = ostravel::LoadMachineData("Machine_Ostravel_65");
    // The answer depends on the symbol door's file as well, so a change to that door's board or
    // roster can move the right tunnel here.
    auto door = ostravel::LoadMachineData("Machine_Ostravel_81");
    const std::vector<int> tunnels = ostravel::IntsAt(data.get(), "tunnels");
    const std::vector<int> signs = ostravel::RosterSigns(door.get());
    int required = -1;
    // Looks for the tunnel that bears the first miner's sign. With tunnels {4, 1, 3} and a first
    // sign of 1 the answer is index 1, the lever captioned "2". If two tunnels bear the same sign,
    // the later one is taken; with an empty roster the answer stays -1.
    for (size_t i = 0; i < tunnels.size(); ++i)
        if (!signs.empty() && tunnels[i] == signs[0]) required = static_cast<int>(i);
    std::vector<std::string> captions;
    // The captions only count the tunnels from 1, and there is one for each, so the length of
    // tunnels sets the number of levers.
    for (size_t i = 0; i < tunnels.size(); ++i) captions.push_back(std::to_string(i + 1));
    // tunnels goes in as the signs argument, so the picture over a lever is the same number that
    // was compared with the roster's first sign.
    return BuildSingleChoice(parent, "Machine_Ostravel_65", "ui_machine_65_title", "The Deep Adit", "ui_machine_65_text",
                             "Take the tunnel of the rescuers' chalk.", captions, tunnels, required, 1);
}

// The symbol door: five sign keys, four slots; the roster's order of the
// lamps' signs opens it.
engine::GameObject* BuildOstravel81(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_81", "ui_machine_81_title", "The symbol door");
    auto* m = f.root->AddComponent<MachineOstravel_81>();
    Ref<MachineOstravel_81> mr(m);
    auto data = ostravel::LoadMachineData("Machine_Ostravel_81");
    // The sequence holds hook positions on the board, and the same numbers serve below as symbol
    // indexes for the pictures and keys. The order of the board and the numbering of the symbol
    // pictures therefore have to agree.
    m->sequence = ostravel::RosterSigns(data.get());
    const int signCount = static_cast<int>(ostravel::TextsAt(data.get(), "symbols").size());
    // One slot for each roster entry, so the number of slots always equals the length of the
    // sequence to be entered.
    const int slots = static_cast<int>(m->sequence.size());
    // The door's own carvings (sun, moon, mountain, wave, eye), not the app's buttons.
    auto symbol = [](int i) { return "Parts/symbol_" + std::to_string(i); };
    for (int k = 0; k < slots; ++k) {
        // Centred like the levers: four slots stand at -367.5, -122.5, 122.5 and 367.5.
        const float x = (static_cast<float>(k) - (static_cast<float>(slots) - 1) / 2) * 245;
        engine::Image* slot = MakePanel(f.body, "Slot" + std::to_string(k),
                                        Place::Anchored({0.5f, 1}, {220, 220}, {x, -80}), kDisplay);
        // A slot gets a copy of each symbol, stacked in the same place and switched off, so an
        // entry can be shown by switching on one child. They are added in index order, which makes
        // symbol i the slot's i-th picture. Only the slot's transform is handed to the machine, so
        // it has to reach the pictures through that.
        for (int i = 0; i < signCount; ++i) {
            engine::Image* s = MakeImage(slot->gameObject(), "Symbol" + std::to_string(i), symbol(i), Place::Fill(30));
            s->raycastTarget = false;
            s->gameObject()->SetActive(false);
        }
        m->outputs.emplace_back(slot->transform());
    }
    engine::CanvasGroup* keys = MakeGroup(f.body, "Keys", Place::Anchored({0.5f, 1}, {1040, 420}, {0, -500}));
    m->buttons = keys;
    for (int i = 0; i < signCount; ++i) {
        // Three keys above, the rest below and between them.
        const float x = (static_cast<float>(i % 3) - 1) * 300 + (i >= 3 ? 150.0f : 0.0f);
        const float y = i < 3 ? 0.0f : -220.0f;
        // The key reports its own symbol index, the same numbering as the sequence. i is captured
        // by value because the loop variable is gone by the time the key is pressed.
        MakeIconKey(keys->gameObject(), "Key" + std::to_string(i), symbol(i), [mr, i] { if (mr) mr->OnButton(i); },
                    Place::Anchored({0.5f, 1}, {260, 200}, {x, y}), kKey);
    }
    m->hintButtons = MakeHintButtons(f, 2);
    f.audio->clip = LoadClip("key");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// Names are matched exactly, in lower case. Any other name, including the empty text TextAt gives
// for a missing member, falls back to the accent colour, so the lock is still drawn.
engine::Color LockColour(const std::string& name) {
    if (name == "green") return {0.25f, 0.59f, 0.29f, 1};
    if (name == "red") return {0.77f, 0.23f, 0.19f, 1};
    if (name == "blue") return {0.23f, 0.41f, 0.75f, 1};
    return kAccent;
}

// The adit gate: one lock after the other (green, red, blue), each opened
// from the same keypad with its number.
engine::GameObject* BuildOstravel99(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_99", "ui_machine_99_title", "The adit gate");
    auto* m = f.root->AddComponent<MachineOstravel_99>();
    Ref<MachineOstravel_99> mr(m);
    auto data = ostravel::LoadMachineData("Machine_Ostravel_99");
    // locks points into the tree that data owns, so data has to stay in scope until the loop is
    // done. What the steps keep is copied out as strings.
    const engine::JsonNode* locks = data ? data->Find("locks") : nullptr;
    static const char* const fallbacks[] = {"Green lock", "Red lock", "Blue lock"};
    // The limit of 3 is the size of fallbacks, which i indexes; a fourth lock needs another entry
    // there as well as a higher limit. The null and array tests come before Count(), so bad data
    // simply gives no steps.
    for (int i = 0; locks && locks->IsArray() && i < locks->Count() && i < 3; ++i) {
        const engine::JsonNode* lock = locks->At(i);
        std::vector<std::string> values;
        // Splits the code into strings of one character, the form in which the keypad sends its
        // digits: "47" becomes {"4", "7"}. The value must be a JSON string, because TextAt returns
        // empty text for a number and the step would then have no digits.
        for (char c : ostravel::TextAt(lock, "value")) values.emplace_back(1, c);
        // The steps all share one place at the top of the body, so they overlap and only one can
        // be readable at a time.
        engine::CanvasGroup* g = MakeGroup(f.body, "Step" + std::to_string(i + 1),
                                           Place::Anchored({0.5f, 1}, {900, 150}, {0, 0}));
        const engine::Color colour = LockColour(ostravel::TextAt(lock, "colour"));
        MakeImage(g->gameObject(), "Lock", "Icons/code", Place::Anchored({0, 0.5f}, {130, 130}, {20, 0}), colour)
            ->raycastTarget = false;
        // The lock's mark stands beside its colour, for eyes that do not tell the colours apart.
        engine::Text* mark = MakeText(g->gameObject(), "Mark", ostravel::TextAt(lock, "mark"), 90,
                                      Place::Anchored({0, 0.5f}, {110, 130}, {160, 0}), colour);
        mark->font = engine::Font::Load("Fonts/DejaVuSans-Bold");
        mark->gameObject()->tag = "FixedFont";
        MakeLabel(g->gameObject(), "Name", "ui_machine_99_step_" + std::to_string(i + 1), fallbacks[i], 64,
                  Place::Anchored({1, 0.5f}, {600, 130}, {-20, 0}), kAccent);
        // The file's order of locks becomes the order of the steps.
        m->steps.push_back({g, values});
    }
    // The two digit boxes belong to the body and not to a step, so one pair serves all the locks.
    // At -110 and 110 with a width of 200 they leave a gap of 20.
    m->digits.emplace_back(Digit(f.body, "Digit0", Place::Anchored({0.5f, 1}, {200, 220}, {-110, -180})));
    m->digits.emplace_back(Digit(f.body, "Digit1", Place::Anchored({0.5f, 1}, {200, 220}, {110, -180})));
    // Only the keypad goes into this group, so the machine can act on the keys as a whole without
    // touching the digits or the locks.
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

// The rescuers' phonograph: three intro panels, then the three digits the
// miners tapped on the cylinders (the digits are in its data file, which the
// knock recordings are made from).
engine::GameObject* BuildOstravel60(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_60", "ui_machine_60_title", "The phonograph");
    auto* m = f.root->AddComponent<MachineOstravel_60>();
    m->captionKeys = CaptionKeys("Machine_Ostravel_60");
    Ref<MachineOstravel_60> mr(m);
    auto data = ostravel::LoadMachineData("Machine_Ostravel_60");
    // May hold fewer than three entries. With {4, 7} the third digit's answer below becomes "?",
    // which the keypad cannot send because its keys pass the text of an int.
    const std::vector<int> tapped = ostravel::IntsAt(data.get(), "digits");
    // Answer a is the recording numbered a + 1. The Voice and Replay keys pass the index from 0
    // and not the number in their names.
    for (int i = 0; i < 3; ++i) m->answers.push_back(LoadClip("ostravel_knocks_" + std::to_string(i + 1)));
    m->nextSound = LoadClip("key");
    m->digitSound = LoadClip("key");

    engine::GameObject* intro = MakeRect(f.body, "Intro", Place::Fill())->gameObject();
    m->intro = intro;
    static const char* const fallbacks[] = {"The rescuers' phonograph, with three wax cylinders.",
                                            "Play the three cylinders.",
                                            "Each cylinder tapped one digit."};
    for (int i = 0; i < 3; ++i) {
        engine::CanvasGroup* g = MakeGroup(intro, "Step" + std::to_string(i + 1), Place::Fill());
        // A step starts both transparent and, once its children are built, inactive. Whoever shows
        // it has to undo both.
        g->alpha = 0;
        MakeImage(g->gameObject(), "Picture", "Icons/music_on", Place::Anchored({0.5f, 1}, {300, 300}, {0, -40}), kAccent)
            ->raycastTarget = false;
        MakeLabel(g->gameObject(), "Text", "ui_machine_60_step_" + std::to_string(i + 1), fallbacks[i], 60,
                  Place::Anchored({0.5f, 1}, {960, 300}, {0, -380}));
        // Only the second panel, which asks the player to play the cylinders, gets the voice keys.
        // They call OnButtonTestAnswer, while the replay keys of the main panel call
        // OnButtonAnswer.
        if (i == 1)
            for (int a = 0; a < 3; ++a)
                MakeKey(g->gameObject(), "Voice" + std::to_string(a + 1), std::to_string(a + 1),
                        [mr, a] { if (mr) mr->OnButtonTestAnswer(a); },
                        Place::Anchored({0.5f, 1}, {260, 220}, {(static_cast<float>(a) - 1) * 300, -720}), kPanel);
        // The key's own caption is left empty because the label added next supplies the translated
        // word.
        engine::Button* next = MakeKey(g->gameObject(), "Next", "", [mr] { if (mr) mr->OnButtonNext(); },
                                       Place::Anchored({0.5f, 0}, {460, 170}, {0, 40}), kStrong);
        MakeLabel(next->gameObject(), "Text", "ui_next", "Next", 60, Place::Fill(10));
        // The button is switched off separately from its step, so activating the step does not yet
        // bring up Next.
        next->gameObject()->SetActive(false);
        g->gameObject()->SetActive(false);
        // Steps are stored with their Next buttons in the order they are to be read, matching the
        // numbers in their text keys.
        m->steps.push_back({g, next});
    }

    engine::CanvasGroup* main = MakeGroup(f.body, "Main", Place::Fill());
    // Unlike the intro steps, the main panel is only made transparent and stays active. It fills
    // the same body as the intro, so the two overlap.
    main->alpha = 0;
    m->main = main->gameObject();
    MakeLabel(main->gameObject(), "Prompt", "ui_machine_60_code", "Enter the 3 digits", 56,
              Place::Anchored({0.5f, 1}, {960, 90}, {0, 0}), kDim);
    // Without its data the phonograph cannot be opened: no digit is empty text.
    for (int d = 0; d < 3; ++d)
        m->digits.push_back({Digit(main->gameObject(), "Digit" + std::to_string(d),
                                   Place::Anchored({0.5f, 1}, {200, 220}, {(static_cast<float>(d) - 1) * 230, -100})),
                             d < static_cast<int>(tapped.size()) ? std::to_string(tapped[static_cast<size_t>(d)]) : "?"});
    // The replay keys use the same spacing of 230 as the digit boxes, so each recording's key
    // stands directly under the digit it gives: -230, 0 and 230.
    for (int a = 0; a < 3; ++a) {
        MakeIconKey(main->gameObject(), "Replay" + std::to_string(a + 1), "Icons/music_on",
                                        [mr, a] { if (mr) mr->OnButtonAnswer(a); },
                                        Place::Anchored({0.5f, 1}, {200, 120}, {(static_cast<float>(a) - 1) * 230, -340}),
                                        kPanel);
    }
    // The keypad has its own strip, handed to the machine as bottom, so it can be handled apart
    // from the digits and replay keys.
    engine::RectTransform* bottom = MakeRect(main->gameObject(), "Bottom", Place::Bottom(900));
    m->bottom = bottom;
    MakeKeypad(bottom->gameObject(), -20, 250, 200, [mr](int d) { if (mr) mr->OnButtonDigit(std::to_string(d)); },
               [mr] { if (mr) mr->OnClearCode(); }, [mr] { if (mr) mr->OnButtonOk(); });
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

// These objects are constructed during static initialisation, which hands each builder over under
// its template path. Nothing else here calls the builders, so a new machine needs its own line.
// The path must match the one by which the template is asked for.
TemplateRegistrar ostravel3("Machines/Machine_Ostravel_3", &BuildOstravel3);
TemplateRegistrar ostravel65("Machines/Machine_Ostravel_65", &BuildOstravel65);
TemplateRegistrar ostravel81("Machines/Machine_Ostravel_81", &BuildOstravel81);
TemplateRegistrar ostravel99("Machines/Machine_Ostravel_99", &BuildOstravel99);
TemplateRegistrar ostravel60("Machines/Machine_Ostravel_60", &BuildOstravel60);

}  // namespace
}  // namespace kavrin::scenes
