#pragma once
// A horizontal page swiper: the players drag the row of pages with a finger;
// when they lift it the row springs to the previous, the same or the next
// page (a flick, or a third of a page dragged, turns it), and a row of dots
// shows the current page. The row follows its
// target through a damped spring stepped at the fixed physics rate, so drags
// and snaps feel elastic.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kavrin {

class PagedScrollView : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IScrollHandler {
public:
    std::vector<engine::Ref<engine::RectTransform>> pages;  // children of one row, in order
    int pageIndex = 0;
    float stiffness = 200;
    float damping = 30;
    float autoStiffness = 200;
    float autoDamping = 30;
    engine::Ref<engine::RectTransform> dotRoot;  // optional: one child image per dot
    engine::Color dotColorCurrent{1, 1, 1, 1};
    engine::Color dotColorOther{1, 1, 1, 0.35f};

    // Raised at the end of every drag, also when the page stayed.
    engine::UIEvent<PagedScrollView*> PageTurnedEvent;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    // The mouse wheel turns one page per notch.
    void OnScroll(engine::PointerEventData& eventData) override;
    // Springs to page `index` (clamped to the pages) and raises
    // PageTurnedEvent: the dots and the arrow keys turn pages with it.
    void GoToPage(int index);
    // The row's anchored x at which page i is in view (outside the pages: page 0).
    float GetPageX(int index) const;

    void OnEnable() override;
    void FixedUpdate() override;

    // Read-only views (tests).
    float wantedX() const { return _wantedX; }
    float minX() const { return _minX; }
    float maxX() const { return _maxX; }
    bool dragging() const { return _dragging; }
    float rowX() const;
    const std::vector<engine::Ref<engine::Image>>& dots() const { return _dots; }

private:
    engine::Sequence coDrag(int pointerId);
    void ColorDots();
    void UpdateDragScale();

    engine::Ref<engine::RectTransform> _pageRoot;
    float _wantedX = 0;
    float _dragScale = 1;
    float _speed = 0;
    float _minX = 0;
    float _maxX = 0;
    int _nextPageIndex = 0;
    float _stiffness = 200;
    float _damping = 30;
    bool _dragging = false;
    float _pageWidth = 0;
    std::vector<engine::Ref<engine::Image>> _dots;
};

}  // namespace kavrin
