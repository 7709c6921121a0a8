/*
 * Builds small screens by hand and checks that the layout, contrast and colour checks report
 * exactly what each screen should give, including nothing at all. The fixture prepares text
 * measuring, resources, engine and font, then a test builds its objects on a canvas, steps one
 * frame and runs the check. The table cases compare only the names of the rules found. The
 * contrast test also needs a real renderer, since it reads drawn pixels, while the colour test
 * paints its pictures straight into memory and needs no engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ColourCheck.h"
#include "LayoutCheck.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "localization/LocaleFont.h"
#include "scenes/Builder.h"

namespace fs = std::filesystem;
using namespace kavrin::scenes;
using kavrin::tools::CheckLayout;
using kavrin::tools::LayoutFinding;

namespace {

fs::path Source() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// Joins the rule names with single spaces in the order found, so one string comparison covers
// kind, number and order. No findings give an empty string, which is what the clean cases expect.
std::string Rules(const std::vector<LayoutFinding>& found) {
    std::string s;
    for (const auto& f : found) s += (s.empty() ? "" : " ") + f.rule;
    return s;
}

// ---- the rules, each on a screen that shows its fault -------------------

struct RuleCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    std::function<void(engine::GameObject*)> build;  // on a 1080x1920 canvas, screen 540x960
    // The full list of findings: a second rule that fires on the same screen fails the case too.
    const char* rules;                                // the findings expected, in order
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Serves the table and the plain TEST_F tests alike. The latter have no parameter, so they must
// not call GetParam.
class LayoutRules : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        kavrin::tools::UseRealTextMeasure();
        engine::Resources::SetRoot((Source() / "assets/resources").string());
        engine::Engine::Get().Reset();
        Nolvarine::LocaleFont::Apply("Chinese");  // the Chinese cases are drawn in the Chinese face
    }
    void TearDown() override {
        // The font choice and the engine outlive the fixture, so both are put back for the tests
        // that follow in the same process.
        Nolvarine::LocaleFont::Apply("English");
        engine::Engine::Get().Reset();
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, a new one for each
    // test. Its screen is half the canvas in each direction: 80 canvas units are 40 pixels.
    engine::HeadlessBackend backend{540, 960};
};

// Cases that are only about boxes pass an empty label, which keeps the text rules out of their
// result.
engine::Button* Button(engine::GameObject* root, const char* name, const char* label, Place p) {
    return MakeButton(root, name, label, nullptr, p);
}

const RuleCase kRuleCases[] = {
    {"Clean", [](engine::GameObject* r) {
         Button(r, "A", "OK", Place::Center({300, 120}, {0, 200}));
         Button(r, "B", "Back", Place::Center({300, 120}, {0, -200}));
         MakeText(r, "T", "A short title", 40, Place::Top(100));
     }, ""},
    {"SmallControl", [](engine::GameObject* r) { Button(r, "A", "", Place::Center({80, 200})); }, "control-small"},
    {"OverlappingControls", [](engine::GameObject* r) {
         // The boxes span x -150 to 150 and 50 to 350, so they share a strip 100 units wide.
         Button(r, "A", "", Place::Center({300, 200}, {0, 0}));
         Button(r, "B", "", Place::Center({300, 200}, {200, 0}));
     }, "control-overlap"},
    {"CoveredControlIsNoOverlap", [](engine::GameObject* r) {
         // The later, larger button hides the first one completely. Only one of them can be seen,
         // and that does not count as an overlap.
         Button(r, "Under", "", Place::Center({300, 200}));
         Button(r, "Over", "", Place::Center({400, 300}));
     }, ""},
    {"ControlOffScreen", [](engine::GameObject* r) { Button(r, "A", "", Place::Anchored({1, 0.5f}, {300, 200}, {150, 0})); },
     "control-off-screen"},
    {"CutText", [](engine::GameObject* r) {
         MakeText(r, "T", "A text of many words that needs four lines or more in this box", 40, Place::Center({300, 100}));
     }, "text-cut"},
    {"OverflowingText", [](engine::GameObject* r) {
         auto* t = MakeText(r, "T", "A long line that does not wrap", 40, Place::Center({300, 100}));
         t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
     }, "text-overflow"},
    {"TextOffScreen", [](engine::GameObject* r) {
         auto* t = MakeText(r, "T", "Words beyond the screen's edge, far too long", 40, Place::Anchored({0, 0.5f}, {2000, 100}, {-600, 0}));
         t->alignment = engine::TextAnchor::MiddleLeft;
     }, "text-off-screen"},
    {"SmallText", [](engine::GameObject* r) { MakeText(r, "T", "fine print", 22, Place::Center({600, 100})); }, "text-small"},
    {"BestFitBelowReadable", [](engine::GameObject* r) {
         // Best fit may go down to size 10 here. The words then fit the narrow box, but at a size
         // too small to read.
         auto* t = MakeText(r, "T", "Automatische versteckte Objekte", 40, Place::Center({240, 60}));
         t->resizeTextForBestFit = true;
         t->resizeTextMinSize = 10;
         t->resizeTextMaxSize = 40;
     }, "text-small"},
    {"LabelTouchesEdge", [](engine::GameObject* r) {
         MakeText(Button(r, "A", "", Place::Center({324, 96}))->gameObject(), "Label", "So wird gespielt", 40, Place::Fill());
     }, "label-edge"},
    {"TextRunsIntoControl", [](engine::GameObject* r) {
         // The words start at the box's left edge, x -450, and the switch spans 70 to 250. A line
         // longer than 520 units therefore runs into it.
         auto* t = MakeText(r, "T", "Automatic hidden-object reminders", 40, Place::Center({900, 100}));
         t->alignment = engine::TextAnchor::MiddleLeft;
         Button(r, "Switch", "", Place::Center({180, 90}, {160, 0}));
     }, "text-on-control"},
    {"ControlsTouching", [](engine::GameObject* r) {
         // The edges lie at x 150 and 152: no overlap, but a gap of two units, one pixel on this
         // screen.
         Button(r, "A", "", Place::Center({300, 200}, {0, 0}));
         Button(r, "B", "", Place::Center({300, 200}, {302, 0}));
     }, "control-touch"},
    {"NumberTouchesItsFrame", [](engine::GameObject* r) {
         auto* frame = MakePanel(r, "Frame", Place::Center({600, 800}), {0.3f, 0.2f, 0.1f, 1});
         MakeText(frame->gameObject(), "Number", "0342", 120, Place::Top(140));
     }, "text-edge"},
    {"SameWordsTwice", [](engine::GameObject* r) {
         MakeText(r, "Label", "Your score", 40, Place::Center({600, 100}, {0, 200}));
         MakeText(Button(r, "Score", "", Place::Center({500, 120}))->gameObject(), "Text", "Your score", 40, Place::Fill());
     }, "text-repeated"},
    // The machines' hint-bar labels broke so in five languages.
    {"WordCutAtTheLineEnd", [](engine::GameObject* r) { MakeText(r, "T", "Antwoord", 60, Place::Center({200, 300})); },
     "text-word-broken"},
    {"BestFitShrinksRatherThanCutAWord", [](engine::GameObject* r) {
         // The smallest size allowed is 28, so best fit has room to shrink the line until the long
         // word stays whole.
         auto* t = MakeText(r, "T", "2-я подсказка", 44, Place::Center({200, 120}));
         t->resizeTextForBestFit = true;
         t->resizeTextMinSize = 28;
         t->resizeTextMaxSize = 44;
     }, ""},
    {"ChineseAnswerAloneOnItsLine", [](engine::GameObject* r) { MakeText(r, "T", "答案 A", 40, Place::Center({100, 200})); },
     "text-lone-char"},
    {"ChineseLastCharacterGoesDownWithCompany", [](engine::GameObject* r) {
         // Seven characters of 40 units need 280 and the box has 260. Filling the line with six
         // would leave the last one alone, so an earlier one has to go down with it.
         MakeText(r, "T", "第二条提示密码", 40, Place::Center({260, 200}));
     }, ""},
    {"TextUnderShadeIsSkipped", [](engine::GameObject* r) {
         // The same small print as in SmallText, which is reported there. The panel must be made
         // after the text to lie over it.
         MakeText(r, "T", "fine print", 22, Place::Center({600, 100}));
         MakePanel(r, "Shade", Place::Fill(), {0, 0, 0, 0.7f});
     }, ""},
};

TEST_P(LayoutRules, FindsTheFaultOnItsScreen) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    GetParam().build(canvas->gameObject());
    // The frame runs after the whole screen is built and before the check, so the check sees the
    // finished layout.
    backend.Step();
    auto found = CheckLayout();
    std::string all;
    for (const auto& f : found) all += "\n  " + f.Describe();
    EXPECT_EQ(Rules(found), GetParam().rules) << all;
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutRules, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A finding quotes the start of a Russian or Chinese text in whole
// characters: the contact sheet is UTF-8 and must stay readable.
TEST_F(LayoutRules, QuotedTextsAreCutBetweenCharacters) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    // Cyrillic letters take two bytes: after one Latin letter, the 40-byte
    // cut falls inside one.
    const std::string word = "\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417\u0418\u0419";  // ten letters, twenty bytes
    // The first word is 41 bytes long. Forty bytes hold the A, nineteen letters and the first half
    // of the twentieth. The box is far too small for the text, which makes sure there is a finding
    // to quote.
    MakeText(canvas->gameObject(), "T", "A" + word + word + " " + word + " " + word + word + " " + word,
             40, Place::Center({300, 60}));
    backend.Step();
    auto found = CheckLayout();
    // Without a finding the loop below would check nothing and the test would pass.
    ASSERT_FALSE(found.empty());
    for (const auto& f : found) {
        const std::string d = f.Describe();
        for (size_t i = 0; i < d.size();) {
            const auto b = static_cast<unsigned char>(d[i]);
            // The lead byte tells the character's length: 0xD0 shifted by five is 6, so two bytes,
            // and 0xE7 shifted by four is 0xE, so three. A continuation byte such as 0x90 matches
            // none and gives 0, which stops the test before the loop could stand still.
            size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
            ASSERT_NE(n, 0u) << "a stray continuation byte at " << i << " in: " << d;
            for (size_t k = 1; k < n; ++k)
                ASSERT_TRUE(i + k < d.size() && (static_cast<unsigned char>(d[i + k]) & 0xC0) == 0x80) << "half a character in: " << d;
            i += n;
        }
    }
}

// The contrast rule on a screen the desktop renderer draws: a dim text on a
// dark panel fails, a light one passes, the words of a control that cannot
// be pressed now and a text under a dialog's shade are not read there.
TEST_F(LayoutRules, ContrastIsMeasuredFromThePixelsDrawn) {
    // Must come before Init. The last argument 0 leaves a driver already set in the environment as
    // it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlOptions so;
    so.width = 540;
    so.height = 960;
    so.hidden = true;
    so.audio = false;
    engine::SdlBackend sdl(so);
    ASSERT_TRUE(sdl.Init());
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::GameObject* r = canvas->gameObject();
    // Made first, so it lies behind everything that follows.
    MakePanel(r, "Ground", Place::Fill(), {0.10f, 0.07f, 0.05f, 1});
    MakeText(r, "Dim", "A dim line", 40, Place::Center({600, 80}, {0, 500}), {0.35f, 0.30f, 0.25f, 1});
    MakeText(r, "Light", "A light line", 40, Place::Center({600, 80}, {0, 380}), {0.95f, 0.92f, 0.85f, 1});
    // A text over a picture: measured against the pixels behind each stroke.
    MakePanel(r, "Pale", Place::Center({700, 100}, {0, 240}), {0.85f, 0.80f, 0.70f, 1});
    // The same colour as the light line above, which passes on the dark ground. Only the panel
    // behind it makes this one fail.
    MakeText(r, "OnPale", "Light on pale", 40, Place::Center({600, 80}, {0, 240}), {0.95f, 0.92f, 0.85f, 1});
    ButtonLook off;
    off.background = {0.2f, 0.15f, 0.1f, 1};
    off.labelColor = {0.4f, 0.35f, 0.3f, 1};
    engine::Button* b = MakeButton(r, "Off", "Not now", nullptr, Place::Center({300, 120}, {0, 60}), off);
    b->interactable = false;
    // Dim enough to be reported by itself. The shade made next covers the lower 800 units, y -960
    // to -160, and this text lies at -340 to -260.
    MakeText(r, "Under", "Behind the dialog", 40, Place::Center({600, 80}, {0, -300}), {0.3f, 0.3f, 0.3f, 1});
    MakePanel(r, "Shade", Place::Bottom(800), {0, 0, 0, 0.8f});
    backend.Step();
    // Holds the renderer by reference, so the renderer has to outlive the check that calls this.
    auto draw = [&sdl] { return kavrin::tools::DrawnPixels(sdl); };
    std::string where;
    for (const auto& f : kavrin::tools::CheckContrast(draw)) where += (where.empty() ? "" : " ") + f.where;
    EXPECT_EQ(where, "Canvas/Dim Canvas/OnPale");
    // The texts are drawn again once measured.
    for (const char* name : {"Dim", "Light", "OnPale", "Under"})
        EXPECT_GT(engine::GameObject::Find(name)->GetComponent<engine::Text>()->color.a, 0.9f) << name;
}

// Two screens whose only difference is a red patch turned a green that a
// deuteranope sees as the same: colour alone tells them apart. With a mark
// beside the patch (as the countdown's "-3:00"), or the same screen twice,
// nothing is found.
TEST(ColourAlone, FindsStatesOnlyColourTellsApart) {
    using kavrin::tools::ColourVision;
    const uint8_t red[3] = {200, 70, 50};
    uint8_t redSeen[3];
    kavrin::tools::SeenAs(ColourVision::Deuteranopia, red, redSeen);
    // A green the deuteranope cannot tell from that red.
    uint8_t green[3] = {0, 0, 0};
    // Larger than any channel difference, which is at most 255, so the first green that qualifies
    // is taken.
    int best = 1000;
    for (int r = 0; r < 256; r += 4)
        for (int g = 0; g < 256; g += 4)
            for (int b = 0; b < 256; b += 8) {
                const uint8_t c[3] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
                uint8_t seen[3];
                kavrin::tools::SeenAs(ColourVision::Deuteranopia, c, seen);
                int d = 0;
                // The distance is that of the worst channel: differences of 2, 7 and 3 count as 7.
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(seen[k] - redSeen[k]));
                // The margin of 40 over red keeps the result a green. Without it the search would
                // settle on a colour close to the red itself.
                if (g > r + 40 && d < best) best = d, green[0] = c[0], green[1] = c[1], green[2] = c[2];
            }
    // Also fails when no candidate qualified, as best is then still 1000.
    ASSERT_LT(best, 8) << "no confusable green";
    auto screen = [](const uint8_t patch[3], bool mark) {
        kavrin::tools::ScreenPixels p;
        p.width = 200;
        p.height = 200;
        p.rgba.assign(200 * 200 * 4, 40);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                // Four bytes a pixel, row by row: x 100, y 70 starts at byte (70 * 200 + 100) * 4
                // = 56400.
                uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 200 + x) * 4];
                if (x >= 40 && x < 160 && y >= 60 && y < 120) std::copy(patch, patch + 3, px);
                // The mark lies below the patch without touching it and is much lighter than the
                // ground, so it shows in any colour vision.
                if (mark && x >= 60 && x < 140 && y >= 140 && y < 170) px[0] = px[1] = px[2] = 240;
            }
        return p;
    };
    using kavrin::tools::Shrink;
    const auto plain = Shrink("plain", screen(red, false)), alert = Shrink("alert", screen(green, false)),
               marked = Shrink("marked", screen(green, true)), again = Shrink("again", screen(red, false));
    // Exactly one entry is expected, with the names in the order given. The green was matched for
    // deuteranopia only, and protanopia must not be reported as well.
    EXPECT_EQ(kavrin::tools::ColourOnlyPairs({plain, alert}), std::vector<std::string>{"plain and alert (deuteranopia)"});
    EXPECT_TRUE(kavrin::tools::ColourOnlyPairs({plain, marked}).empty());
    // Equal pictures are no pair: there is no colour difference between them to be lost.
    EXPECT_TRUE(kavrin::tools::ColourOnlyPairs({plain, again}).empty());
}

}  // namespace
