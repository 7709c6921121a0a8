// Vosk's coding machine, frosted window and antenna through their real templates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineVosk_48.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/InputFeed.h"
#include "machines/MachineVosk_53.h"
#include "machines/MachineVosk_72.h"
#include "vosk_data.h"

namespace machinetest {
namespace {

// Plays three machines through simulated input: letter pairs typed on 72, frost rubbed off a pane
// on 53, and a view turned until it rests on a target on 48. A shared base starts the adventure; a
// fixture for each machine opens it, keeps a pointer to it and adds helpers that turn clicks,
// touches, keys or sensor readings into moves. Time passes only through Step, RunFor and input
// calls that run frames, so the order and length of these calls decide what a check sees. Other
// tests compare the built machines with their data files and the deck.
const char* kVosk = R"({"ID": "Vosk", "number": 6, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 1, "type": "Code"}],
  "hints": [{"number": 48}, {"number": 53}, {"number": 72}],
  "answers": [{"hintNumber": 53}, {"hintNumber": 72}],
  "machines": [{"number": 48, "solutions": "49"}, {"number": 53, "solutions": "54"},
               {"number": 72, "solutions": "73"}]})";

// Some of these texts are only the start of what the player reads. "Refused:" gets the offending
// pair after it, as in "Refused: XL", and "Take card" gets the solution's number, as in "Take card
// 54".
const char* kTexts = R"("ui_machine_72_wrong": "Refused:", "ui_machine_72_twice": "Only once.",
  "ui_machine_48_text": "Turn on the spot.", "ui_machine_48_text_arrows": "Upright, with the arrows.",
  "ui_machine_48_text_keys": "With the arrows.", "ui_machine_48_wrong": "Only static.",
  "ui_machine_53_solved": "Take card")";

class VoskMachine : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Vosk", kVosk, kTexts);
    }
    // Adds up the three scrape clips, so a test can count scrapes without knowing which of them
    // was played.
    int Scrapes() const { return Heard("scrape_1") + Heard("scrape_2") + Heard("scrape_3"); }
};

// ---- the coding machine ---------------------------------------------------------

class CodingMachine : public VoskMachine {
protected:
    void SetUp() override {
        VoskMachine::SetUp();
        OpenMachine(72);
    }
    void Type(const std::string& letters) {
        for (char c : letters) Click(std::string("Key") + c);
    }
    // Reads the texts on screen, not the machine's own state. The count of three is fixed here;
    // the data file test checks the number of outputs the machine has.
    std::vector<std::string> Fields() {
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) out.push_back(TextOf("Output" + std::to_string(i))->text);
        return out;
    }
    using Row = std::vector<std::string>;
};

