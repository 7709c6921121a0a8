/*
 * Splits paging into choosing a target and moving towards it. Presses, the wheel and dot clicks
 * write the target `_wantedX` and the current `pageIndex`, while FixedUpdate carries the row there
 * step by step. A press starts coDrag, which shifts the target with the touch until it ends and
 * then picks the page; GoToPage cancels such a drag and sets its page directly. Both finish by
 * recolouring the dots and raising PageTurnedEvent. OnEnable has to find the pages already filled
 * in, since it takes the row, its limits and the page width from them.
 */
#include "frontend/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Input.h"

namespace kavrin {
namespace {

// A click on a dot turns to its page; the pointer over it lights it, as
// over any button.
class PageDot : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler {
public:
    engine::Ref<PagedScrollView> view;
    engine::Ref<engine::Image> disc;
    int index = 0;
    void OnPointerClick(engine::PointerEventData& e) override {
        if (e.button == 0 && view) view->GoToPage(index);
    }
    void OnPointerEnter(engine::PointerEventData&) override { Light(true); }
    void OnPointerExit(engine::PointerEventData&) override { Light(false); }
    // A dot hidden while lit comes back unlit.
    void OnDisable() override { Light(false); }

private:
    // Works on the renderer colour, apart from the image's own `color` that ColorDots sets, so
    // lighting a dot does not disturb its current-page colour. Comparing red alone is enough
    // because the three channels are set alike.
    void Light(bool on) {
        if (!disc) return;
        const float k = on ? 1.5f : 1.0f;
        if (disc->canvasRendererColor.r == k) return;
        disc->canvasRendererColor = {k, k, k, 1};
        disc->SetAllDirty();
    }
};

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

// The row moves opposite to the page's place in it: a page at x 800 is in view with the row at
// -800.
float PagedScrollView::GetPageX(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) index = 0;
    if (pages.empty() || !pages[static_cast<size_t>(index)]) return 0;
    return -pages[static_cast<size_t>(index)]->anchoredPosition.x;
}

float PagedScrollView::rowX() const { return _pageRoot ? _pageRoot->anchoredPosition.x : 0; }

void PagedScrollView::OnEnable() {
    if (pages.empty() || !pages[0]) {
        SetEnabled(false);
        return;
    }
    _pageRoot = pages[0]->parentRect();
    // Later pages need a row further left, so the last page gives the lower limit. Pages at 0, 800
    // and 1600 give -1600 and 0, with a page width of 800.
    _minX = GetPageX(static_cast<int>(pages.size()) - 1);
    _maxX = GetPageX(0);
    _pageWidth = std::fabs(GetPageX(pages.size() > 1 ? 1 : 0));
    if (_pageRoot) {
        // Placed at once, with the target equal to it, so enabling the view shows no slide.
        _pageRoot->anchoredPosition.x = GetPageX(pageIndex);
        _wantedX = _pageRoot->anchoredPosition.x;
    }
    UpdateDragScale();
    _nextPageIndex = pageIndex;
    _stiffness = stiffness;
    _damping = damping;
    _dots.clear();
    if (dotRoot) {
        const int n = dotRoot->childCount();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = dotRoot->GetChild(i)->gameObject();
            const bool isDot = i < static_cast<int>(pages.size());
            go->SetActive(isDot);
            if (!isDot) continue;
            auto* image = go->GetComponent<engine::Image>();
            // A dot may be a larger target with its disc inside: the disc takes the colour.
            engine::Image* disc = image;
            if (engine::Transform* d = go->transform()->Find("Disc"))
                if (auto* inner = d->gameObject()->GetComponent<engine::Image>()) disc = inner;
            // Added even when null, so that entry i stays the dot of page i; ColorDots skips the
            // empty ones.
            _dots.emplace_back(disc);
            if (image) image->raycastTarget = true;
            // Reused when the view is enabled again, or a dot would gather several click handlers.
            auto* dot = go->GetComponent<PageDot>();
            if (!dot) dot = go->AddComponent<PageDot>();
            dot->view = this;
            dot->disc = disc;
            dot->index = i;
        }
        ColorDots();
    }
    engine::Engine::Get().MarkDirty();
}

void PagedScrollView::ColorDots() {
    if (engine::EventSystem::traceUi) engine::Log::Info("UI page " + std::to_string(pageIndex + 1) + " of " + gameObject()->name);
    for (size_t i = 0; i < _dots.size(); ++i) {
        if (!_dots[i]) continue;
        _dots[i]->color = static_cast<int>(i) == pageIndex ? dotColorCurrent : dotColorOther;
        _dots[i]->SetAllDirty();
    }
}

