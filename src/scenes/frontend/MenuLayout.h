#pragma once
// Places the menu for the screen it is on. Upright, as on a phone: the
// title over the tabs, the tabs over their views. On a wide screen the title
// takes the left part and the tabs with their views stand in a column on the
// right, all views of one width, so the width is used instead of stretched.
// Without a subtitle picture (not every language has one) the title takes
// its room, so no empty band is left.
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kavrin::scenes {

class MenuLayout : public engine::LayoutGroup {
public:
    engine::Ref<engine::RectTransform> glow, title, subtitle, tabs;
    std::vector<engine::Ref<engine::RectTransform>> views;  // every tab's view
    engine::Ref<engine::Image> subtitleImage;

    // The column's width, in canvas units (a phone's width less its margins).
    static constexpr float kColumn = 1020;

    void SetLayout() override;
    engine::Vector2 PreferredSize() const override { return {0, 0}; }

private:
    int _laidOut = -1;  // 0 upright, 1 wide, +2 without subtitle
};

}  // namespace kavrin::scenes
