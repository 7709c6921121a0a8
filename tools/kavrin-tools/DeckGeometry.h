#pragma once
// Where every card face, cut mark and fold line of a printed deck goes, for
// each way of printing it. The PDF writer draws what this says and nothing
// else, so the geometry can be checked without reading a PDF.
//
//   Home        cards side by side, as many as fit (nine on A4 or Letter
//               without bleed); each page of fronts is followed by its backs,
//               mirrored for double-sided printing flipped on the long edge;
//               cut marks in the margins, moving with the backs when the
//               backs are moved to make up for the printer.
//   PrintShop   one page per face, the card's size plus its bleed, each front
//               followed by its back, no marks.
//   GutterFold  each back beside its front, the fold between them: one-sided
//               printing, folded along the fold marks, lines up exactly.
//   Calibrate   one sheet, both sides: a cross and rulers on the front, the
//               same on the back, to read how far the printer shifts the back.
#include <optional>
#include <string>
#include <vector>

namespace kavrin::tools {

struct Paper {
    std::string name;
    double widthMm = 0, heightMm = 0;
};
std::optional<Paper> PaperByName(const std::string& name);  // "A4" or "Letter", any letter case

enum class DeckLayoutKind { Home, PrintShop, GutterFold, Calibrate };

struct PrintLayout {
    DeckLayoutKind kind = DeckLayoutKind::Home;
    Paper paper{"A4", 210, 297};
    double bleedMm = 0;
    // Moves every back by this much, in mm, as seen from the front: x to the
    // right, y down. Home and Calibrate only.
    double backOffsetXMm = 0, backOffsetYMm = 0;
};

struct RectMm {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

struct LineMm {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

enum class CardSide { Front, Back };

struct PlacedFace {
    int card = 0;  // index into the deck, in print order
    CardSide side = CardSide::Front;
    RectMm trim;   // where the card is cut
    RectMm paint;  // what is painted: the trim and its bleed (none on a fold)
};

struct PageGeometry {
    CardSide side = CardSide::Front;  // of the sheet, for double-sided layouts
    double widthMm = 0, heightMm = 0;
    std::vector<PlacedFace> faces;
    std::vector<LineMm> cutMarks;
    std::vector<LineMm> foldMarks;  // dashed
    std::optional<RectMm> cross;    // Calibrate: the centre of its cross (a zero-size rect)
};

struct DeckGeometry {
    std::vector<PageGeometry> pages;
    int cardsPerPage = 0;
    std::string error;  // the layout cannot be made (nothing fits, an option that does not apply)
    bool ok() const { return error.empty(); }
};

struct CardSize {
    static constexpr double kWidthMm = 63, kHeightMm = 88;  // poker size
};

// The whole deck of `cards` cards laid out (Calibrate ignores the count).
DeckGeometry LayOutDeck(const PrintLayout& layout, int cards);

// The largest bleed the layouts take.
inline constexpr double kMaxBleedMm = 10;

}  // namespace kavrin::tools
