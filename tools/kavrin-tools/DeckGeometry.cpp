/*
 * Works out, in millimetres from the paper's top left corner with y running down, where the faces
 * and marks of a deck go, and draws nothing itself. LayOutDeck is the way in: it checks the bleed
 * and the back offset, then hands over to one builder per layout. The builders share the helpers
 * for fitting, marks and bleed, and a layout that cannot be made comes back with its error set and
 * no pages. Home and Calibrate get their backs by mirroring front coordinates, so a change to the
 * fronts carries over to the backs.
 */
#include "DeckGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kavrin::tools {

namespace {

constexpr double kW = CardSize::kWidthMm, kH = CardSize::kHeightMm;
// Between a card's outer edge (its bleed) and the paper's edge: room for a
// cut mark that a home printer still prints.
constexpr double kMinMarginMm = 3.5;
constexpr double kMarkGapMm = 1.0;  // a mark starts this far from what it marks
constexpr double kMarkLengthMm = 5.0;
constexpr double kMaxOffsetMm = 10;

// How many cards of `pitch` fit along `paper`, each margin keeping `margin`.
int Fit(double paper, double pitch, double margin = kMinMarginMm) {
    // The 1e-9 keeps rounding from losing a card that fits exactly. On A4 without bleed, (210 - 7)
    // / 63 gives 3 columns; a 3 mm bleed makes it 203 / 69, so 2. Paper smaller than its margins
    // gives 0, not a negative count.
    return std::max(0, static_cast<int>(std::floor((paper - 2 * margin + 1e-9) / pitch)));
}

void AddUnique(std::vector<double>& v, double x) {
    // Without bleed, one card's right edge is the next one's left edge, reached by a different
    // sum. The tolerance keeps that cut from being marked twice.
    for (double y : v)
        if (std::abs(x - y) < 1e-6) return;
    v.push_back(x);
}

// Marks in the four margins around `area` (the outer edge of everything
// painted), along the cut lines `xs` (vertical) and `ys` (horizontal).
std::vector<LineMm> Marks(const RectMm& area, const std::vector<double>& xs, const std::vector<double>& ys, double length) {
    std::vector<LineMm> out;
    for (double x : xs) {
        out.push_back({x, area.y - kMarkGapMm, x, area.y - kMarkGapMm - length});
        out.push_back({x, area.bottom() + kMarkGapMm, x, area.bottom() + kMarkGapMm + length});
    }
    for (double y : ys) {
        out.push_back({area.x - kMarkGapMm, y, area.x - kMarkGapMm - length, y});
        out.push_back({area.right() + kMarkGapMm, y, area.right() + kMarkGapMm + length, y});
    }
    return out;
}

// As long as the margins allow, `shift` being how far the backs move.
double MarkLength(const Paper& paper, const RectMm& area, double shift = 0) {
    // The tightest margin sets one length for all the marks, with 0.5 mm kept free at the paper's
    // edge. A4 without bleed has 10.5 mm at the sides, so 9 mm would fit and the 5 mm limit
    // applies; a margin of 3.5 mm leaves 2 mm.
    const double margin = std::min({area.x, area.y, paper.widthMm - area.right(), paper.heightMm - area.bottom()});
    return std::clamp(margin - shift - kMarkGapMm - 0.5, 0.0, kMarkLengthMm);
}

RectMm Grow(const RectMm& r, double b) { return {r.x - b, r.y - b, r.w + 2 * b, r.h + 2 * b}; }

// A front page's geometry seen from the back of the sheet, flipped on the
// long edge, each back moved by the offset (given as seen from the front).
double BackX(const PrintLayout& l, double frontX, double width) {
    // Mirroring turns a right edge into a left edge, so the width comes off too. On A4 a front at
    // 10.5 has its back at 210 - 10.5 - 63 = 136.5; an offset of 1 makes that 135.5, which is
    // further right as seen from the front.
    return l.paper.widthMm - (frontX + l.backOffsetXMm) - width;
}

RectMm BackRect(const PrintLayout& l, const RectMm& front) {
    return {BackX(l, front.x, front.w), front.y + l.backOffsetYMm, front.w, front.h};
}

LineMm BackLine(const PrintLayout& l, const LineMm& m) {
    // The ends of a mark are points, so they are mirrored with width 0.
    return {BackX(l, m.x1, 0), m.y1 + l.backOffsetYMm, BackX(l, m.x2, 0), m.y2 + l.backOffsetYMm};
}

DeckGeometry Home(const PrintLayout& l, int cards) {
    DeckGeometry g;
    const double b = l.bleedMm, W = l.paper.widthMm, H = l.paper.heightMm;
    // Backs moved by the offset stay on the paper, their marks too.
    const double shift = std::max(std::abs(l.backOffsetXMm), std::abs(l.backOffsetYMm));
    // The larger offset widens the margins on both axes. With 10 mm, A4 keeps 183 mm across, so 2
    // columns in place of 3.
    const int cols = Fit(W, kW + 2 * b, kMinMarginMm + shift), rows = Fit(H, kH + 2 * b, kMinMarginMm + shift);
    if (cols == 0 || rows == 0) {
        g.error = "a card with its bleed does not fit on " + l.paper.name;
        return g;
    }
    g.cardsPerPage = cols * rows;
    // The grid of cards with their bleed is centred; adding b steps from its corner to the first
    // card's trim.
    const double x0 = (W - cols * (kW + 2 * b)) / 2 + b, y0 = (H - rows * (kH + 2 * b)) / 2 + b;
    std::vector<double> xs, ys;
    for (int c = 0; c < cols; ++c) {
        AddUnique(xs, x0 + c * (kW + 2 * b));
        AddUnique(xs, x0 + c * (kW + 2 * b) + kW);
    }
    for (int r = 0; r < rows; ++r) {
        AddUnique(ys, y0 + r * (kH + 2 * b));
        AddUnique(ys, y0 + r * (kH + 2 * b) + kH);
    }
    const RectMm area{x0 - b, y0 - b, cols * (kW + 2 * b), rows * (kH + 2 * b)};
    const std::vector<LineMm> marks = Marks(area, xs, ys, MarkLength(l.paper, area, shift));
    for (int first = 0; first < cards; first += g.cardsPerPage) {
        PageGeometry front{CardSide::Front, W, H}, back{CardSide::Back, W, H};
        for (int i = 0; i < g.cardsPerPage && first + i < cards; ++i) {
            // Cards run left to right, then down. A last page that is not full keeps the same
            // places, and its marks are still those of the whole grid.
            const RectMm trim{x0 + (i % cols) * (kW + 2 * b), y0 + (i / cols) * (kH + 2 * b), kW, kH};
            front.faces.push_back({first + i, CardSide::Front, trim, Grow(trim, b)});
            const RectMm backTrim = BackRect(l, trim);
            back.faces.push_back({first + i, CardSide::Back, backTrim, Grow(backTrim, b)});
        }
        front.cutMarks = marks;
        for (const LineMm& m : marks) back.cutMarks.push_back(BackLine(l, m));
        g.pages.push_back(std::move(front));
        g.pages.push_back(std::move(back));
    }
    return g;
}

DeckGeometry PrintShop(const PrintLayout& l, int cards) {
    DeckGeometry g;
    g.cardsPerPage = 1;
    const double b = l.bleedMm;
    // The trim starts at b, so the painted area begins at 0,0 and fills the page: 69 x 94 mm for a
    // 3 mm bleed.
    const RectMm trim{b, b, kW, kH};
    for (int i = 0; i < cards; ++i)
        for (CardSide side : {CardSide::Front, CardSide::Back})
            g.pages.push_back({side, kW + 2 * b, kH + 2 * b, {{i, side, trim, Grow(trim, b)}}, {}, {}, {}});
    return g;
}

DeckGeometry GutterFold(const PrintLayout& l, int cards) {
    DeckGeometry g;
    const double b = l.bleedMm, W = l.paper.widthMm, H = l.paper.heightMm, fold = W / 2;
    const int rows = Fit(H, kH + 2 * b);
    // Across, the bleed is on the outer sides alone, so the pair needs 139 mm with a bleed of 3:
    // twice 66, plus the margins.
    if (2 * (kW + b) + 2 * kMinMarginMm > W || rows == 0) {
        g.error = "a front beside its back, with the bleed, does not fit on " + l.paper.name;
        return g;
    }
    g.cardsPerPage = rows;
    const double y0 = (H - rows * (kH + 2 * b)) / 2 + b;
    std::vector<double> ys;
    for (int r = 0; r < rows; ++r) {
        AddUnique(ys, y0 + r * (kH + 2 * b));
        AddUnique(ys, y0 + r * (kH + 2 * b) + kH);
    }
    const RectMm area{fold - kW - b, y0 - b, 2 * (kW + b), rows * (kH + 2 * b)};
    const double length = MarkLength(l.paper, area);
    const std::vector<LineMm> marks = Marks(area, {fold - kW, fold + kW}, ys, length);
    // With no ys, the fold is marked above and below but not at the sides.
    const std::vector<LineMm> folds = Marks(area, {fold}, {}, length);
    for (int first = 0; first < cards; first += rows) {
        PageGeometry page{CardSide::Front, W, H};
        for (int i = 0; i < rows && first + i < cards; ++i) {
            // Back on the left, front on the right, on the same printed side: 42 to 105 mm and 105
            // to 168 mm on A4.
            const double y = y0 + i * (kH + 2 * b);
            // The fold is the card's edge: no bleed runs across it.
            page.faces.push_back({first + i, CardSide::Back, {fold - kW, y, kW, kH}, {fold - kW - b, y - b, kW + b, kH + 2 * b}});
            page.faces.push_back({first + i, CardSide::Front, {fold, y, kW, kH}, {fold, y - b, kW + b, kH + 2 * b}});
        }
        page.cutMarks = marks;
        page.foldMarks = folds;
        g.pages.push_back(std::move(page));
    }
    return g;
}

DeckGeometry Calibrate(const PrintLayout& l) {
    DeckGeometry g;
    const double W = l.paper.widthMm, H = l.paper.heightMm;
    PageGeometry front{CardSide::Front, W, H}, back{CardSide::Back, W, H};
    front.cross = RectMm{W / 2, H / 2, 0, 0};
    // The same mirroring and offset as a card's back, so the sheet shows what Home will print.
    back.cross = RectMm{BackX(l, W / 2, 0), H / 2 + l.backOffsetYMm, 0, 0};
    g.pages = {front, back};
    return g;
}

}  // namespace