TEST_F(CodingMachine, BannerSlidesInAndPairsInAnyOrderSolve) {
    ASSERT_TRUE(MachineOpen());
    auto* slide = dynamic_cast<engine::RectTransform*>(Object("Slide")->transform());
    auto* banner = Object("Banner")->GetComponent<engine::CanvasGroup>();
    // 0.3 seconds falls inside the slide and 0.9 after its end. The wide bounds only ask that the
    // movement is under way, so a change of easing does not break the test.
    RunFor(0.3f);
    EXPECT_GT(slide->anchorMin.x, 0.05f);
    EXPECT_LT(slide->anchorMin.x, 0.95f);
    EXPECT_FLOAT_EQ(slide->anchorMax.x - slide->anchorMin.x, 1) << "it slides by one width, keeping its size";
    EXPECT_GT(banner->alpha, 0.05f);
    EXPECT_LT(banner->alpha, 0.95f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(slide->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(slide->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(banner->alpha, 1);

    ClearHeard();
    // Six letters fill three fields of two. The pairs go in as ST, RA, MO to show that their order
    // does not matter; the step, which is the index of the current field, stays at 2 when the last
    // one is full.
    Type("STRAMO");
    EXPECT_EQ(Fields(), (Row{"ST", "RA", "MO"}));
    Type("E");
    EXPECT_EQ(Fields(), (Row{"ST", "RA", "MO"})) << "the last field is full";
    EXPECT_EQ(Heard("key"), 6) << "a key that types nothing is silent";
    EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 2);
    Click("Ok");
    Step();
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "73");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_TRUE(adv->cfg->GetMachine(72)->Succeeded());
}

// The keys, the fields and tonight's pairs come from the data file the
// coding machine's card and the codebook's card are drawn from: the pairs it
// takes are the codebook's night key without its struck pair, and every pair
// the codebook prints, struck or not, can be typed.
TEST_F(CodingMachine, BuiltFromTheDataFileItsCardsAreDrawnFrom) {
    const engine::JsonDocument data = VoskMachineData("Machine_Vosk_72");
    ASSERT_TRUE(data.ok() && data.root);
    auto* m = machine<kavrin::MachineVosk_72>();
    const engine::JsonNode* keys = data.root->Find("keys");
    std::set<std::string> letters;
    for (int r = 0; r < keys->Count(); ++r)
        for (int k = 0; k < keys->At(r)->Count(); ++k) {
            letters.insert(keys->At(r)->At(k)->Text());
            EXPECT_NE(Button("Key" + keys->At(r)->At(k)->Text()), nullptr) << keys->At(r)->At(k)->Text();
        }
    EXPECT_EQ(static_cast<int>(m->outputs.size()), data.root->Find("fields")->Number());
    std::vector<std::string> valid, night;
    for (int i = 0; i < data.root->Find("validCodes")->Count(); ++i) valid.push_back(data.root->Find("validCodes")->At(i)->Text());
    EXPECT_EQ(m->validCodes, valid);
    const engine::JsonNode* book = data.root->Find("codebook");
    for (const char* side : {"day", "night"})
        for (int i = 0; i < book->Find(side)->Count(); ++i) {
            const engine::JsonNode* e = book->Find(side)->At(i);
            const std::string pair = e->Find("pair")->Text();
            for (char c : pair) EXPECT_TRUE(letters.count(std::string(1, c))) << pair << " cannot be typed";
            // The mere presence of "struck" rules a pair out, whatever its value. The pairs are
            // gathered in the codebook's order and compared as vectors, so validCodes must list
            // them in that same order.
            if (std::string(side) == "night" && !e->Find("struck")) night.push_back(pair);
        }
    EXPECT_EQ(valid, night);

    const engine::JsonDocument deck = ReadSourceJson("assets/content/GameData/Vosk/Deck/deck.json");
    for (int card : {70, 72}) EXPECT_EQ(VoskArtData(VoskCard(deck, card)), "Machine_Vosk_72") << "card " << card;
}

TEST_F(CodingMachine, AWrongRowSaysWhyCostsAMinuteAndClearsEveryField) {
    struct Case { const char* typed; const char* why; const char* told; };
    // The letters are cut into pairs: RAXLMO reads RA, XL, MO, and only XL is named. RAMO leaves
    // the third field empty, so nothing follows "Refused:". Each case begins with RA because the
    // check made while the alert is open looks for it in the first field.
    const Case cases[] = {{"RAXLMO", "a burnt pair", "Refused: XL"},
                          {"RARAMO", "a pair used twice", "Only once."},
                          {"RAMO", "an empty field", "Refused:"},
                          {"RAMOTS", "a pair read backwards", "Refused: TS"},
                          {"RAMOKE", "a pair of the day key", "Refused: KE"}};
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Type(c.typed);
        Click("Ok");
        Step();
        ASSERT_TRUE(AlertShown());
        EXPECT_FALSE(SolutionShown());
        EXPECT_TRUE(Shown(Object("Verdict")));
        EXPECT_EQ(TextOf("Verdict")->text, c.told);
        EXPECT_EQ(Fields()[0], "RA") << "the row stays until the alert is closed";
        // Closing the alert is what empties the row. The cases share one open machine, so the next
        // one could not be typed without it.
        CloseAlert();
        EXPECT_EQ(Fields(), (Row{"", "", ""}));
        EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 0);
        EXPECT_EQ(adv->machineErrorCount(), ++errors);
    }
    Type("M");
    EXPECT_FALSE(Shown(Object("Verdict"))) << "typing again clears the word";
}

TEST_F(CodingMachine, ClearEmptiesOneWholeFieldAndStepsBackFromAnEmptyOne) {
    ClearHeard();
    Click("Clear");
    EXPECT_EQ(Heard("key"), 1) << "clearing at the first, empty field only clicks";
    EXPECT_EQ(Fields(), (Row{"", "", ""}));
    EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 0);

    Type("R");
    Click("Clear");
    EXPECT_EQ(Fields(), (Row{"", "", ""}));
    EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 0);

    // Three letters give RA and a lone M, with the second field current. The first Clear empties M
    // and stays at step 1; the second finds that field empty, goes back to step 0 and removes both
    // letters of RA.
    Type("RAM");
    EXPECT_EQ(Fields(), (Row{"RA", "M", ""}));
    Click("Clear");
    EXPECT_EQ(Fields(), (Row{"RA", "", ""}));
    EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 1);
    Click("Clear");
    EXPECT_EQ(Fields(), (Row{"", "", ""})) << "back into the previous field, which is emptied whole";
    EXPECT_EQ(machine<kavrin::MachineVosk_72>()->step(), 0);
}


// ---- the frosted window ---------------------------------------------------------

