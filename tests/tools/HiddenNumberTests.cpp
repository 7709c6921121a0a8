// Hidden numbers measured on card pictures: drawn pictures of known height,
// contrast and tilt, the tutorial's own cards as the picture script draws
// them, and the deck command refusing a deck whose hidden number breaks the rule.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Deck.h"
#include "DeckCommand.h"
#include "HiddenNumbers.h"
#include "engine/core/Engine.h"

namespace kavrin::tools {
namespace {

namespace fs = std::filesystem;

std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The grey that stands `ratio` : 1 darker than the grey `ground` (0..1).
double DarkerGrey(double ground, double ratio) {
    const double want = (Linear(ground) + 0.05) / ratio - 0.05;
    double lo = 0, hi = ground;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (Linear(mid) < want ? lo : hi) = mid;
    }
    return lo;
}

struct Drawn {
    double heightPx = 41;   // the strokes' height (12 px to the mm, as a card picture)
    double ratio = 3.5;     // the strokes against the ground
    double tilt = 12;       // degrees, counter-clockwise
    bool strokes = true;    // false: nothing drawn where the number should be
    bool splitGround = false;  // the ground turns dark across the number
};

// A 660 x 420 card picture with a two-stroke "11" at (0.5, 0.5).
fs::path Draw(const fs::path& file, const Drawn& d) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 660, 420);
    cairo_t* cr = cairo_create(s);
    const double ground = 0.75;
    cairo_set_source_rgb(cr, ground, ground, ground * 0.8);
    cairo_paint(cr);
    if (d.splitGround) {
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_rectangle(cr, 330, 0, 330, 420);
        cairo_fill(cr);
    }
    if (d.strokes) {
        const double ink = DarkerGrey(ground, d.ratio);
        cairo_translate(cr, 330, 210);
        cairo_rotate(cr, -d.tilt * 3.14159265358979 / 180);
        cairo_set_source_rgb(cr, ink, ink, ink * 0.8);
        for (double x : {-18.0, 10.0}) cairo_rectangle(cr, x, -d.heightPx / 2, 8, d.heightPx);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.string().c_str());
    cairo_surface_destroy(s);
    return file;
}

class HiddenNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        _dir = fs::temp_directory_path() / ("kavrin-hidden-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
        engine::Engine::Get().Reset();
    }
    fs::path _dir;
};

DeckReveal At(double tilt) {
    DeckReveal r;
    r.kind = DeckReveal::Kind::Card;
    r.number = 11;
    r.hidden = true;
    r.tilt = tilt;
    return r;
}

TEST_F(HiddenNumberTest, HeightAndContrastAreMeasuredWhereTheNumberIsDrawn) {
    DeckCard card;
    card.number = 7;
    struct Case {
        const char* name;
        Drawn drawn;
        const char* problem;  // a part of the sentence; empty: it meets the rule
    } cases[] = {
        {"tall and clear", {}, ""},
        {"turned the other way", {.tilt = -20}, ""},
        {"upright", {.tilt = 0}, ""},
        {"2 mm tall", {.heightPx = 24}, "measures 2."},
        {"too faint", {.ratio = 1.5}, "stands 1.5 : 1"},
        {"just too faint", {.ratio = 2.7}, "stands 2.7 : 1"},
        {"not drawn", {.strokes = false}, "does not show"},
        {"across a dark edge", {.splitGround = true}, "too mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = Draw(_dir / "card.png", c.drawn);
        const DeckReveal r = At(c.drawn.tilt);
        const std::string problem = HiddenNumberProblem(card, r, png);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
            const HiddenNumberMeasure m = MeasureHiddenNumber(png, r, "11");
            EXPECT_NEAR(m.heightMm, c.drawn.heightPx / 12, 0.25);
            EXPECT_NEAR(m.contrast, c.drawn.ratio, 0.25);
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_EQ(problem.rfind("card 7: the hidden number 11 ", 0), 0u) << problem;
        }
    }
}

