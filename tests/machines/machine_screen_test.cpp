// The machine host on the game screen: opening by card number, closing,
// the solution panel or result card on success, and the card-hint buttons.
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/HintList.h"
#include "game/NumberInput.h"
#include "machine_fixture.h"
#include "machines/Machine.h"
#include "machines/MachineScreen.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace machinetest {
namespace {

using namespace kavrin::scenes::machine_look;

// A machine with nothing but its card-hint buttons and a way out.
class ProbeMachine : public kavrin::Machine {
public:
    // BuildProbe fills this right after AddComponent, and Start reads it to wire the hint buttons,
    // so the list has to be complete before the component starts.
    std::vector<engine::Ref<engine::Button>> buttons;
    void Start() override { SetupCardHintButtons(buttons, true); }
    void OnQuit() { Quit(); }
};

// Shared by the three templates below; only the number of hint buttons differs. The root is called
// "Probe" whichever template built it, which the named-template test relies on.
engine::GameObject* BuildProbe(engine::Transform* parent, int hintButtons) {
    Frame f = MakeFrame(parent, "Probe", "", "Probe");
    auto* m = f.root->AddComponent<ProbeMachine>();
    // The quit callback captures a Ref instead of the raw pointer and tests it first, so a press
    // that comes after the component is destroyed does nothing.
    engine::Ref<ProbeMachine> r(m);
    m->buttons = MakeHintButtons(f, hintButtons);
    OnQuit(f, [r] { if (r) r->OnQuit(); });
    return Finish(f);
}

// Registered during static initialization, before a test runs. The key is "Machines/" plus the
// name TemplateName yields: adventure "Probe" and number 3 give Machine_Probe_3. Machine 7 has no
// entry here on purpose, as the missing-template test needs one without.
kavrin::scenes::TemplateRegistrar probe3("Machines/Machine_Probe_3", [](engine::Transform* p) { return BuildProbe(p, 3); });
kavrin::scenes::TemplateRegistrar probe2("Machines/Machine_Probe_2", [](engine::Transform* p) { return BuildProbe(p, 2); });
kavrin::scenes::TemplateRegistrar named("Machines/ProbeNamed", [](engine::Transform* p) { return BuildProbe(p, 1); });

// Each machine serves a different path: 3 has three solutions and arms an object and an event, 2
// has a message instead of solutions, 5 names its template, 7 has none registered. Hint 3 is
// listed twice, its first entry flagged as having more, which gives it two levels before the
// answer; hint 2 has one.
const char* kProbe = R"({"ID": "Probe", "number": 50, "maxTime": 3600, "totalTime": 3600, "musicFilename": "tuto_theme",
  "hints": [{"number": 3, "hasMoreHint": true}, {"number": 3}, {"number": 2}, {"number": 5}],
  "answers": [{"hintNumber": 3}, {"hintNumber": 2}],
  "hiddenObjects": [{"number": 1, "hintName": "o1", "time": 0}, {"number": 4, "hintName": "o4", "time": 30}],
  "events": [{"number": 9, "time": 60}],
  "machines": [
    {"number": 3, "solutions": "A,B,C", "objectNumber": 4, "eventNumber": 9},
    {"number": 2, "message": "machine_2", "cardsToTake": "15"},
    {"number": 5, "name": "ProbeNamed", "solutions": "X"},
    {"number": 7, "solutions": "70"}]})";

// Key and value pairs without enclosing braces. hint_3_first is the text of hint 3's first level
// and hint_3 that of its second; a hint with a single level, such as 2, uses the plain key at
// once.
const char* kProbeTexts = R"("hint_3_first": "Look at the wheel.", "hint_3": "Count its spokes.",
  "answer_hint_3": "Turn it three times.", "hint_2": "Listen.", "answer_hint_2": "Tune to fifteen.",
  "hint_5": "Named.", "machine_2": "The radio speaks.")";

class MachineScreenTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Probe", kProbe, kProbeTexts);
    }
    // Reads the running adventure's own configuration, so Opened() and Succeeded() reflect what
    // the test has just done.
    kavrin::MachineCfg* cfg(int n) { return adv->cfg->GetMachine(n); }
    // Needs an open machine that has button i: the lookup result is dereferenced without a check.
    bool Interactable(int i) { return Button("CardHint" + std::to_string(i))->interactable; }
};

// TemplateName needs nothing but the card and the adventure's ID. The number 21 is still set in
// the second check, so a name on the card takes precedence over it.
TEST_F(MachineScreenTest, TemplateNameComesFromTheCardOrTheAdventure) {
    kavrin::MachineCfg c;
    c.number = 21;
    EXPECT_EQ(kavrin::MachineScreen::TemplateName(c, "X"), "Machine_X_21");
    c.name = "Foo";
    EXPECT_EQ(kavrin::MachineScreen::TemplateName(c, "X"), "Foo");
}

TEST_F(MachineScreenTest, OpensByNumberAndClosesWithItsQuitControl) {
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    EXPECT_NE(machine<ProbeMachine>(), nullptr);
    EXPECT_TRUE(cfg(3)->Opened());
    EXPECT_FALSE(Shown(adv->ui.numberInput->gameObject()));
    EXPECT_FALSE(SolutionShown());

    // Kept only to compare addresses later; the object is gone once the machine has quit, so it
    // must not be dereferenced after that.
    engine::GameObject* first = machineObject();
    Click("Quit");
    Step();
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_EQ(machineObject(), nullptr);
    EXPECT_TRUE(cfg(3)->Opened()) << "opened stays set for the whole game";

    // Each opening starts from the template again.
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    EXPECT_NE(machineObject(), first);
    // Hint 3 has not been asked yet, so only its first level is on offer.
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Interactable(1));
}

TEST_F(MachineScreenTest, NamedTemplateAndMissingTemplate) {
    OpenMachine(5);
    ASSERT_TRUE(MachineOpen());
    // The object keeps the name given by its frame; "ProbeNamed" is just the key it was found
    // under.
    EXPECT_EQ(machineObject()->name, "Probe");
    Click("Quit");
    Step();

    // No template for machine 7: the keypad closes and nothing else happens.
    OpenMachine(7);
    EXPECT_FALSE(Shown(host()->gameObject()));
    EXPECT_FALSE(Shown(adv->ui.numberInput->gameObject()));
    // The opened flag depends on a machine really appearing, not on its number being typed.
    EXPECT_FALSE(cfg(7)->Opened());
    EXPECT_FALSE(AlertShown());
}

