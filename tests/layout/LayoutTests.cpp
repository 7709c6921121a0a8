#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "LayoutCheck.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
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

std::string Rules(const std::vector<LayoutFinding>& found) {
    std::string s;
    for (const auto& f : found) s += (s.empty() ? "" : " ") + f.rule;
    return s;
}

// ---- the rules, each on a screen that shows its fault -------------------

struct RuleCase {
    const char* name;
    std::function<void(engine::GameObject*)> build;  // on a 1080x1920 canvas, screen 540x960
    const char* rules;                                // the findings expected, in order
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class LayoutRules : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        kavrin::tools::UseRealTextMeasure();
        engine::Resources::SetRoot((Source() / "assets/resources").string());
        engine::Engine::Get().Reset();
        Nolvarine::LocaleFont::Apply("Chinese");  // the Chinese cases are drawn in the Chinese face
    }
    void TearDown() override {
        Nolvarine::LocaleFont::Apply("English");
        engine::Engine::Get().Reset();
    }
    engine::HeadlessBackend backend{540, 960};
};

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
         Button(r, "A", "", Place::Center({300, 200}, {0, 0}));
         Button(r, "B", "", Place::Center({300, 200}, {200, 0}));
     }, "control-overlap"},
    {"CoveredControlIsNoOverlap", [](engine::GameObject* r) {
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
         auto* t = MakeText(r, "T", "Automatische versteckte Objekte", 40, Place::Center({240, 60}));
         t->resizeTextForBestFit = true;
         t->resizeTextMinSize = 10;
         t->resizeTextMaxSize = 40;
     }, "text-small"},
    {"LabelTouchesEdge", [](engine::GameObject* r) {
         MakeText(Button(r, "A", "", Place::Center({324, 96}))->gameObject(), "Label", "So wird gespielt", 40, Place::Fill());
     }, "label-edge"},
    {"TextRunsIntoControl", [](engine::GameObject* r) {
         auto* t = MakeText(r, "T", "Automatic hidden-object reminders", 40, Place::Center({900, 100}));
         t->alignment = engine::TextAnchor::MiddleLeft;
         Button(r, "Switch", "", Place::Center({180, 90}, {160, 0}));
     }, "text-on-control"},
    {"ControlsTouching", [](engine::GameObject* r) {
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
         auto* t = MakeText(r, "T", "2-я подсказка", 44, Place::Center({200, 120}));
         t->resizeTextForBestFit = true;
         t->resizeTextMinSize = 28;
         t->resizeTextMaxSize = 44;
     }, ""},
    {"ChineseAnswerAloneOnItsLine", [](engine::GameObject* r) { MakeText(r, "T", "答案 A", 40, Place::Center({100, 200})); },
     "text-lone-char"},
    {"ChineseLastCharacterGoesDownWithCompany", [](engine::GameObject* r) {
         MakeText(r, "T", "第二条提示密码", 40, Place::Center({260, 200}));
     }, ""},
    {"TextUnderShadeIsSkipped", [](engine::GameObject* r) {
         MakeText(r, "T", "fine print", 22, Place::Center({600, 100}));
         MakePanel(r, "Shade", Place::Fill(), {0, 0, 0, 0.7f});
     }, ""},
};

TEST_P(LayoutRules, FindsTheFaultOnItsScreen) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    GetParam().build(canvas->gameObject());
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
    MakeText(canvas->gameObject(), "T", "A" + word + word + " " + word + " " + word + word + " " + word,
             40, Place::Center({300, 60}));
    backend.Step();
    auto found = CheckLayout();
    ASSERT_FALSE(found.empty());
    for (const auto& f : found) {
        const std::string d = f.Describe();
        for (size_t i = 0; i < d.size();) {
            const auto b = static_cast<unsigned char>(d[i]);
            size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
            ASSERT_NE(n, 0u) << "a stray continuation byte at " << i << " in: " << d;
            for (size_t k = 1; k < n; ++k)
                ASSERT_TRUE(i + k < d.size() && (static_cast<unsigned char>(d[i + k]) & 0xC0) == 0x80) << "half a character in: " << d;
            i += n;
        }
    }
}

}  // namespace
