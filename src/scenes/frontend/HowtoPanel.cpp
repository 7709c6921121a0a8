/*
 * Builds a clipped window one page wide with a row three pages wide inside it, and hands each
 * page's rect to the PagedScrollView in reading order. The window stays inactive while pages, dots
 * and colours are filled in, and is switched on as the last step. The returned view sits on the
 * window, while the dots are the window's siblings, so showing or hiding the whole carousel has to
 * go through the view's parent.
 */
#include "scenes/frontend/HowtoPanel.h"

#include <string>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "frontend/PagedScrollView.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {
namespace {

// Window, page and page offset share this width, so the second page starts exactly where the first
// one ends and stays out of sight until swiped in.
constexpr float kPageWidth = 1020;

struct Page {
    const char* key;
    const char* fallback;
    const char* icon;
};

// Adds one page to the row and to the view. The index counts from zero: index 2 is placed 2040
// units along the row, is named "Page3" and shows the number 3.
void MakePage(engine::GameObject* row, int index, const Page& page, PagedScrollView* view) {
    engine::Image* card = MakePanel(row, "Page" + std::to_string(index + 1),
                                    Place{{0, 0}, {0, 1}, {0, 0.5f}, {kPageWidth * static_cast<float>(index), 0}, {kPageWidth, 0}},
                                    {0, 0, 0, 0});
    engine::GameObject* c = card->gameObject();
    engine::Image* tile = MakePanel(c, "Card", Place::Fill(24), look::kEmber);
    tile->raycastTarget = false;
    engine::GameObject* t = tile->gameObject();
    MakePanel(t, "Edge", Place::Top(8), look::kAmber)->raycastTarget = false;
    engine::Image* disc = MakePanel(t, "Step", Place::Anchored({0.5f, 1}, {120, 120}, {0, -70}), look::kAmber);
    disc->raycastTarget = false;
    MakeText(disc->gameObject(), "Number", std::to_string(index + 1), 70, Place::Fill(), look::kNight);
    // Without the icon its room stays empty, since the text below has a fixed place of its own.
    if (look::HasSprite(page.icon))
        MakeImage(t, "Icon", page.icon, Place::Anchored({0.5f, 1}, {260, 260}, {0, -230}), look::kAmber)->raycastTarget = false;
    engine::Text* text = look::MakeLocalizedText(t, "Text", page.key, page.fallback, 54,
                                                 Place::Anchored({0.5f, 1}, {860, 380}, {0, -540}), look::kCream,
                                                 engine::TextAnchor::UpperCenter);
    // Longer translations shrink down to size 32 to stay within the 860 by 380 box.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 32;
    text->resizeTextMaxSize = 54;
    // The order of these calls is the order of the pages, so they must be made with a rising
    // index.
    view->pages.push_back(card->rectTransform());
}

}  // namespace

PagedScrollView* BuildHowto(engine::GameObject* parent, const Place& place) {
    engine::RectTransform* area = MakeRect(parent, "HowToPlay", place);
    engine::GameObject* root = area->gameObject();
    // The tab above already says "how to play": the pages get the room.
    // The swiping surface catches presses anywhere on the pages.
    engine::Image* viewport = MakePanel(root, "Pages", Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 110}, {kPageWidth, -120}},
                                        {0, 0, 0, 0});
    // Clips the row to the window; without it the neighbouring pages would show beside the current
    // one.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The swiper takes its pages and dots when it is enabled: fill it first.
    viewport->gameObject()->SetActive(false);
    auto* view = viewport->gameObject()->AddComponent<PagedScrollView>();
    // The factor 3 here, the table and the loop below belong together: another page needs all
    // three changed.
    engine::RectTransform* row = MakeRect(viewport->gameObject(), "Row", Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kPageWidth * 3, 0}});

    static const Page kPages[] = {
        {"ui_howto_1", "Lay out the cards, start the countdown and explore together.", "Icons/timer_on"},
        {"ui_howto_2", "Found four digits? Type them as a code. Stuck on a card? Ask for a hint.", "Icons/code"},
        {"ui_howto_3", "A machine card? Type its number and solve it on the screen.", "Icons/machine"},
    };
    for (int i = 0; i < 3; ++i) MakePage(row->gameObject(), i, kPages[i], view);

    // One dot more than pages: the view hides what it does not need.
    engine::RectTransform* dots = MakeRect(root, "Dots", Place::Anchored({0.5f, 0}, {4 * 56, 50}, {0, 40}));
    // Four dots of 30 with three gaps of 26 take 198 of the row's 224 units.
    auto* line = dots->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    line->spacing = 26;
    line->childAlignment = engine::TextAnchor::MiddleCenter;
    for (int i = 0; i < 4; ++i)
        MakePanel(dots->gameObject(), "Dot" + std::to_string(i), Place::Center({30, 30}), look::kMuted)->raycastTarget = false;
    view->dotRoot = dots;
    view->dotColorCurrent = look::kAmber;
    view->dotColorOther = look::kEmberLight;
    viewport->gameObject()->SetActive(true);
    return view;
}

}  // namespace kavrin::scenes