class FrostedWindow : public VoskMachine {
protected:
    void SetUp() override {
        VoskMachine::SetUp();
        OpenMachine(53);
        Step();
        m = machine<kavrin::MachineVosk_53>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->mask(), nullptr);
        // The layout has to be up to date before the pane's rectangle is read, because every touch
        // position in these tests is worked out from it.
        engine::Canvas::ForceUpdateCanvases();
        pane = dynamic_cast<engine::RectTransform*>(Object("Window")->transform())->worldRect();
    }
    // A point of the pane, in fractions of its width and height from the bottom-left.
    engine::Vector2 At(float u, float v) const { return {pane.x + u * pane.width, pane.y + v * pane.height}; }
    // The mask's revealed amount (red) under a point of the pane.
    float Revealed(float u, float v) const {
        // Turns fractions into a pixel of the mask: with 401 by 512 pixels, the middle is column
        // 200, row 256. Keep u and v below 1, since 1 gives an index one past the last column or
        // row.
        return m->mask()->GetPixel(static_cast<int>(u * m->mask()->width()), static_cast<int>(v * m->mask()->height())).r;
    }
    int RevealedPixels() const {
        int n = 0;
        // The bytes come in groups of four for each pixel, red first, so the step of four looks at
        // red alone. Any value above zero counts, even the faint edge of a stroke.
        for (size_t i = 0; i < m->mask()->pixels().size(); i += 4) n += m->mask()->pixels()[i] > 0;
        return n;
    }
    // Back and forth across the pane between heights v0 and v1, `rows` rows, finger kept down.
    void Scrub(float v0, float v1, int rows, bool lift = true) {
        input->TouchDown(0, At(0.1f, v0));
        for (int r = 0; r < rows; ++r) {
            // Spreads the rows evenly from v0 to v1: eight rows from 0.36 to 0.64 lie 0.04 apart.
            // The max keeps a single row from dividing by zero.
            const float v = v0 + (v1 - v0) * static_cast<float>(r) / static_cast<float>(std::max(1, rows - 1));
            for (int k = 1; k <= 8; ++k) {
                // Even rows run right, from 0.2 to 0.9, and odd rows run back, from 0.8 to 0.1.
                // The finger is never lifted between rows, so the move to the next height paints
                // too.
                const float u = 0.1f + 0.8f * static_cast<float>(r % 2 == 0 ? k : 8 - k) / 8;
                // Ends the strokes as soon as the window is solved. It leaves only the inner loop,
                // but the remaining rows then stop at their first point.
                if (m->success()) break;
                input->TouchMove(0, At(u, v));
            }
        }
        if (lift) input->TouchUp(0, At(0.5f, v1));
    }
    kavrin::MachineVosk_53* m = nullptr;
    engine::Rect pane;
};

TEST_F(FrostedWindow, RubbingTheMiddleBringsTheRadioThrough) {
    EXPECT_EQ(m->mat->GetTexture("_MaskTex").get(), m->mask()) << "the picture shows through the mask";
    EXPECT_EQ(Object("Debug")->GetComponent<engine::RawImage>()->texture.get(), m->mask());
    EXPECT_EQ(m->mask()->height(), 512);
    // The width follows from the height: 512 * 900 / 1150 is about 400.7, rounded to 401.
    EXPECT_EQ(m->mask()->width(), 401) << "the pane's aspect ratio, 900 x 1150";
    EXPECT_EQ(RevealedPixels(), 0) << "the frost covers the whole pane at first";

    input->TouchDown(0, At(0.2f, 0.5f));
    input->TouchMove(0, At(0.4f, 0.5f));
    EXPECT_TRUE(Shown(Object("Brush"))) << "the brush is where the finger paints";
    EXPECT_GT(Revealed(0.4f, 0.5f), 0.9f);
    EXPECT_EQ(Revealed(0.4f, 0.9f), 0) << "only under the finger";
    input->TouchUp(0, At(0.4f, 0.5f));
    Step();
    EXPECT_FALSE(Shown(Object("Brush")));
    EXPECT_FALSE(m->success());
    EXPECT_GE(Scrapes(), 1);

    Scrub(0.36f, 0.64f, 8);
    Step(2);
    ASSERT_TRUE(m->success());
    // The rest of the frost melts: the whole number stands clear, with the
    // card to take, before the solution comes over it.
    EXPECT_EQ(RevealedPixels(), m->mask()->width() * m->mask()->height());
    EXPECT_TRUE(Shown(Object("Solved")));
    EXPECT_EQ(TextOf("Solved")->text, "Take card 54");
    EXPECT_FALSE(SolutionShown());
    EXPECT_EQ(adv->currentMusicName(), "Jupiter");
    // Solving and being recorded as succeeded are two moments: the window is clear at once, but
    // the machine is marked only when the solution appears, after solutionDelay.
    EXPECT_FALSE(adv->cfg->GetMachine(53)->Succeeded());
    RunFor(m->solutionDelay + 0.1f);
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "54");
    EXPECT_EQ(Heard("QX_VOSK_Radio_1"), 1);
    EXPECT_TRUE(adv->cfg->GetMachine(53)->Succeeded());
    EXPECT_FALSE(Shown(Object("Brush")));

    const int before = RevealedPixels();
    input->Drag(0, At(0.1f, 0.9f), At(0.9f, 0.95f), 6);
    EXPECT_EQ(RevealedPixels(), before) << "a solved window takes no more strokes";
}

