// The how-to-play page swiper of the menu, driven by a finger: dots, limits,
// slow drags, flicks and the spring that settles the row on a page.
#include <cmath>

#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/PagedScrollView.h"
#include "frontend/SceneQuery.h"

using namespace fronttest;
using kavrin::PagedScrollView;

namespace {

class PagedScrollTest : public FrontTest {
protected:
    PagedScrollView* OpenHowto() {
        StartApp();
        Run(2.1f);
        engine::GameObject* tab = engine::GameObject::Find("Tab_How to play");
        EXPECT_NE(tab, nullptr);
        if (!tab || !input.Click(tab)) return nullptr;
        backend.Step();
        auto* v = kavrin::FindInActiveScene<PagedScrollView>();
        if (v) v->PageTurnedEvent.AddListener([this](PagedScrollView*) { ++turned; });
        return v;
    }
    // One finger from the view's centre, moved `dx` screen pixels in `steps` frames.
    void Swipe(PagedScrollView* v, float dx, int steps) {
        engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->gameObject());
        input.Drag(3, c, c + engine::Vector2{dx, 0}, steps);
    }
    int turned = 0;
};

TEST_F(PagedScrollTest, DotsFollowThePagesAndExtraDotsHide) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->pages.size(), 6u);
    ASSERT_EQ(v->dotRoot->childCount(), 7);
    EXPECT_FALSE(v->dotRoot->GetChild(6)->gameObject()->activeSelf());
    ASSERT_EQ(v->dots().size(), 6u);
    EXPECT_EQ(v->dots()[0]->color, v->dotColorCurrent);
    EXPECT_EQ(v->dots()[1]->color, v->dotColorOther);
    EXPECT_FLOAT_EQ(v->maxX(), v->GetPageX(0));
    EXPECT_FLOAT_EQ(v->minX(), v->GetPageX(5));
    EXPECT_FLOAT_EQ(v->GetPageX(7), v->GetPageX(0));  // outside the pages: page 0
    EXPECT_FLOAT_EQ(v->rowX(), v->GetPageX(0));
}

TEST_F(PagedScrollTest, FlicksTurnPagesSlowShortDragsReturnAndTheRowSettlesOnThePage) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);

    // A quick swipe to the left shows the next page.
    Swipe(v, -300, 4);
    EXPECT_EQ(v->pageIndex, 1);
    EXPECT_EQ(turned, 1);
    EXPECT_FLOAT_EQ(v->wantedX(), v->GetPageX(1));
    Run(2);
    EXPECT_FLOAT_EQ(v->rowX(), v->GetPageX(1));  // exactly on the page once settled
    EXPECT_EQ(v->dots()[1]->color, v->dotColorCurrent);
    EXPECT_EQ(v->dots()[0]->color, v->dotColorOther);

    // Slow and short: back to the same page, and still an event.
    Swipe(v, 40, 60);
    EXPECT_EQ(v->pageIndex, 1);
    EXPECT_EQ(turned, 2);
    Run(2);
    EXPECT_FLOAT_EQ(v->rowX(), v->GetPageX(1));

    // To the last page, then a flick towards nothing keeps it.
    const int last = static_cast<int>(v->pages.size()) - 1;
    for (int i = 0; i < last && v->pageIndex < last; ++i) {
        Swipe(v, -300, 4);
        Run(2);
    }
    ASSERT_EQ(v->pageIndex, last);
    const int before = turned;
    Swipe(v, -300, 4);
    EXPECT_EQ(v->pageIndex, last);
    EXPECT_EQ(turned, before + 1);
    Run(2);
    EXPECT_FLOAT_EQ(v->rowX(), v->GetPageX(last));
}

TEST_F(PagedScrollTest, DraggingPastTheFirstPageOnlyStretchesToTheLimitAndSlowLongDragsTurn) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->gameObject());
    input.TouchDown(2, c);
    for (int i = 1; i <= 30; ++i) {
        input.TouchMove(2, c + engine::Vector2{20.0f * static_cast<float>(i), 0});
        EXPECT_LE(v->wantedX(), v->maxX());
        EXPECT_LE(v->rowX(), v->maxX() + 1);
    }
    EXPECT_TRUE(v->dragging());
    input.TouchUp(2, c + engine::Vector2{600, 0});
    EXPECT_FALSE(v->dragging());
    EXPECT_EQ(v->pageIndex, 0);
    EXPECT_FLOAT_EQ(v->wantedX(), v->GetPageX(0));

    // A slow drag (one pixel a frame, no flick) past half a page turns it.
    Run(2);
    Swipe(v, -700, 700);
    EXPECT_EQ(v->pageIndex, 1);
}

