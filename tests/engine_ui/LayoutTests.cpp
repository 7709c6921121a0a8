// Rectangles from anchors, pivot and size; the canvas scaler; layout groups.
#include "UIFixture.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Look.h"

using namespace engine;
using namespace kavrin::scenes;

namespace uitest {

TEST(CanvasScalerMaths, MatchBlendsWidthAndHeightInLogSpace) {
    CanvasScaler s;
    s.referenceResolution = {1000, 2000};
    struct Case { float w, h, match, expected; } cases[] = {
        {1000, 2000, 0.5f, 1.0f},   // reference screen
        {2000, 2000, 0.0f, 2.0f},   // width only
        {2000, 2000, 1.0f, 1.0f},   // height only
        {2000, 1000, 0.5f, 1.0f},   // twice as wide, half as high: log blend keeps 1
        {500, 1000, 0.5f, 0.5f},
    };
    for (auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h, 96), c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.match;
    }
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(123, 456, 96), 1.5f);
}

TEST_F(UITest, WorldCornersFollowAnchorsPivotAndSize) {
    // The reference size equals the screen, so canvas units are pixels.
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    GameObject* root = canvas->gameObject();
    struct Case { const char* name; Place place; Rect expected; } cases[] = {
        {"fill", Place::Fill(), {0, 0, 1080, 1920}},
        {"margin", Place::Fill(40), {40, 40, 1000, 1840}},
        {"centre", Place::Center({200, 100}, {10, -20}), {440 + 10, 910 - 20, 200, 100}},
        {"top strip", Place::Top(300), {0, 1620, 1080, 300}},
        {"bottom right corner", Place::Anchored({1, 0}, {100, 50}), {980, 0, 100, 50}},
        {"left strip with offset", Place::Left(200, 0, 30), {30, 0, 200, 1920}},
    };
    for (auto& c : cases) {
        RectTransform* rt = MakeRect(root, c.name, c.place);
        Rect r = rt->worldRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 0.01) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 0.01) << c.name;
    }
}

TEST_F(UITest, NestedRectanglesAndCanvasScaleCompose) {
    // Reference 540 x 960 on a 1080 x 1920 screen: every unit is 2 pixels.
    Canvas* canvas = MakeCanvas("Canvas", {540, 960});
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
    RectTransform* panel = MakeRect(canvas->gameObject(), "Panel", Place::Fill(20));  // 500 x 920 units
    RectTransform* child = MakeRect(panel->gameObject(), "Child", Place::Anchored({1, 1}, {100, 40}, {-10, -10}));
    Vector3 c[4];
    child->GetWorldCorners(c);
    // Panel top-right in pixels: (1040, 1880); child 10 units in, 100 x 40 units.
    EXPECT_NEAR(c[2].x, 1040 - 20, 0.01);
    EXPECT_NEAR(c[2].y, 1880 - 20, 0.01);
    EXPECT_NEAR(c[0].x, 1040 - 20 - 200, 0.01);
    EXPECT_NEAR(c[0].y, 1880 - 20 - 80, 0.01);
    // Offsets read back what the anchors imply.
    EXPECT_NEAR(panel->offsetMin().x, 20, 1e-4);
    EXPECT_NEAR(panel->offsetMax().y, -20, 1e-4);
}

TEST_F(UITest, LocalPositionMovedByGameCodeCarriesOverToAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    RectTransform* rt = MakeRect(canvas->gameObject(), "Moving", Place::Center({100, 100}));
    Canvas::ForceUpdateCanvases();
    Vector3 before = rt->localPosition;
    rt->localPosition += Vector3(50, -30, 0);  // what a position tween does
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-4);
    EXPECT_NEAR(rt->anchoredPosition.y, -30, 1e-4);
    EXPECT_NEAR(rt->localPosition.x, before.x + 50, 1e-4);
    // And anchoredPosition set directly wins over the stale localPosition.
    rt->anchoredPosition = {0, 0};
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->localPosition.x, before.x, 1e-4);
    EXPECT_NEAR(rt->worldCenter().x, 540, 1e-3);
}