// Without a pointer: held arrow keys move the brush from the middle and rub,
// row after row, until the radio comes through.
TEST_F(FrostedWindow, KeyboardArrowsRubTheWindow) {
    // Holds a key for up to the given number of frames and stops early once the window is solved.
    // The Step after the release lets the machine see that the key is up, which the check on the
    // hidden brush needs.
    auto hold = [this](engine::KeyCode k, int frames) {
        engine::InputFeed::KeyDown(k);
        for (int i = 0; i < frames && !m->success(); ++i) Step();
        engine::InputFeed::KeyUp(k);
        Step();
    };
    hold(engine::KeyCode::RightArrow, 4);
    EXPECT_GT(RevealedPixels(), 0) << "an arrow held rubs";
    EXPECT_GE(Scrapes(), 1);
    EXPECT_FALSE(Shown(Object("Brush"))) << "the brush goes with the key";
    // Long sideways strokes of 40 frames alternate with short vertical ones of 3. Rows 0 and 1 go
    // up, 2 and 3 go down, and so on, so the brush keeps working around the middle instead of
    // drifting to an edge. Thirty rows is the limit if it never solves.
    for (int row = 0; row < 30 && !m->success(); ++row) {
        hold(row % 2 == 0 ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow, 40);
        hold(row % 4 < 2 ? engine::KeyCode::UpArrow : engine::KeyCode::DownArrow, 3);
    }
    Step(2);
    EXPECT_TRUE(m->success());
    RunFor(m->solutionDelay + 0.1f);
    EXPECT_TRUE(SolutionShown());
}

// Closed before the solution came, the window still counts as cleared; opened
// again, it is clear from the start and takes no strokes.
TEST_F(FrostedWindow, ClearedItStaysClearWhenOpenedAgain) {
    Scrub(0.36f, 0.64f, 8);
    Step(2);
    ASSERT_TRUE(m->success());
    // The test means something only if the solution is still waiting here: quitting must then
    // record the success and play the radio itself.
    ASSERT_TRUE(m->solutionPending());
    Click("Quit");
    Step();
    EXPECT_FALSE(MachineOpen());
    EXPECT_TRUE(adv->cfg->GetMachine(53)->Succeeded());
    EXPECT_EQ(Heard("QX_VOSK_Radio_1"), 1);

    ClearHeard();
    OpenMachine(53);
    Step();
    // The pointer kept from SetUp belongs to the screen that was quit, so it is fetched again
    // before anything is read from it.
    m = machine<kavrin::MachineVosk_53>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->success());
    EXPECT_EQ(RevealedPixels(), m->mask()->width() * m->mask()->height()) << "the number reads at once";
    EXPECT_TRUE(Shown(Object("Solved")));
    RunFor(m->solutionDelay + 0.5f);
    EXPECT_FALSE(SolutionShown()) << "no second solution, no second radio";
    EXPECT_EQ(Heard("QX_VOSK_Radio_1"), 0);
}

// The number on the pane is the data file's, which the clear pane's card
// prints too, and it is the code of the log box.
TEST(FrostedWindowData, ThePaneTheCardAndTheCodeAgree) {
    const engine::JsonDocument data = VoskMachineData("Machine_Vosk_53");
    ASSERT_TRUE(data.ok() && data.root);
    // The number is stored as text in the machine's file but as a number in the deck and the
    // adventure, so it is converted once and compared as an integer.
    const int number = std::stoi(data.root->Find("number")->Text());
    const engine::JsonDocument deck = ReadSourceJson("assets/content/GameData/Vosk/Deck/deck.json");
    const engine::JsonNode* pane = VoskCard(deck, 54);
    EXPECT_EQ(VoskArtData(pane), "Machine_Vosk_53");
    bool shown = false;
    for (int i = 0; i < pane->Find("reveals")->Count(); ++i) {
        const engine::JsonNode* r = pane->Find("reveals")->At(i);
        if (const engine::JsonNode* code = r->Find("code")) shown = shown || static_cast<int>(code->Number()) == number;
    }
    EXPECT_TRUE(shown) << "card 54 shows " << number;
    const engine::JsonDocument adventure = ReadSourceJson("assets/content/GameData/Vosk/Vosk.json");
    bool opens = false;
    for (int i = 0; i < adventure.root->Find("codes")->Count(); ++i) {
        const engine::JsonNode* c = adventure.root->Find("codes")->At(i);
        // A code with the right number is not enough: it must also have cards to take, or entering
        // it would yield nothing.
        opens = opens || (static_cast<int>(c->Find("number")->Number()) == number && c->Find("cardsToTake"));
    }
    EXPECT_TRUE(opens) << number << " opens the log box";
}

TEST_F(FrostedWindow, RubbingAwayFromTheMiddleNeverSolves) {
    // The two bands cover heights 0.8 to 0.98 and 0.02 to 0.2. Plenty of frost goes, but the
    // middle stays covered, which shows that position counts and not the amount rubbed.
    Scrub(0.8f, 0.98f, 6);
    Scrub(0.02f, 0.2f, 6);
    Step(2);
    EXPECT_GT(Revealed(0.5f, 0.9f), 0.9f);
    EXPECT_EQ(Revealed(0.5f, 0.5f), 0);
    EXPECT_FALSE(m->success());
    EXPECT_FALSE(SolutionShown());
}