// On a desktop: the mouse drags like a finger, a dot turns to its page, the
// wheel and (through the menu) the arrow keys turn one page each.
TEST_F(PagedScrollTest, MouseDragDotsWheelAndArrowKeysTurnPages) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    const engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->gameObject());
    auto mouseSwipe = [&](float dx) {
        engine::InputFeed::PointerDown(engine::kMousePointer, c, 0);
        backend.Step();
        for (int i = 1; i <= 4; ++i) {
            engine::InputFeed::PointerMove(engine::kMousePointer, c + engine::Vector2{dx * i / 4, 0});
            backend.Step();
        }
        engine::InputFeed::PointerUp(engine::kMousePointer, c + engine::Vector2{dx, 0}, 0);
        backend.Step();
    };
    const int last = static_cast<int>(v->pages.size()) - 1;
    mouseSwipe(-300);
    EXPECT_EQ(v->pageIndex, 1);
    for (int i = 1; i < last; ++i) mouseSwipe(-300);
    EXPECT_EQ(v->pageIndex, last) << "a mouse reaches the last page";
    EXPECT_EQ(turned, last);

    ASSERT_TRUE(input.Click(v->dotRoot->GetChild(0)->gameObject()));
    EXPECT_EQ(v->pageIndex, 0);
    EXPECT_EQ(v->dots()[0]->color, v->dotColorCurrent);
    Run(2);
    EXPECT_FLOAT_EQ(v->rowX(), v->GetPageX(0));

    engine::InputFeed::PointerMove(engine::kMousePointer, c);
    engine::InputFeed::Scroll({0, -1});  // the wheel towards the player: the next page
    backend.Step();
    EXPECT_EQ(v->pageIndex, 1);
    input.PressKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(v->pageIndex, 2);
    for (int i = 2; i < last; ++i) input.PressKey(engine::KeyCode::RightArrow);
    input.PressKey(engine::KeyCode::RightArrow);
    EXPECT_EQ(v->pageIndex, last) << "no page after the last";
    input.PressKey(engine::KeyCode::LeftArrow);
    EXPECT_EQ(v->pageIndex, last - 1);
    input.PressKey(engine::KeyCode::Escape);  // back to the adventures, not out of the app
    EXPECT_FALSE(engine::Application::quitRequested);
    EXPECT_FALSE(v->isActiveAndEnabled());
}

// A mouse drag that stops before it is let go turns the page once it went a
// third of the way; less springs back.
TEST_F(PagedScrollTest, AThirdOfAPageDraggedTurnsItWhateverItsSpeed) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    auto* canvas = v->GetComponentInParent<engine::Canvas>()->rootCanvas();
    const float page = std::fabs(v->GetPageX(1) - v->GetPageX(0)) * canvas->scaleFactor;  // in screen pixels
    const engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->gameObject());
    auto stopThenLetGo = [&](float dx) {
        engine::InputFeed::PointerDown(engine::kMousePointer, c, 0);
        backend.Step();
        for (int i = 1; i <= 20; ++i) {
            engine::InputFeed::PointerMove(engine::kMousePointer, c + engine::Vector2{dx * i / 20, 0});
            backend.Step();
        }
        backend.RunFor(0.5f);  // held still
        engine::InputFeed::PointerUp(engine::kMousePointer, c + engine::Vector2{dx, 0}, 0);
        backend.Step();
        backend.RunFor(1.5f);
    };
    stopThenLetGo(-page * 0.28f);
    EXPECT_EQ(v->pageIndex, 0) << "a little over a quarter springs back";
    stopThenLetGo(-page * 0.36f);
    EXPECT_EQ(v->pageIndex, 1) << "a third turns";
}

// Each dot is a finger-sized target (44 px on a 540x960 phone), larger than its disc.
TEST_F(PagedScrollTest, ADotIsAFingerSizedTarget) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    auto* canvas = v->GetComponentInParent<engine::Canvas>()->rootCanvas();
    engine::GameObject* dot = v->dotRoot->GetChild(3)->gameObject();
    const engine::Rect r = dynamic_cast<engine::RectTransform*>(dot->transform())->worldRect();
    EXPECT_GE(std::min(r.width, r.height) / canvas->scaleFactor, 88.0f) << "88 canvas units: 44 px at 540x960";
    // The mouse over it lights its disc, as over any button.
    const engine::Vector2 c = engine::VirtualInput::ScreenCenter(dot);
    const engine::Color before = v->dots()[3]->EffectiveColor();
    engine::InputFeed::PointerMove(engine::kMousePointer, c + engine::Vector2{0, r.height * 0.4f});
    backend.Step();
    EXPECT_GT(v->dots()[3]->EffectiveColor().r, before.r * 1.2f);
    // Pressed well outside its disc, still inside the target.
    input.ClickAt(c + engine::Vector2{0, r.height * 0.4f});
    EXPECT_EQ(v->pageIndex, 3);
    EXPECT_EQ(v->dots()[3]->color, v->dotColorCurrent);
}

// A resized window scales the canvas anew: the row still follows the pointer
// exactly, in canvas units.
TEST_F(PagedScrollTest, TheDragFollowsThePointerAfterAResize) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    engine::Screen::width *= 2;
    engine::Screen::height *= 2;
    Run(0.2f);
    auto* canvas = v->GetComponentInParent<engine::Canvas>()->rootCanvas();
    const engine::Vector2 c = engine::VirtualInput::ScreenCenter(v->gameObject());
    const float before = v->wantedX();
    input.TouchDown(1, c);
    input.TouchMove(1, c + engine::Vector2{-100, 0});
    EXPECT_NEAR(v->wantedX() - before, -100 / canvas->scaleFactor, 0.5f);
    input.TouchUp(1, c + engine::Vector2{-100, 0});
}

}  // namespace

namespace {

// The idle menu tells the loop that nothing changes before an input; a page
// still sliding into place asks for the next frame until it rests.
TEST_F(PagedScrollTest, TheIdleMenuWaitsForAnInputAndASlidingPageForItsNextFrame) {
    PagedScrollView* v = OpenHowto();
    ASSERT_NE(v, nullptr);
    auto said = [this] {
        engine::Engine::Get().TakeNextChange();
        backend.Step();
        return engine::Engine::Get().TakeNextChange();
    };
    Run(1);
    engine::Engine::NextChange n = said();
    EXPECT_TRUE(n.said && std::isinf(n.seconds)) << n.seconds;
    v->GoToPage(2);
    n = said();
    EXPECT_TRUE(n.said);
    EXPECT_EQ(n.seconds, 0) << "the page slides";
    ASSERT_TRUE(backend.RunUntil([&] { return v->rowX() == v->GetPageX(2); }, 3));
    Run(0.1f);
    n = said();
    EXPECT_TRUE(n.said && std::isinf(n.seconds)) << "at rest: " << n.seconds;
}

}  // namespace