TEST_F(UITest, GridPlacesActiveChildrenRowByRow) {
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    GridLayoutGroup* grid = MakeGrid(canvas->gameObject(), "Grid", {100, 50}, {10, 20}, 3, Place::Anchored({0, 1}, {320, 500}));
    grid->childAlignment = TextAnchor::UpperLeft;
    grid->padding.left = 5;
    grid->padding.top = 7;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(MakeRect(grid->gameObject(), "Cell" + std::to_string(i)));
    cells[1]->gameObject()->SetActive(false);  // inactive children take no cell
    Canvas::ForceUpdateCanvases();
    // Grid's top-left is the screen's top-left (0, 1920).
    auto topLeft = [](RectTransform* rt) {
        Rect r = rt->worldRect();
        return Vector2(r.x, 1920 - r.yMax());
    };
    Vector2 expected[] = {{5, 7}, {0, 0}, {115, 7}, {225, 7}, {5, 77}, {115, 77}};
    for (int i : {0, 2, 3, 4, 5}) {
        EXPECT_NEAR(topLeft(cells[i]).x, expected[i].x, 0.01) << i;
        EXPECT_NEAR(topLeft(cells[i]).y, expected[i].y, 0.01) << i;
        EXPECT_NEAR(cells[i]->worldRect().width, 100, 0.01);
    }
    int cols, rows;
    grid->GridShape(5, cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
}

TEST_F(UITest, ScrollListGrowsWithItemsAndClampsDrags) {
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    ScrollRect* list = MakeScrollList(canvas->gameObject(), "List", 10, Place::Center({400, 500}));
    for (int i = 0; i < 10; ++i) MakePanel(list->content->gameObject(), "Item" + std::to_string(i), Place::Center({0, 90}), {1, 1, 1, 1});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(list->content->rect().height, 10 * 90 + 9 * 10, 0.01);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-4);  // starts at the top
    // Drag up by 300 pixels: the list shows later items.
    Vector2 c = VirtualInput::ScreenCenter(list->gameObject());
    input.Drag(0, c, c + Vector2(0, 300));
    EXPECT_NEAR(list->content->anchoredPosition.y, 300, 0.5);
    // A huge drag stops at the bottom edge.
    input.Drag(0, c, c + Vector2(0, 5000));
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0, 1e-3);
    list->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(list->content->anchoredPosition.y, 0, 0.5);
}

TEST_F(UITest, TextPreferredHeightGrowsWithWrappedLines) {
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    Text* t = MakeText(canvas->gameObject(), "T", "one", 20, Place::Center({200, 100}));
    float one = t->preferredHeight();
    t->text = "a long sentence that cannot fit on a single line of two hundred units";
    EXPECT_GT(t->preferredHeight(), one * 2.5f);
    t->text = "two\nlines";
    EXPECT_NEAR(t->preferredHeight(), one * 2, 0.01);
}

// Without a renderer, sizes are estimated: Chinese characters a full em wide
// and breakable anywhere, and a word wider than the line cut into pieces,
// as the renderer draws them.
TEST(TextEstimate, ChineseIsAnEmWideAndOverLongWordsAreCut) {
    Font::SetMeasurer(nullptr);
    Font f;
    const float line = 1.17f * 40;
    struct Case { std::string text; float wrap; float width; int lines; };
    const Case cases[] = {
        {"Hello", 0, 5 * 22, 1},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", 0, 80, 1},                                             // 你好
        {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd", 130, 130, 2},  // six, no space
        {"Abcdefghij", 100, 100, 3},                                                              // 220 px in lines of 100
        {"one two", 0, 7 * 22, 1},
    };
    for (const Case& c : cases) {
        Vector2 size = f.Measure(c.text, 40, c.wrap);
        EXPECT_NEAR(size.x, c.width, 0.5f) << c.text;
        EXPECT_NEAR(size.y, line * static_cast<float>(c.lines), 0.5f) << c.text;
    }
}

// Glyphs at a small pixel size are relatively wider than at the canvas size
// (hinting rounds every advance up to a whole pixel): the size best fit
// picks must fit when measured at the size drawn on the screen.
TEST_F(UITest, BestFitChoosesASizeThatFitsAtTheDrawnPixelSize) {
    Font::SetMeasurer([](const Font&, const std::string& text, int size, float, float) {
        float advance = std::ceil(0.55f * static_cast<float>(size)) + 1;
        return Vector2(advance * static_cast<float>(text.size()), 1.2f * static_cast<float>(size));
    });
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920}, 0);
    Text* t = MakeText(canvas->gameObject(), "T", "Smugglers", 60, Place::Center({300, 100}));
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 60;
    backend.Step();
    const float scale = canvas->scaleFactor;
    ASSERT_FLOAT_EQ(scale, 0.5f);
    int drawn = static_cast<int>(std::lround(t->EffectiveFontSize() * scale));
    Vector2 need = t->fontOrDefault().Measure(t->text, drawn, 0, 1);
    EXPECT_LE(need.x, 300 * scale + 0.5f) << "drawn at " << drawn << " px";
    // ...and it is the largest such size, not merely a small one.
    Vector2 bigger = t->fontOrDefault().Measure(t->text, drawn + 1, 0, 1);
    EXPECT_GT(bigger.x, 300 * scale + 0.5f);
    Font::SetMeasurer(nullptr);
}