TEST_F(FrostedWindow, ASlowFingerPaintsNothingAndHidesTheBrush) {
    ClearHeard();
    input->TouchDown(0, At(0.3f, 0.5f));
    // Five moves of half a unit each, 2.5 in all. What matters is the distance from one move to
    // the next, not the total, as the single short move after the long one shows further down.
    for (int i = 1; i <= 5; ++i) input->TouchMove(0, At(0.3f, 0.5f) + engine::Vector2{0.5f * static_cast<float>(i), 0});
    EXPECT_EQ(RevealedPixels(), 0);
    EXPECT_EQ(Scrapes(), 0);
    input->TouchMove(0, At(0.6f, 0.5f));
    EXPECT_TRUE(Shown(Object("Brush")));
    const int painted = RevealedPixels();
    EXPECT_GT(painted, 0);
    input->TouchMove(0, At(0.6f, 0.5f) + engine::Vector2{0.5f, 0});
    EXPECT_FALSE(Shown(Object("Brush"))) << "slowing down lifts the brush";
    EXPECT_EQ(RevealedPixels(), painted);
    input->TouchUp(0, At(0.6f, 0.5f));
}

TEST_F(FrostedWindow, AStrokeThatTurnsSharplyScrapesAgain) {
    ClearHeard();
    input->TouchDown(0, At(0.1f, 0.9f));
    // In the pane's proportions, 900 by 1150, the bend that follows goes 45 across and 23 down, a
    // turn of about 27 degrees, and stays silent. The next move goes straight down, a further 63
    // degrees or so, and scrapes again.
    for (float u : {0.2f, 0.3f, 0.4f}) input->TouchMove(0, At(u, 0.9f));
    EXPECT_EQ(Scrapes(), 1) << "one sound for a straight stroke";
    input->TouchMove(0, At(0.45f, 0.88f));  // a gentle bend
    EXPECT_EQ(Scrapes(), 1);
    input->TouchMove(0, At(0.45f, 0.8f));   // straight down: a sharp turn
    EXPECT_EQ(Scrapes(), 2);
    input->TouchMove(0, At(0.45f, 0.7f));
    EXPECT_EQ(Scrapes(), 2);
    input->TouchUp(0, At(0.45f, 0.7f));
}

// ---- the antenna -------------------------------------------------------------------

TEST(AntennaDistance, MeasuredAcrossTheWrapWithinTolerance) {
    // Positions are fractions of a full turn, so no distance exceeds 0.5. From 0.99 to 0.02 is
    // 0.97 one way but 0.03 across the wrap, and the shorter way counts. The tolerance is a
    // threshold and is not subtracted: 0.71 against 0.67 gives the whole 0.04, not 0.01.
    struct Case { float x, dest, tolerance, expected; };
    const Case cases[] = {
        {0.66f, 0.67f, 0.03f, 0},      // within the default tolerance: on target
        {0.71f, 0.67f, 0.03f, 0.04f},  // just outside it
        {0.99f, 0.02f, 0.02f, 0.03f},  // across the wrap
        {0.01f, 0.99f, 0.01f, 0.02f},  // and the other way across it
        {2.66f, 0.67f, 0.03f, 0},      // whole turns do not count
        {-0.33f, 0.67f, 0.03f, 0},     // nor turns the other way
        {0.17f, 0.67f, 0.03f, 0.5f},   // the far side
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kavrin::MachineVosk_48::Distance(c.x, c.dest, c.tolerance), c.expected, 1e-4f)
            << c.x << " to " << c.dest;
}

