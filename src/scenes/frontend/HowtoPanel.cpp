/*
 * Builds the menu's carousel of six instruction pages, each a numbered card with a small drawing
 * above a localized text, and the row of dots below them. BuildHowto creates the view on an
 * inactive object. MakePage then adds one page at a time to the view's list and calls that page's
 * picture function to draw into a rectangle made for it. The dots and their colours follow, and
 * only then is the object activated, so the view starts with everything in place.
 */
#include "scenes/frontend/HowtoPanel.h"

#include <functional>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "frontend/PagedScrollView.h"
#include "scenes/Palette.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {
namespace {

// Width of the viewport and also the step between pages, so one page exactly fills the opening:
// page index 2 starts at 2 * 1020 = 2040.
constexpr float kPageWidth = 1020;
// Sizes the page table, the row and the dots together. A seventh table entry without raising this
// does not compile; raising it without an entry leaves an empty picture function, which throws
// when MakePage calls it.
constexpr int kPages = 6;

// ---- the pictures: the game's own cards, keys and countdown, drawn small ----

using Picture = std::function<void(engine::GameObject*)>;

// Uses a monospaced font so every digit takes the same width, as on a display. Overflow lets a
// wide string run past its box instead of wrapping onto a second line.
engine::Text* Digits(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                     const Place& place, engine::Color color) {
    engine::Text* t = MakeText(parent, name, text, size, place, color);
    t->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return t;
}

// `turn` is in degrees and is converted to radians for the rotation about z. The number is a child
// of the card, so it tilts with it.
void Card(engine::GameObject* parent, const std::string& sprite, const std::string& number, engine::Vector2 at, float turn = 0) {
    engine::Image* card = MakeImage(parent, "Card" + number, sprite, Place::Center({150, 210}, at));
    // The drawings take no presses, so a swipe that begins on one is left to the surface behind
    // it.
    card->raycastTarget = false;
    card->transform()->localRotation = engine::Quaternion(glm::vec3(0, 0, glm::radians(turn)));
    MakeText(card->gameObject(), "Number", number, 54, Place::Fill(20), {0.15f, 0.10f, 0.06f, 1});
}

// A key of the game screen: its colour, its picture, no words (the text says them).
void Key(engine::GameObject* parent, const std::string& icon, engine::Vector2 at, engine::Color colour = palette::kButton) {
    engine::Image* key = MakePanel(parent, "Key", Place::Center({170, 160}, at), colour);
    key->raycastTarget = false;
    MakeImage(key->gameObject(), "Icon", icon, Place::Fill(30), palette::kText)->raycastTarget = false;
}

// A small fan: the outer cards sit 10 units lower and tilt 8 degrees in opposite directions.
void CardsPicture(engine::GameObject* p) {
    Card(p, "Cards/card_take", "12", {-220, -10}, 8);
    Card(p, "Cards/card_take", "26", {0, 10});
    Card(p, "Cards/card_take", "41", {220, -10}, -8);
    engine::Text* start = MakeText(p, "Start", "START", 40, Place::Center({180, 56}, {-220, 120}), look::kNight);
    MakePanel(p, "StartBand", Place::Center({180, 56}, {-220, 120}), look::kAmber)->raycastTarget = false;
    // Later siblings are drawn on top. The band was made after the word and would cover it, so the
    // word is moved to the end.
    start->transform()->SetAsLastSibling();
}

void CountdownPicture(engine::GameObject* p) {
    Digits(p, "Countdown", "60:00", 170, Place::Center({560, 200}, {-90, 0}), palette::kText);
    Key(p, "Icons/play", {320, 0}, palette::kButtonStrong);
}

void CodePicture(engine::GameObject* p) {
    Key(p, "Icons/code", {-300, 0}, palette::kButtonStrong);
    engine::Image* display = MakePanel(p, "Display", Place::Center({460, 170}, {120, 0}), palette::kMachineDisplay);
    display->raycastTarget = false;
    // Keeps the leading zero, matching the page's text: 342 is typed 0342.
    Digits(display->gameObject(), "Digits", "0342", 130, Place::Fill(), palette::kText);
}

void HintPicture(engine::GameObject* p) {
    Key(p, "Icons/hint", {-300, 0});
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = -40, 100 and 240, leaving 20 units between the 120-wide tiles. The
        // third has the stronger colour because it stands for the answer, after two hints.
        engine::Image* level = MakePanel(p, "Level" + std::to_string(i + 1), Place::Center({120, 120}, {-40.0f + 140 * i, 0}),
                                         i == 2 ? palette::kButtonStrong : palette::kButton);
        level->raycastTarget = false;
        MakeText(level->gameObject(), "Number", std::to_string(i + 1), 64, Place::Fill(), palette::kText);
    }
}

void MachinePicture(engine::GameObject* p) {
    Key(p, "Icons/machine", {-300, 0});
    Card(p, "Cards/card_take", "21", {0, 0});
    engine::Image* lever = MakeImage(p, "Lever", "Parts/lever_on", Place::Center({120, 200}, {240, 0}));
    lever->preserveAspect = true;
    lever->raycastTarget = false;
}

void PenaltyPicture(engine::GameObject* p) {
    Key(p, "Icons/penalty", {-300, 0});
    Digits(p, "Lost", "-3:00", 130, Place::Center({440, 160}, {30, 30}), palette::kAlert);
    engine::RectTransform* stars = MakeRect(p, "Stars", Place::Center({320, 70}, {30, -95}));
    // Three full stars, then two empty ones. The last starts at 4 * 65 = 260 and ends at 320, the
    // width of the rectangle.
    for (int i = 0; i < 5; ++i)
        MakeImage(stars->gameObject(), "Star", i < 3 ? "Icons/star_full" : "Icons/star_empty",
                  Place::Anchored({0, 0.5f}, {60, 60}, {i * 65.0f, 0}), i < 3 ? palette::kAccent : palette::kDim)
            ->raycastTarget = false;
}