// The index picks from the comma-separated list, so 1 in "A,B,C" gives "B". The optional sound has
// three meanings: nullopt stays silent, an empty name plays the chime, and another name plays that
// clip.
TEST_F(MachineScreenTest, SolutionTextAndSound) {
    struct Case { int index; std::optional<std::string> sound; const char* text; int chimes; int doors; };
    const Case cases[] = {
        {1, std::nullopt, "B", 0, 0},
        {0, std::string(), "A", 1, 0},
        {2, std::string("bruvane_door"), "C", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenMachine(3);
        // Counts start afresh each round; otherwise the chime of the second case would still be
        // counted in the third, which expects none.
        ClearHeard();
        host()->ShowSolution(c.index, c.sound);
        Step();
        EXPECT_TRUE(SolutionShown());
        EXPECT_EQ(SolutionText(), c.text);
        EXPECT_EQ(Heard("chime"), c.chimes);
        EXPECT_EQ(Heard("bruvane_door"), c.doors);
        EXPECT_TRUE(cfg(3)->Succeeded());
        EXPECT_TRUE(MachineOpen()) << "a success does not close the machine";
        Click("SolutionOk");  // the solution panel's own control closes the machine
        Step();
        EXPECT_FALSE(Shown(host()->gameObject()));
    }
    // The story sound paused the game music while it played.
    EXPECT_FALSE(adv->audioSource()->isPlaying());
    // Long enough for the door sound to end and the music to resume. The door case has to stay
    // last in the table, because the check before this wait expects its sound to be still playing.
    RunFor(8);
    EXPECT_TRUE(adv->audioSource()->isPlaying());
}

// Machine 5 carries neither an object nor an event number, so a success leaves hidden object 1
// current and no event. Machine 3 names 4 and 9, and both are set by ShowSolution itself, before
// another frame runs.
TEST_F(MachineScreenTest, SuccessArmsTheNextHiddenObjectAndEvent) {
    ASSERT_EQ(adv->hiddenObjectNumber(), 1);
    OpenMachine(5);  // arms nothing
    host()->ShowSolution(0, std::nullopt);
    EXPECT_EQ(adv->hiddenObjectNumber(), 1);
    EXPECT_EQ(adv->currentEvent(), nullptr);
    Click("SolutionOk");
    Step();

    OpenMachine(3);
    host()->ShowSolution(0, std::nullopt);
    EXPECT_EQ(adv->hiddenObjectNumber(), 4);
    ASSERT_NE(adv->currentEvent(), nullptr);
    EXPECT_EQ(adv->currentEvent()->number, 9);
}

// Climbs the parent chain. An object counts as being under itself, and a null object is under
// nothing.
bool Under(const engine::GameObject* go, const engine::GameObject* root) {
    for (const engine::GameObject* g = go; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

// The event a machine's success sets going comes once the machine is closed:
// over the game screen there is its card and nothing else, neither the
// keypad that opened the machine, nor the machine, nor the event screen's own
// way out (drawn around the card, it looked like a keypad key left behind).
TEST_F(MachineScreenTest, TheEventAfterASuccessShowsItsCardAloneOverTheGame) {
    OpenMachine(3);
    host()->ShowSolution(0, std::nullopt);
    Step();
    Click("SolutionOk");
    kavrin::EventScreen* events = adv->eventScreen();
    // The card is still inactive at this point, so the search has to include inactive children.
    kavrin::CodeScreen* card = events->GetComponentInChildren<kavrin::CodeScreen>(true);
    // Event 9 has a time of 60, so the limit of 70 leaves some margin.
    ASSERT_TRUE(RunUntil([&] { return Shown(card->gameObject()); }, 70)) << "event 9's card";
    RunFor(1);  // it has come in

    const engine::GameObject* keypad = adv->ui.numberInput->gameObject();
    const engine::GameObject* machines = host()->gameObject();
    std::string stray;
    for (const auto& root : engine::SceneManager::GetActiveScene()->rootObjects())
        for (const engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(false)) {
            const engine::GameObject* go = g->gameObject();
            if (!g->IsVisible()) continue;
            // Collects what is visible under the keypad, the machine host, or the event screen
            // outside its card. Graphics of the game screen itself are expected and left out.
            if (Under(go, keypad) || Under(go, machines) || (Under(go, events->gameObject()) && !Under(go, card->gameObject())))
                stray += " " + go->parentObject()->name + "/" + go->name;
        }
    EXPECT_EQ(stray, "") << "drawn over the game with the card";
    // Only the card's buttons can be pressed: whatever else is on the screen is covered.
    int onCard = 0;
    for (const auto& root : engine::SceneManager::GetActiveScene()->rootObjects())
        for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>(false)) {
            engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(s->gameObject()));
            // A control can be pressed when the topmost object at its centre is the control itself
            // or one of its children. With nothing there, or something else on top, it is covered.
            if (!top || !Under(top, s->gameObject())) continue;
            EXPECT_TRUE(Under(s->gameObject(), card->gameObject())) << s->gameObject()->name << " can be pressed";
            ++onCard;
        }
    // Without this count the loop would also pass if nothing at all could be pressed.
    EXPECT_GT(onCard, 0) << "the card's own button";
}

TEST_F(MachineScreenTest, WithoutSolutionsTheResultCardShowsTheMachineMessage) {
    OpenMachine(2);
    host()->ShowSolution(0, std::string());
    Step();
    EXPECT_FALSE(SolutionShown());
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The radio speaks.");
    EXPECT_FALSE(CardShown()) << "the game's own card stays as it was";
    // The card closes on its own control and gives the machine back.
    CloseHostCard();
    Step();
    EXPECT_FALSE(HostCardShown());
    EXPECT_TRUE(MachineOpen());
    // Shows the card a second time and closes the host with it still up, then reopens the machine
    // to see that the card does not come back with it.
    host()->ShowSolution(0, std::string());
    host()->Close();
    Step();
    EXPECT_FALSE(HostCardShown()) << "closing the machine closes its card";
    OpenMachine(2);
    EXPECT_FALSE(HostCardShown());
}

TEST_F(MachineScreenTest, ThreeCardHintButtons) {
    OpenMachine(3);
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    // The game's hint list opens up only once a hint has been asked.
    EXPECT_FALSE(adv->ui.buttonHintList->interactable);

    Click("CardHint0");
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "Look at the wheel.");
    EXPECT_EQ(Heard("xilo"), 1);
    // The count goes by hint number, not by press: the second level and the answer of hint 3 leave
    // it at 1.
    EXPECT_EQ(adv->requestedHintCount(), 1);
    EXPECT_TRUE(adv->hintList()->HasHint(3));
    EXPECT_TRUE(adv->ui.buttonHintList->interactable);
    // A button goes dead while its own text is the one last shown, and showing it frees the next.
    // After button 0 only 1 is usable; after 1 it is 0 and 2; after 2 it is 0 and 1.
    EXPECT_FALSE(Interactable(0));
    EXPECT_TRUE(Interactable(1));
    EXPECT_FALSE(Interactable(2));
    // The next help takes the lit label of the first button.
    EXPECT_EQ(TextOf("CardHint1")->color, TextOf("CardHint0")->color);
    Click("HintClose");

    Click("CardHint1");
    EXPECT_EQ(HintText(), "Count its spokes.");
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Interactable(1));
    EXPECT_TRUE(Interactable(2));
    Click("HintClose");

    Click("CardHint2");
    EXPECT_EQ(HintText(), "Turn it three times.");
    EXPECT_TRUE(Interactable(0));
    EXPECT_TRUE(Interactable(1));
    EXPECT_FALSE(Interactable(2));
    Click("HintClose");

    // Asking the first hint again counts nothing more.
    Click("CardHint0");
    EXPECT_EQ(HintText(), "Look at the wheel.");
    EXPECT_EQ(adv->requestedHintCount(), 1);
    EXPECT_TRUE(Interactable(2)) << "button 1 was usable, so the answer opens too";
}

// Hint 2 has a single entry without the more-hints flag, so the second button goes straight to the
// answer.
TEST_F(MachineScreenTest, TwoButtonsGiveTheAnswerWhenTheHintHasOneLevel) {
    OpenMachine(2);
    Click("CardHint0");
    EXPECT_EQ(HintText(), "Listen.");
    Click("HintClose");
    Click("CardHint1");
    EXPECT_EQ(HintText(), "Tune to fifteen.");
    EXPECT_EQ(adv->requestedHintCount(), 1);
}

TEST_F(MachineScreenTest, ClosingLeavesTheHintPanelAsItWas) {
    OpenMachine(3);
    Click("CardHint0");
    ASSERT_TRUE(HintShown());
    host()->Close();  // as a machine that ends by itself does
    Step();
    // The panel's own active flag survives the closing. HintShown() is false because the inactive
    // host above it hides it.
    EXPECT_TRUE(host()->hintScreen->activeSelf());
    EXPECT_FALSE(HintShown()) << "hidden with its host";
}

}  // namespace
}  // namespace machinetest