class Antenna : public VoskMachine {
protected:
    void SetUp() override {
        VoskMachine::SetUp();
        // The flag is static and has to be set before the machine is opened. A derived fixture
        // therefore sets gyro before calling this SetUp, and TearDown resets the flag so that it
        // does not leak into other tests.
        kavrin::MachineVosk_48::deviceHasGyroscope = gyro;
        OpenMachine(48);
        Step();
        m = machine<kavrin::MachineVosk_48>();
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override {
        kavrin::MachineVosk_48::deviceHasGyroscope = false;
        VoskMachine::TearDown();
    }
    // Upright means gravity along the device's x axis, flat means along its z axis. Each helper
    // runs a frame so that the machine has reacted before the next check.
    void Upright() { input->SetAcceleration({-1, 0, 0}); Step(); }
    void Flat() { input->SetAcceleration({0, 0, -1}); Step(); }
    float View() const { return m->panoramic->uvRect.x; }
    float Brightness() const { return m->panoramic->material->GetColor("_Emissive").r; }
    engine::CanvasGroup* Controls() const { return m->controls.get(); }
    // Each press takes the next finger number, counted from 0 for each test, and Let needs that
    // same number. Pressing Right and then Left makes them fingers 0 and 1.
    void Hold(const char* name) { input->TouchDown(fingers++, engine::VirtualInput::ScreenCenter(Object(name))); }
    void Let(const char* name, int finger) { input->TouchUp(finger, engine::VirtualInput::ScreenCenter(Object(name))); }
    bool gyro = false;
    int fingers = 0;
    kavrin::MachineVosk_48* m = nullptr;
};

TEST_F(Antenna, WorksOnlyHeldUprightAndPingsByDistance) {
    Step(10);
    EXPECT_FALSE(Shown(Controls()->gameObject())) << "flat: no controls";
    EXPECT_EQ(Heard("ping"), 0) << "flat: no ping";
    EXPECT_FLOAT_EQ(View(), 0);
    // The tolerance makes this a range, 0.8 to 1, with a little room for rounding; the upright
    // check accepts 0 to 0.2 in the same way. The two ranges do not meet, so dim and bright cannot
    // be confused.
    EXPECT_NEAR(Brightness(), 0.9f, 0.1f + 1e-4f) << "flat: bright";

    Upright();
    EXPECT_NEAR(Brightness(), 0.1f, 0.1f + 1e-4f) << "upright: dim";
    ASSERT_TRUE(Shown(Controls()->gameObject()));
    RunFor(0.5f);
    EXPECT_GT(Controls()->alpha, 0.1f);
    EXPECT_LT(Controls()->alpha, 0.9f);
    EXPECT_FALSE(Controls()->interactable) << "usable only once faded in";
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(Controls()->alpha, 1);
    EXPECT_TRUE(Controls()->interactable);

    // The view starts a little away from the target: the ping's volume follows the curve.
    const auto& heard = engine::AudioSystem::history();
    ASSERT_EQ(Heard("ping"), 1);
    const float away = kavrin::MachineVosk_48::Distance(View(), m->uvDest, 0);
    // The gain falls in a straight line from 1 on target to 0.1 at half a turn: a quarter turn
    // away gives 1 - 0.9 * 0.25 / 0.5 = 0.55. The distance is taken with tolerance 0 so that even
    // a small gap counts.
    EXPECT_NEAR(heard.back().gain, 1 + (0.1f - 1) * away / 0.5f, 0.01f);
    const float length = m->GetComponent<engine::AudioSource>()->clip->length;
    // 1.1 seconds have already run since the device was raised, so this brings the total to the
    // clip's length plus one second, just when the second ping is due.
    RunFor(length + 1 - 1.2f + 0.1f);
    EXPECT_EQ(Heard("ping"), 2) << "one ping, a second of silence, the next";
}

TEST_F(Antenna, ControlsTurnTheViewWithSmoothing) {
    Upright();
    RunFor(1.1f);
    Hold("Right");
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0.3f);
    const float start = View();
    Step();
    EXPECT_GT(View(), start);
    // Each frame closes 1 % of the gap to the wanted speed, so two frames give 0.3 * (1 - 0.9801),
    // about 0.006. There are two although Step is called once, because the press runs a frame as
    // well; the release further down likewise slows the view without a Step.
    EXPECT_NEAR(m->speed(), 0.3f * (1 - std::pow(0.99f, 2.0f)), 1e-4f) << "accelerating by 1 % a frame";
    Hold("Left");
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0) << "both controls cancel out";
    Let("Left", 1);
    RunFor(1);
    const float moving = m->speed();
    Let("Right", 0);
    ASSERT_GT(moving, 0.01f);
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0);
    EXPECT_NEAR(m->speed(), moving * 0.9f, 1e-5f) << "stopping by 10 % a frame";

    // Lowering the device while a control is held stops everything, for good.
    Hold("Right");
    Step(3);
    Flat();
    EXPECT_FALSE(Shown(Controls()->gameObject()));
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0);
    EXPECT_FLOAT_EQ(m->speed(), 0);
    Upright();
    Step(3);
    // The finger is still down, but its control was hidden. If the hiding and the release each
    // took 0.3 away, the wanted speed would end at -0.3 and the view would turn by itself.
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0) << "the hidden control's release is not counted twice";
}

TEST_F(Antenna, TwoSecondsOnTargetSolveAndLoweringStartsThemAnew) {
    m->panoramic->uvRect.x = 2 + m->uvDest;  // two turns and a bit: on target
    Upright();
    // Two stretches of 1.8 seconds add up to 3.6, well over the two needed, so the machine would
    // be solved in the second one if lowering the device did not reset the count. The last 0.3
    // brings that stretch to 2.1.
    RunFor(1.8f);
    EXPECT_FALSE(m->success());
    Flat();
    EXPECT_FLOAT_EQ(m->elapsedTime(), 0);
    Upright();
    RunFor(1.8f);
    EXPECT_FALSE(m->success()) << "the two seconds start anew";
    ClearHeard();
    RunFor(0.3f);
    ASSERT_TRUE(m->success());
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(SolutionText(), "49");
    EXPECT_EQ(Heard("chime"), 1);
    EXPECT_FALSE(AlertShown());
    const float solvedAt = View();
    RunFor(3);
    EXPECT_FLOAT_EQ(View(), solvedAt);
    EXPECT_EQ(Heard("ping"), 0) << "the sonar stands still once solved";
}