struct Page {
    const char* key;
    const char* fallback;
    Picture picture;
};

// Places the page by its index and appends it to the view's list, so calls must come in reading
// order for the list to match what is seen from left to right.
void MakePage(engine::GameObject* row, int index, const Page& page, PagedScrollView* view) {
    engine::Image* card = MakePanel(row, "Page" + std::to_string(index + 1),
                                    Place{{0, 0}, {0, 1}, {0, 0.5f}, {kPageWidth * static_cast<float>(index), 0}, {kPageWidth, 0}},
                                    {0, 0, 0, 0});
    engine::GameObject* c = card->gameObject();
    engine::Image* tile = MakePanel(c, "Card", Place::Fill(24), look::kEmber);
    tile->raycastTarget = false;
    engine::GameObject* t = tile->gameObject();
    MakePanel(t, "Edge", Place::Top(8), look::kAmber)->raycastTarget = false;
    engine::Image* disc = MakePanel(t, "Step", Place::Anchored({0.5f, 1}, {110, 110}, {0, -50}), look::kAmber);
    disc->raycastTarget = false;
    MakeText(disc->gameObject(), "Number", std::to_string(index + 1), 64, Place::Fill(), look::kNight);
    // The picture functions place their parts from the centre of this 900 by 300 area. The
    // tightest fit is the START band: centred at 120 and 56 high, it reaches 148 of the 150
    // available.
    engine::RectTransform* picture = MakeRect(t, "Picture", Place::Anchored({0.5f, 1}, {900, 300}, {0, -190}));
    page.picture(picture->gameObject());
    engine::Text* text = look::MakeLocalizedText(t, "Text", page.key, page.fallback, 54,
                                                 Place::Anchored({0.5f, 1}, {880, 400}, {0, -520}), look::kCream,
                                                 engine::TextAnchor::UpperCenter);
    // A longer translation shrinks from 54 down to 32 to stay within its box.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 32;
    text->resizeTextMaxSize = 54;
    view->pages.push_back(card->rectTransform());
}

}  // namespace

// Returns the view, which sits on the "Pages" object. The dots are its siblings, so whoever shows
// or hides the whole tab must toggle the view's parent, as the menu does.
PagedScrollView* BuildHowto(engine::GameObject* parent, const Place& place) {
    engine::RectTransform* area = MakeRect(parent, "HowToPlay", place);
    engine::GameObject* root = area->gameObject();
    // The tab above already says "how to play": the pages get the room.
    // The swiping surface catches presses anywhere on the pages.
    engine::Image* viewport = MakePanel(root, "Pages", Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 130}, {kPageWidth, -140}},
                                        {0, 0, 0, 0});
    // Clips the row, which is six pages wide, to the one page in the opening.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The swiper takes its pages and dots when it is enabled: fill it first.
    viewport->gameObject()->SetActive(false);
    auto* view = viewport->gameObject()->AddComponent<PagedScrollView>();
    engine::RectTransform* row = MakeRect(viewport->gameObject(), "Row",
                                          Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kPageWidth * kPages, 0}});

    // A first game, in the order it is played: the cards, the countdown,
    // codes, hints, machines, what costs time.
    static const Page pages[kPages] = {
        {"ui_howto_1", "Lay the START cards face up, the others in a pile. \"Take card 26\": find 26 on the backs.", CardsPicture},
        {"ui_howto_2", "Press \u25B6 and the countdown starts. Escape before it reaches zero.", CountdownPicture},
        {"ui_howto_3", "Found four digits? Press Code and type them: 342 is typed 0342.", CodePicture},
        {"ui_howto_4", "Stuck on a card? Press Hint and type its number: two hints, then the answer.", HintPicture},
        {"ui_howto_5", "A machine card? Press Machine, type its number and solve it on the screen.", MachinePicture},
        {"ui_howto_6", "A wrong code or a wrong answer costs minutes. Fewer hints and penalties: more stars.", PenaltyPicture},
    };
    for (int i = 0; i < kPages; ++i) MakePage(row->gameObject(), i, pages[i], view);

    // The dots: a finger-sized target each (88 units: 44 px on a phone),
    // a small disc drawn in it. One more than pages: the view hides what it
    // does not need.
    constexpr float kTarget = 88, kDisc = 30;
    // Wide enough for one dot per page: six targets and five gaps take 6 * 88 + 5 * 8 = 568 of the
    // 576 units.
    engine::RectTransform* dots = MakeRect(root, "Dots", Place::Anchored({0.5f, 0}, {kPages * (kTarget + 8), kTarget}, {0, 24}));
    auto* line = dots->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    line->spacing = 8;
    line->childAlignment = engine::TextAnchor::MiddleCenter;
    for (int i = 0; i <= kPages; ++i) {
        engine::Image* target = MakePanel(dots->gameObject(), "Dot" + std::to_string(i), Place::Center({kTarget, kTarget}),
                                          {0, 0, 0, 0});
        MakePanel(target->gameObject(), "Disc", Place::Center({kDisc, kDisc}), look::kMuted)->raycastTarget = false;
    }
    // The object is still inactive here; the dots and both colours must be set before the
    // activation below.
    view->dotRoot = dots;
    view->dotColorCurrent = look::kAmber;
    view->dotColorOther = look::kEmberLight;
    viewport->gameObject()->SetActive(true);
    return view;
}

}  // namespace kavrin::scenes