std::optional<Paper> PaperByName(const std::string& name) {
    std::string n;
    // tolower needs a value in the range of unsigned char; a plain char can be negative for bytes
    // above 127.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "a4") return Paper{"A4", 210, 297};
    if (n == "letter") return Paper{"Letter", 215.9, 279.4};
    return std::nullopt;
}

DeckGeometry LayOutDeck(const PrintLayout& l, int cards) {
    DeckGeometry g;
    // The range is tested and then negated so that NaN, which fails every comparison, is refused
    // too.
    if (!(l.bleedMm >= 0 && l.bleedMm <= kMaxBleedMm)) {
        g.error = "the bleed is 0 to 10 mm";
        return g;
    }
    if (!(std::abs(l.backOffsetXMm) <= kMaxOffsetMm && std::abs(l.backOffsetYMm) <= kMaxOffsetMm)) {
        g.error = "the back offset is at most 10 mm each way";
        return g;
    }
    const bool offset = l.backOffsetXMm != 0 || l.backOffsetYMm != 0;
    switch (l.kind) {
        case DeckLayoutKind::Home: return Home(l, cards);
        case DeckLayoutKind::PrintShop:
            if (offset) g.error = "--back-offset is for printing both sides at home: a print shop lines up its backs itself";
            return offset ? g : PrintShop(l, cards);
        case DeckLayoutKind::GutterFold:
            if (offset) g.error = "--back-offset is for printing both sides: a folded card needs none";
            return offset ? g : GutterFold(l, cards);
        case DeckLayoutKind::Calibrate: return Calibrate(l);
    }
    return g;
}

}  // namespace kavrin::tools