// Canvas units per screen pixel, so the row follows the finger exactly. Read
// at every press: a resized window scales its canvas anew.
void PagedScrollView::UpdateDragScale() {
    _dragScale = 1;
    if (auto* canvas = GetComponentInParent<engine::Canvas>()) {
        engine::Canvas* root = canvas->rootCanvas() ? canvas->rootCanvas() : canvas;
        if (root->scaleFactor > 0) {
            // With a scale factor of 2, a finger moving 10 pixels shifts the row by 5 units.
            _dragScale = 1 / root->scaleFactor;
            return;
        }
    }
    if (auto* scaler = GetComponentInParent<engine::CanvasScaler>())
        if (engine::Screen::width > 0) _dragScale = scaler->referenceResolution.x / static_cast<float>(engine::Screen::width);
}

void PagedScrollView::GoToPage(int index) {
    if (!_pageRoot || pages.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    // A drag left running would go on moving the target and choose its own page when the touch
    // ends.
    StopCoroutine("coDrag");
    _dragging = false;
    _stiffness = stiffness;
    _damping = damping;
    _nextPageIndex = index;
    _wantedX = GetPageX(index);
    pageIndex = index;
    ColorDots();
    engine::Engine::Get().MarkDirty();
    PageTurnedEvent.Invoke(this);
}

void PagedScrollView::OnScroll(engine::PointerEventData& e) {
    // Down or right: the next page; up or left: the previous one.
    const float d = std::fabs(e.delta.x) > std::fabs(e.delta.y) ? e.delta.x : -e.delta.y;
    // A wheel step at either end is clamped to the same page, yet still raises PageTurnedEvent.
    if (d != 0 && !_dragging) GoToPage(pageIndex + (d > 0 ? 1 : -1));
}

void PagedScrollView::OnPointerDown(engine::PointerEventData& eventData) {
    if (!_pageRoot || eventData.button != 0) return;
    UpdateDragScale();
    _speed = 0;
    // A row caught in mid-slide stops under the finger instead of running on to its old target.
    _wantedX = _pageRoot->anchoredPosition.x;
    _dragging = true;
    _stiffness = stiffness;
    _damping = damping;
    // A second finger takes over from the first.
    StopCoroutine("coDrag");
    // The mouse drags as the finger it stands for.
    StartCoroutine(coDrag(engine::Input::TouchIdOfPointer(eventData.pointerId)), "coDrag");
}

engine::Sequence PagedScrollView::coDrag(int pointerId) {
    Nolvarine::Input::Touch touch = Nolvarine::Input::GetTouchById(pointerId);
    float previous = touch.position.x;
    float deltaX = 0;
    while (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) {
        // After the loop this holds the last movement seen before the touch ended, in screen
        // pixels, which is what tells a flick from a slow release.
        deltaX = touch.position.x - previous;
        _wantedX = std::clamp(_wantedX + deltaX * _dragScale, _minX, _maxX);
        previous = touch.position.x;
        co_yield nullptr;
        touch = Nolvarine::Input::GetTouchById(pointerId);
    }

    const float here = GetPageX(pageIndex);
    const float x = rowX();
    if (std::fabs(deltaX) > 1) {
        // Moving left is negative and leads onward: from page 1, a last step of -12 gives 1 - (-1)
        // = 2. A flick decides before the distance is looked at.
        _nextPageIndex = pageIndex - static_cast<int>(Sign(deltaX));  // a flick
    } else if (std::fabs(x - here) > _pageWidth / 3) {
        // A third of a page is a turn, however slowly it was dragged.
        _nextPageIndex = pageIndex - static_cast<int>(Sign(x - here));
    } else {
        _nextPageIndex = pageIndex;
    }
    // A turn past the first or last page springs back to the current one.
    if (_nextPageIndex < 0 || _nextPageIndex >= static_cast<int>(pages.size())) _nextPageIndex = pageIndex;
    _wantedX = GetPageX(_nextPageIndex);
    pageIndex = _nextPageIndex;
    _dragging = false;
    ColorDots();
    PageTurnedEvent.Invoke(this);
}

void PagedScrollView::FixedUpdate() {
    if (!_pageRoot) return;
    const float dt = engine::Time::fixedDeltaTime;
    const float x = _pageRoot->anchoredPosition.x;
    // Within one unit the row snaps to its target and drops its speed, which ends the slide;
    // during a drag it keeps following the finger through the spring.
    if (std::fabs(x - _wantedX) < 1 && !_dragging) {
        if (_speed == 0 && x == _wantedX) return;  // at rest: nothing to redraw
        _speed = 0;
        _pageRoot->anchoredPosition.x = _wantedX;
    } else {
        // The pull grows with the distance and damping works against the speed; the new speed then
        // moves the row. With a step of 0.02, a stiffness of 200 and a row at rest 100 units away,
        // the speed becomes 400 and the row moves 8 units.
        _speed += dt * (-(x - _wantedX) * _stiffness - _damping * _speed);
        _pageRoot->anchoredPosition.x = x + dt * _speed;
        engine::Engine::Get().NextChangeIn(0);  // still sliding: the next frame moves it on
    }
    engine::Engine::Get().MarkDirty();
}

}  // namespace kavrin