// The horizon is the data file's: the antenna must face the relay mast, the
// weather mast gives only static, and the antenna's card draws the same masts.
TEST_F(Antenna, AimsAtTheRelayMastOfItsDataFile) {
    const engine::JsonDocument data = VoskMachineData("Machine_Vosk_48");
    ASSERT_TRUE(data.ok() && data.root);
    const float view = static_cast<float>(data.root->Find("viewWidth")->Number());
    EXPECT_FLOAT_EQ(m->panoramic->uvRect.width, view);
    std::vector<float> decoys;
    const engine::JsonNode* landmarks = data.root->Find("landmarks");
    for (int i = 0; i < landmarks->Count(); ++i) {
        const engine::JsonNode* l = landmarks->At(i);
        // A bearing names the mast itself, while uvRect.x is the left edge of the view, so half
        // the view's width is taken off to centre the mast. The floor brings the result back into
        // one turn: with a view 0.2 wide, bearing 18 gives 0.05 - 0.1 = -0.05, which becomes 0.95.
        float u = static_cast<float>(l->Find("bearing")->Number()) / 360 - view / 2;
        u -= std::floor(u);
        if (l->Find("kind")->Text() == "relay") EXPECT_NEAR(m->uvDest, u, 1e-5f);
        else decoys.push_back(u);
    }
    ASSERT_EQ(m->decoys.size(), decoys.size());
    for (size_t i = 0; i < decoys.size(); ++i) EXPECT_NEAR(m->decoys[i], decoys[i], 1e-5f);
    EXPECT_FLOAT_EQ(m->uvTolerance, static_cast<float>(data.root->Find("tolerance")->Number()));
    const engine::JsonDocument deck = ReadSourceJson("assets/content/GameData/Vosk/Deck/deck.json");
    EXPECT_EQ(VoskArtData(VoskCard(deck, 48)), "Machine_Vosk_48");
}

// Resting on the weather mast as long as the target asks: the screen says it
// is the wrong mast, with the beep, and no minute goes.
TEST_F(Antenna, TheWrongMastSaysSoAndCostsNothing) {
    ASSERT_FALSE(m->decoys.empty());
    m->panoramic->uvRect.x = m->decoys[0];
    Upright();
    ClearHeard();
    // Stops 0.2 seconds short of the required time; the next run ends 0.2 seconds past it. The
    // verdict must appear between the two.
    RunFor(m->requiredTime - 0.2f);
    EXPECT_FALSE(Shown(m->verdict.get()));
    RunFor(0.4f);
    EXPECT_TRUE(Shown(m->verdict.get()));
    EXPECT_EQ(TextOf("Verdict")->text, "Only static.");
    EXPECT_EQ(Heard("beep"), 1);
    RunFor(3);
    EXPECT_EQ(Heard("beep"), 1) << "told once for each time the view comes to rest there";
    EXPECT_EQ(adv->machineErrorCount(), 0);
    EXPECT_FALSE(m->success());
    m->panoramic->uvRect.x = m->uvDest;
    Step();
    EXPECT_FALSE(Shown(m->verdict.get())) << "gone once the relay is in the mark";
}

// For a table with the sound off: the signal meter lights as the ping grows.
TEST_F(Antenna, TheSignalMeterShowsWhatThePingSays) {
    Upright();
    // The view is placed by hand at ever smaller distances: half a turn, a tenth, one and a half
    // tolerances, then none. The third lies just outside the tolerance, so a meter that fills up
    // too early is caught there.
    m->panoramic->uvRect.x = m->uvDest + 0.5f;  // the far side
    Step();
    const int far = m->litBars();
    m->panoramic->uvRect.x = m->uvDest + 0.1f;
    Step();
    const int near = m->litBars();
    m->panoramic->uvRect.x = m->uvDest + m->uvTolerance * 1.5f;
    Step();
    EXPECT_LT(m->litBars(), static_cast<int>(m->signalBars.size())) << "close is not yet on target";
    m->panoramic->uvRect.x = m->uvDest;
    Step();
    EXPECT_LE(far, 1);
    EXPECT_GT(near, far);
    EXPECT_EQ(m->litBars(), static_cast<int>(m->signalBars.size())) << "all lit on target";
}

// The instructions fit the device: held upright with the arrows when it has
// only an accelerometer (this fixture), turned on the spot with a gyroscope,
// the arrows alone on a desktop.
TEST_F(Antenna, TheInstructionsFitTheDevice) {
    EXPECT_EQ(TextOf("Instructions")->text, "Upright, with the arrows.");
}

class AntennaWithGyroscope : public Antenna {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which copies it into the machine's flag and then opens
        // the machine.
        gyro = true;
        Antenna::SetUp();
    }
    static engine::Quaternion AboutX(float degrees) {
        return glm::angleAxis(degrees * engine::Mathf::Deg2Rad, engine::Vector3{1, 0, 0});
    }
};

TEST_F(AntennaWithGyroscope, TurningTheDeviceTurnsTheView) {
    EXPECT_TRUE(engine::Input::gyro().enabled);
    input->SetAttitude(AboutX(20));
    Upright();
    Step();
    const float start = View();
    input->SetAttitude(AboutX(56));
    Step();
    // 56 - 20 = 36 degrees, a tenth of 360. The absolute value leaves open which way the view
    // turns; going back to 20 degrees must undo the change exactly.
    EXPECT_NEAR(std::fabs(View() - start), 36.0f / 360, 1e-3f) << "a tenth of a turn of the device, a tenth of the view";
    input->SetAttitude(AboutX(20));
    Step();
    EXPECT_NEAR(View(), start, 1e-4f);
    EXPECT_FALSE(Shown(Controls()->gameObject())) << "no controls with a gyroscope";
    EXPECT_EQ(TextOf("Instructions")->text, "Turn on the spot.");

    // Turned while flat, the view does not follow.
    Flat();
    // 40 degrees more than before, which would move the view by 0.11 if it were followed. Raising
    // the device again must take the new attitude as its starting point instead of catching up.
    input->SetAttitude(AboutX(60));
    Step();
    Upright();
    Step();
    EXPECT_NEAR(View(), start, 1e-4f);
}