// The larger text look: a text grows up to the scale times its size where its
// box has room (with a little air), stays its own size where it has none,
// never shrinks below it, and a box sized to its text grows with it.
TEST_F(UITest, TheTextScaleGrowsTextsAsFarAsTheirBoxesAllow) {
    Font::SetMeasurer([](const Font&, const std::string& text, int size, float, float) {
        return Vector2(0.5f * static_cast<float>(size) * static_cast<float>(text.size()), 1.2f * static_cast<float>(size));
    });
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    Text* roomy = MakeText(canvas->gameObject(), "Roomy", "Hint", 40, Place::Center({800, 300}));
    Text* tight = MakeText(canvas->gameObject(), "Tight", "Penalty", 40, Place::Center({142, 50}));
    Text* fitted = MakeText(canvas->gameObject(), "Fitted", "Wrong codes", 40, Place::Center({800, 300}));
    fitted->resizeTextForBestFit = true;
    fitted->resizeTextMinSize = 20;
    fitted->resizeTextMaxSize = 40;
    backend.Step();
    const float oneLine = roomy->preferredHeight();
    struct Case { float scale; int roomy, tight, fitted; };
    for (Case c : {Case{1, 40, 40, 40}, Case{1.3f, 52, 40, 52}, Case{1.6f, 64, 40, 64}}) {
        engine::look::Set(c.scale, false);
        EXPECT_EQ(roomy->EffectiveFontSize(), c.roomy) << c.scale;
        EXPECT_EQ(tight->EffectiveFontSize(), c.tight) << c.scale;
        EXPECT_EQ(fitted->EffectiveFontSize(), c.fitted) << c.scale;
        EXPECT_NEAR(roomy->preferredHeight(), oneLine * c.scale, 1) << c.scale;
    }
    engine::look::Set(1, false);
    Font::SetMeasurer(nullptr);
}

// The contrast look: light words nearly white, dark ones nearly black, dark
// surfaces darker, light ones lighter, pictures as drawn; and so every text
// of the warm dark look clears 4.5:1 against the surfaces it sits on.
TEST(ContrastLook, WordsAndSurfacesMoveApart) {
    using engine::look::ContrastRatio;
    const Color cream{0.98f, 0.93f, 0.84f, 1}, dim{0.72f, 0.62f, 0.50f, 1}, amber{0.96f, 0.70f, 0.32f, 1},
        alert{1.0f, 0.33f, 0.22f, 1}, card{0.17f, 0.12f, 0.085f, 1}, button{0.36f, 0.23f, 0.13f, 1},
        strong{0.62f, 0.36f, 0.14f, 1};
    for (Color word : {cream, dim, amber, alert})
        for (Color ground : {card, button, strong})
            EXPECT_GE(ContrastRatio(engine::look::Foreground(word), engine::look::Surface(ground)), 4.5f)
                << word.r << "," << word.g << " on " << ground.r << "," << ground.g;
    EXPECT_LT(engine::look::Luminance(engine::look::Foreground({0.2f, 0.15f, 0.1f, 1})), 0.01f) << "dark words go darker";
    EXPECT_GT(engine::look::Luminance(engine::look::Surface({0.95f, 0.64f, 0.26f, 1})), 0.45f) << "light surfaces go lighter";
    EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21, 0.01);
}

// A colour that tells something (a wire matched against its card) stays as
// drawn in the contrast look, and the sign on it takes whichever of black
// and white stands out more from it.
TEST_F(UITest, TheContrastLookKeepsAColourThatTellsSomething) {
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920});
    const Color green{64 / 255.0f, 150 / 255.0f, 74 / 255.0f, 1}, navy{0.1f, 0.15f, 0.45f, 1};
    Image* wire = MakePanel(canvas->gameObject(), "Wire", Place::Center({88, 88}), green);
    Image* plain = MakePanel(canvas->gameObject(), "Plain", Place::Center({88, 88}, {200, 0}), green);
    wire->keepsColour = true;
    struct Case { Color under, ink; bool dark; };
    for (Case c : {Case{green, {0.98f, 0.97f, 0.94f, 1}, true}, Case{navy, {0.08f, 0.06f, 0.05f, 1}, false}}) {
        Text* mark = MakeText(wire->gameObject(), "Mark", "\u25b2", 50, Place::Fill(), c.ink);
        mark->backdrop = c.under;
        engine::look::Set(1, true);
        const Color drawn = mark->EffectiveColor();
        EXPECT_EQ(engine::look::Luminance(drawn) < 0.01f, c.dark) << "the ink that stands out";
        EXPECT_GE(engine::look::ContrastRatio(drawn, c.under), 4.5f);
        engine::look::Set(1, false);
        EXPECT_EQ(mark->EffectiveColor(), c.ink) << "the usual look draws it as made";
        engine::Object::Destroy(mark->gameObject());
    }
    engine::look::Set(1, true);
    EXPECT_EQ(wire->EffectiveColor(), green);
    EXPECT_NE(plain->EffectiveColor(), green) << "a plain surface changes";
    engine::look::Set(1, false);
}

}  // namespace uitest