// A picture that is no PNG, or claims a size nobody decodes, is told, not read.
TEST_F(HiddenNumberTest, AnUnreadablePictureIsToldAndNotDecoded) {
    DeckCard card;
    card.number = 7;
    const fs::path broken = _dir / "broken.png", huge = _dir / "huge.png";
    std::ofstream(broken, std::ios::binary) << "not a picture at all";
    {
        // A PNG signature and header claiming 20000 x 20000 pixels, and nothing else.
        std::ofstream out(huge, std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20, 8, 6, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    for (const fs::path& p : {broken, huge}) {
        SCOPED_TRACE(p.filename().string());
        const std::string problem = HiddenNumberProblem(card, At(12), p);
        EXPECT_NE(problem.find("cannot be read as a PNG"), std::string::npos) << problem;
    }
    EXPECT_EQ(HiddenNumberProblem(card, At(12), _dir / "missing.png"), "");  // told as a missing picture
}

// The picture script draws the tutorial's hidden numbers to the rule.
TEST_F(HiddenNumberTest, TheTutorialsHiddenNumbersMeetTheRule) {
    Report report;
    auto deck = LoadDeck(DeckFile(fs::path(Repo()) / "assets/content/GameData/Tuto"), "Tuto", report);
    ASSERT_TRUE(deck);
    int hidden = 0;
    for (const DeckCard& c : deck->cards)
        for (const DeckReveal& r : c.reveals) {
            if (!r.hidden) continue;
            ++hidden;
            const HiddenNumberMeasure m = MeasureHiddenNumber(deck->folder / c.picture, r, std::to_string(r.number));
            EXPECT_TRUE(m.found && !m.busy) << "card " << c.number;
            EXPECT_GE(m.heightMm, kHiddenMinMm) << "card " << c.number;
            EXPECT_GE(m.contrast, kHiddenMinContrast) << "card " << c.number;
            EXPECT_LT(m.contrast, 5.0) << "card " << c.number << ": hard to notice, not shouting";
        }
    EXPECT_EQ(hidden, 2);
}

TEST_F(HiddenNumberTest, TheDeckCommandRefusesAFaintHiddenNumberNamingItsCard) {
    const fs::path folder = _dir / "content" / "GameData" / "Faint";
    fs::create_directories(folder / "Deck");
    fs::create_directories(folder / "Locale" / "English");
    std::ofstream(folder / "Faint.json") << R"({"ID": "Faint", "codes": [{"number": 4812, "type": "End"}]})";
    std::ofstream(folder / "Deck" / "deck.json")
        << R"({"cards": [{"number": 7, "band": "", "start": true, "picture": "card.png",)"
        << R"( "reveals": [{"code": 4812, "plain": true}, {"card": 11, "hidden": true, "at": [0.5, 0.5]}]},)"
        << R"( {"number": 11, "band": "", "reveals": []}]})";
    std::ofstream(folder / "Locale" / "English" / "locale.json")
        << R"({"language": "English", "localizations": {"card_7_title": "A", "card_7_text": "B",)"
        << R"( "card_11_title": "C", "card_11_text": "D"}})";
    Draw(folder / "Deck" / "card.png", {.ratio = 1.6});
    const fs::path out = _dir / "faint.pdf";
    testing::internal::CaptureStderr();
    const int status = DeckCommand({{"--out", out.string()}, {"--content", (_dir / "content").string()},
                                    {"--resources", Repo() + "/assets/resources"}},
                                   {"Faint"}, "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(said.find("card 7: the hidden number 11 stands 1.6 : 1"), std::string::npos) << said;
    // Drawn to the rule, the same deck prints.
    Draw(folder / "Deck" / "card.png", {});
    EXPECT_EQ(DeckCommand({{"--out", out.string()}, {"--content", (_dir / "content").string()},
                           {"--resources", Repo() + "/assets/resources"}},
                          {"Faint"}, ""),
              0);
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace kavrin::tools