// A desktop has no motion sensors: the screen counts as held upright, and
// the arrow keys held, or the mouse dragging the picture, turn the view.
class AntennaWithoutSensors : public Antenna {
protected:
    void SetUp() override {
        // Also a static setting, so it is changed before the machine opens and restored in
        // TearDown; otherwise later fixtures would run without an accelerometer.
        engine::Input::accelerometerPresent = false;
        Antenna::SetUp();
    }
    void TearDown() override {
        engine::Input::accelerometerPresent = true;
        Antenna::TearDown();
    }
    void Key(engine::KeyCode k, bool down) {
        if (down) engine::InputFeed::KeyDown(k);
        else engine::InputFeed::KeyUp(k);
        Step();
    }
};

TEST_F(AntennaWithoutSensors, ArrowKeysAloneSolveIt) {
    Step();
    EXPECT_TRUE(Shown(Controls()->gameObject())) << "counted as upright";
    EXPECT_NEAR(Brightness(), 0.1f, 0.1f + 1e-4f) << "upright: dim, not washed out";
    Key(engine::KeyCode::RightArrow, true);
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0.3f);
    Key(engine::KeyCode::LeftArrow, true);
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0) << "both keys cancel out, as both controls do";
    Key(engine::KeyCode::LeftArrow, false);
    Key(engine::KeyCode::RightArrow, false);
    EXPECT_FLOAT_EQ(m->wantedSpeed(), 0);

    // A player steering by the picture: toward the target, letting go on it.
    bool right = false, left = false;
    // Every pass runs one frame, either inside Key or through Step, so the limit is 1800 frames
    // and a view that never settles fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 30 && !m->success(); ++frame) {
        // The view's position is not kept within one turn, so whole turns are removed, negative
        // ones included, before it is compared with the target.
        const float x = View() - std::floor(View());
        // Within 0.015 of the target on either side neither key is wanted. Without this gap the
        // two keys would take turns around the mark and the view would not come to rest.
        const bool wantRight = x < m->uvDest - 0.015f, wantLeft = x > m->uvDest + 0.015f;
        if (wantRight != right) Key(engine::KeyCode::RightArrow, right = wantRight);
        else if (wantLeft != left) Key(engine::KeyCode::LeftArrow, left = wantLeft);
        else Step();
    }
    EXPECT_TRUE(m->success()) << "view " << View();
    EXPECT_TRUE(SolutionShown());
}

// A key let go stops the view where it is (a held arrow does not glide past the mark).
TEST_F(AntennaWithoutSensors, TheViewStopsWhenTheKeyIsReleased) {
    EXPECT_EQ(TextOf("Instructions")->text, "With the arrows.");
    const float start = View();
    Key(engine::KeyCode::RightArrow, true);
    EXPECT_GT(View(), start) << "a key moves the view at once: a tap nudges it";
    Step(40);
    // Shows that the key had been held long enough to gain speed, so the drop to exactly 0 on
    // release is a real stop and not a view that had barely begun to move.
    ASSERT_GT(m->speed(), 0.105f) << "held, it speeds up";
    Key(engine::KeyCode::RightArrow, false);
    EXPECT_FLOAT_EQ(m->speed(), 0);
    const float stopped = View();
    Step(20);
    EXPECT_FLOAT_EQ(View(), stopped);
}

TEST_F(AntennaWithoutSensors, AMouseDragPushesThePicture) {
    Step();
    const engine::Vector2 c = engine::VirtualInput::ScreenCenter(m->panoramic->gameObject());
    const float width = m->panoramic->rectTransform()->worldRect().width;
    const float start = View();
    engine::InputFeed::PointerDown(engine::kMousePointer, c, 0);
    Step();
    // Ten moves of 20 pixels, each with its own frame, so the machine sees a continuing drag and
    // not one jump of 200 pixels.
    for (int i = 1; i <= 10; ++i) {
        engine::InputFeed::PointerMove(engine::kMousePointer, c - engine::Vector2{20.0f * i, 0});
        Step();
    }
    engine::InputFeed::PointerUp(engine::kMousePointer, c - engine::Vector2{200, 0}, 0);
    Step();
    // Pushed left by 200 pixels: the view turns right by what 200 pixels show
    // (the first few pixels only make it a drag).
    const float expected = (200 - engine::EventSystem::pixelDragThreshold) / width * m->panoramic->uvRect.width;
    EXPECT_NEAR(View() - start, expected, 20 / width * m->panoramic->uvRect.width);
}

}  // namespace
}  // namespace machinetest
