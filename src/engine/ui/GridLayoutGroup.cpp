/*
 * Places children in equal cells and reports the space they need. GridShape picks the column and
 * row counts, which SetLayout and PreferredSize both use, so the reported size matches the placed
 * grid. In Flexible mode the counts depend on the current rectangle, so its size must be settled
 * first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutChildrenOf(const GameObject* go);

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    // Never below 1, even without children, because the counts are used as divisors.
    columns = rows = 1;
    if (n <= 0) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Rect r = rt ? rt->rect() : Rect{};
    auto fit = [](float avail, float cell, float space) {
        if (cell + space <= 0) return 1;
        // n cells have only n - 1 gaps, so one gap is added before dividing: 320 available with
        // cell 100 and gap 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
        // that fits exactly.
        return std::max(1, static_cast<int>(std::floor((avail + space + 0.001f) / (cell + space))));
    };
    switch (constraint) {
    case Constraint::FixedColumnCount:
        columns = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
        break;
    case Constraint::FixedRowCount:
        rows = std::max(1, constraintCount);
        columns = (n + rows - 1) / rows;
        break;
    case Constraint::Flexible:
        if (startAxis == Axis::Horizontal) {
            columns = std::min(n, fit(r.width - padding.horizontal(), cellSize.x, spacing.x));
            rows = (n + columns - 1) / columns;
        } else {
            rows = std::min(n, fit(r.height - padding.vertical(), cellSize.y, spacing.y));
            columns = (n + rows - 1) / rows;
        }
        break;
    }
}

void GridLayoutGroup::SetLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    auto children = LayoutChildrenOf(gameObject());
    int n = static_cast<int>(children.size());
    int cols, rows;
    GridShape(n, cols, rows);
    Rect r = rt->rect();
    Vector2 need{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    Vector2 avail{r.width - padding.horizontal(), r.height - padding.vertical()};
    int a = static_cast<int>(childAlignment);
    // The alignment value is read as a 3x3 table, column by remainder and row by quotient: 4 gives
    // 0.5 and 0.5, which centres the grid.
    float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;
    float startX = padding.left + (avail.x - need.x) * ax;
    float startY = padding.top + (avail.y - need.y) * ay;
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        if (flipX) col = cols - 1 - col;
        if (flipY) row = rows - 1 - row;
        RectTransform* c = children[i];
        float x = startX + col * (cellSize.x + spacing.x);
        float y = startY + row * (cellSize.y + spacing.y);
        c->anchorMin = {0, 1};
        c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // x and y run right and down from the top left, while anchored y runs up, hence the minus.
        // A 100x50 cell at (0, 0) with a centred pivot lands at (50, -25).
        c->anchoredPosition = {x + cellSize.x * c->pivot.x, -(y + cellSize.y * (1 - c->pivot.y))};
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildrenOf(gameObject()).size());
    int cols, rows;
    GridShape(n, cols, rows);
    // Undoes the minimum of 1, so an empty grid asks for its padding only.
    if (n == 0) cols = rows = 0;
    return {padding.horizontal() + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

}  // namespace engine
