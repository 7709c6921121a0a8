// Where each layout puts every card face, cut mark and fold, on each paper,
// with and without bleed and a back offset; then one real PDF per layout,
// its page sizes read back with pdfinfo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DeckCommand.h"
#include "DeckGeometry.h"
#include "DeckPdf.h"

namespace kavrin::tools {
namespace {

namespace fs = std::filesystem;

// Positions come out of sums and halvings of doubles, so they are compared to within a millionth
// of a millimetre and not for equality.
constexpr double kW = CardSize::kWidthMm, kH = CardSize::kHeightMm, kEps = 1e-6;

bool Near(double a, double b) { return std::abs(a - b) < kEps; }

// Rectangles that only share an edge do not overlap. Two neighbours at 10.5 to 73.5 and 73.5 to
// 136.5 fail the second test, as 73.5 is not below 73.5 less kEps. Cards without bleed are laid
// edge to edge and depend on this.
bool Overlap(const RectMm& a, const RectMm& b) {
    return a.x < b.right() - kEps && b.x < a.right() - kEps && a.y < b.bottom() - kEps && b.y < a.bottom() - kEps;
}

// The slack on all four sides lets a face fill its page exactly, as in the print shop layout,
// where the paint starts at 0 and ends at the page's width.
bool Inside(const RectMm& r, const PageGeometry& p) {
    return r.x > -kEps && r.y > -kEps && r.right() < p.widthMm + kEps && r.bottom() < p.heightMm + kEps;
}

// The mark becomes a box with no width or no height, its ends sorted first because a mark may be
// drawn in either direction. The last two terms let a mark lie exactly on the line of a card's
// edge: without bleed a cut mark continues that edge and may meet the corner. A mark whose line
// falls inside the rectangle has no such excuse, so with bleed it must end before the paint
// begins.
bool Touches(const LineMm& l, const RectMm& r) {
    const RectMm box{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)};
    return box.x < r.right() - kEps && r.x < box.right() + kEps && box.y < r.bottom() - kEps && r.y < box.bottom() + kEps &&
           !(box.w == 0 && (Near(box.x, r.x) || Near(box.x, r.right()))) && !(box.h == 0 && (Near(box.y, r.y) || Near(box.y, r.bottom())));
}

// Some mark lies on the line x (vertical) or y (horizontal) on each side of the cards.
int MarksAlong(const std::vector<LineMm>& marks, bool vertical, double at) {
    int n = 0;
    // Both ends must lie on the line, so a mark that merely crosses it is not counted. The count
    // is for the whole page: cards in one column share their two marks per edge.
    for (const LineMm& m : marks)
        if (vertical ? (Near(m.x1, at) && Near(m.x2, at)) : (Near(m.y1, at) && Near(m.y2, at))) ++n;
    return n;
}

struct Row {
    const char* paper;
    DeckLayoutKind kind;
    double bleed;
    double offsetX, offsetY;
    int cards;
    // Cards on one side of a full sheet; a gutter fold counts a card once, though its back and
    // front are on the same page.
    int perPage;
    // Pages of the PDF, so a Home sheet counts twice: 20 cards at 9 a sheet are 3 sheets and 6
    // pages.
    int pages;
    double firstX, firstY;  // the first front's trim
};

// The first front follows from centring the block of cards. On A4 without bleed, (210 - 3 * 63) /
// 2 = 10.5 and (297 - 3 * 88) / 2 = 16.5. With 3 mm of bleed a card takes 69 x 94; three columns
// would leave 1.5 mm at each side, so the row expects two: (210 - 138) / 2 + 3 = 39. The back
// offset counts too: Letter holds 9 cards without one, but 6 when the backs move down by 5 mm.
const Row kRows[] = {
    // paper     layout                       bleed  offset      cards per  pages  first front
    {"A4",     DeckLayoutKind::Home,        0,     0, 0,       7,    9,   2,     10.5, 16.5},
    {"Letter", DeckLayoutKind::Home,        0,     0, 0,       20,   9,   6,     13.45, 7.7},
    {"A4",     DeckLayoutKind::Home,        0,     1.5, -1,    10,   9,   4,     10.5, 16.5},
    {"A4",     DeckLayoutKind::Home,        2,     0, 0,       9,    9,   2,     6.5, 12.5},
    {"A4",     DeckLayoutKind::Home,        3,     -0.5, 2,    7,    6,   4,     39, 10.5},
    {"Letter", DeckLayoutKind::Home,        3,     0, 0,       7,    6,   4,     7.45, 48.7},
    {"Letter", DeckLayoutKind::Home,        0,     0, 5,       9,    6,   4,     13.45, 51.7},
    {"A4",     DeckLayoutKind::PrintShop,   3,     0, 0,       3,    1,   6,     3, 3},
    {"Letter", DeckLayoutKind::PrintShop,   0,     0, 0,       2,    1,   4,     0, 0},
    {"A4",     DeckLayoutKind::PrintShop,   5,     0, 0,       1,    1,   2,     5, 5},
    {"A4",     DeckLayoutKind::GutterFold,  0,     0, 0,       7,    3,   3,     105, 16.5},
    {"Letter", DeckLayoutKind::GutterFold,  0,     0, 0,       4,    3,   2,     107.95, 7.7},
    {"A4",     DeckLayoutKind::GutterFold,  3,     0, 0,       5,    3,   2,     105, 10.5},
};

// Each row goes through the same three stages: the counts and the first front against the table,
// then the rules that hold for all layouts, then the relation of front to back that belongs to its
// kind. A new layout needs rows in kRows and a case in the switch, or only the common rules are
// tried on it.
TEST(DeckGeometry, EveryCardFaceAndMarkOfEveryLayout) {
    for (const Row& row : kRows) {
        const Paper paper = *PaperByName(row.paper);
        SCOPED_TRACE(std::string(row.paper) + " layout " + std::to_string(int(row.kind)) + " bleed " +
                     std::to_string(row.bleed) + " offset " + std::to_string(row.offsetX) + "," + std::to_string(row.offsetY));
        const PrintLayout layout{row.kind, paper, row.bleed, row.offsetX, row.offsetY};
        const DeckGeometry g = LayOutDeck(layout, row.cards);
        // The ASSERT lines guard the indexing that follows. One that fails ends the whole test, so
        // the rows after it are not tried.
        ASSERT_TRUE(g.ok()) << g.error;
        EXPECT_EQ(g.cardsPerPage, row.perPage);
        ASSERT_EQ(static_cast<int>(g.pages.size()), row.pages);
        ASSERT_FALSE(g.pages[0].faces.empty());
        // A gutter fold lists its faces in pairs, back before front, so its first front is at
        // index 1.
        const PlacedFace& first = g.pages[0].faces[row.kind == DeckLayoutKind::GutterFold ? 1 : 0];
        EXPECT_EQ(first.side, CardSide::Front);
        EXPECT_NEAR(first.trim.x, row.firstX, 1e-6);
        EXPECT_NEAR(first.trim.y, row.firstY, 1e-6);

        // Every card has one front and one back, each the card's size with
        // its bleed painted around it, on its page, none over another.
        std::vector<int> fronts(static_cast<size_t>(row.cards)), backs(static_cast<size_t>(row.cards));
        for (const PageGeometry& page : g.pages) {
            for (size_t i = 0; i < page.faces.size(); ++i) {
                const PlacedFace& f = page.faces[i];
                (f.side == CardSide::Front ? fronts : backs)[static_cast<size_t>(f.card)]++;
                EXPECT_TRUE(Near(f.trim.w, kW) && Near(f.trim.h, kH));
                // The paint is tested and not the trim, so the bleed must fit on the page as well.
                EXPECT_TRUE(Inside(f.paint, page)) << "card " << f.card << " runs off the page";
                // Only the height is compared here. In a gutter fold the side on the fold has no
                // bleed, so at 3 mm the paint is 66 mm wide and not 69; the switch below checks
                // that width.
                EXPECT_TRUE(Near(f.paint.y, f.trim.y - row.bleed) && Near(f.paint.h, kH + 2 * row.bleed));
                // Comparing with the earlier faces only takes each pair once.
                for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(f.paint, page.faces[j].paint)) << f.card << " and " << page.faces[j].card;
                for (const LineMm& m : page.cutMarks) EXPECT_FALSE(Touches(m, f.paint)) << "a mark runs into card " << f.card;
                for (const LineMm& m : page.foldMarks) EXPECT_FALSE(Touches(m, f.paint)) << "a fold mark runs into card " << f.card;
                // Each edge of a card that is cut has its marks, at both ends.
                if (row.kind == DeckLayoutKind::PrintShop) continue;
                const bool foldSide = row.kind == DeckLayoutKind::GutterFold;
                for (double x : {f.trim.x, f.trim.right()}) {
                    // The edge on the fold is folded and not cut, so it has no cut marks to count;
                    // its fold marks are checked in the switch.
                    if (foldSide && Near(x, page.widthMm / 2)) continue;
                    // Exactly two, so cards that share an edge must share its marks as well.
                    // Without bleed x = 73.5 is the right edge of one column and the left edge of
                    // the next, and a pair drawn for each would count 4.
                    EXPECT_EQ(MarksAlong(page.cutMarks, true, x), 2) << "card " << f.card << " edge x " << x;
                }
                for (double y : {f.trim.y, f.trim.bottom()}) EXPECT_EQ(MarksAlong(page.cutMarks, false, y), 2) << "edge y " << y;
            }
            for (const LineMm& m : page.cutMarks) {
                EXPECT_TRUE(Inside({std::min(m.x1, m.x2), std::min(m.y1, m.y2), std::abs(m.x2 - m.x1), std::abs(m.y2 - m.y1)}, page));
                // A mark must also be long enough to cut by; a margin too thin for more than 2 mm
                // has to cost a row or column of cards instead.
                EXPECT_GT(std::hypot(m.x2 - m.x1, m.y2 - m.y1), 2.0);
            }
        }
        // Exact counts catch a card left out as well as one placed twice.
        for (int c = 0; c < row.cards; ++c) EXPECT_TRUE(fronts[c] == 1 && backs[c] == 1) << "card " << c;

        switch (row.kind) {
            case DeckLayoutKind::Home:
                // A page of fronts, then its backs: each back lies behind its
                // front when the sheet is flipped on the long edge, moved by
                // the offset, and its marks move with it.
                for (size_t p = 0; p < g.pages.size(); p += 2) {
                    // Reading p + 1 needs an even number of pages. The page count asserted above
                    // ensures it, as the Home rows in the table all expect an even one.
                    const PageGeometry &front = g.pages[p], &back = g.pages[p + 1];
                    EXPECT_EQ(front.side, CardSide::Front);
                    EXPECT_EQ(back.side, CardSide::Back);
                    ASSERT_EQ(front.faces.size(), back.faces.size());
                    for (size_t i = 0; i < front.faces.size(); ++i) {
                        const RectMm &f = front.faces[i].trim, &b = back.faces[i].trim;
                        EXPECT_EQ(front.faces[i].card, back.faces[i].card);
                        // Turning the sheet on its long edge mirrors x, so the distance from the
                        // right edge of the paper is what lines up with the front. With offset 1.5
                        // and a front at 10.5, the back must end at 210 - 12 = 198 and so start at
                        // 135. The y is not mirrored: 16.5 with offset -1 gives 15.5.
                        EXPECT_NEAR(paper.widthMm - b.right(), f.x + row.offsetX, 1e-6);
                        EXPECT_NEAR(b.y, f.y + row.offsetY, 1e-6);
                    }
                    ASSERT_EQ(front.cutMarks.size(), back.cutMarks.size());
                    for (size_t i = 0; i < front.cutMarks.size(); ++i) {
                        // Marks are matched by index, so both sides must list them in the same
                        // order.
                        EXPECT_NEAR(paper.widthMm - back.cutMarks[i].x1, front.cutMarks[i].x1 + row.offsetX, 1e-6);
                        EXPECT_NEAR(back.cutMarks[i].y1, front.cutMarks[i].y1 + row.offsetY, 1e-6);
                    }
                }
                break;
            case DeckLayoutKind::PrintShop:
                // Each page is one face: front, then its back, at the card's size plus bleed, unmarked.
                for (size_t p = 0; p < g.pages.size(); ++p) {
                    const PageGeometry& page = g.pages[p];
                    // The page size comes from the card and not from the row's paper: 69 x 94 at 3
                    // mm of bleed, even though the row says A4.
                    EXPECT_NEAR(page.widthMm, kW + 2 * row.bleed, 1e-6);
                    EXPECT_NEAR(page.heightMm, kH + 2 * row.bleed, 1e-6);
                    ASSERT_EQ(page.faces.size(), 1u);
                    // Pages 4 and 5 are the front and back of card 2.
                    EXPECT_EQ(page.faces[0].card, static_cast<int>(p / 2));
                    EXPECT_EQ(page.faces[0].side, p % 2 == 0 ? CardSide::Front : CardSide::Back);
                    EXPECT_TRUE(Near(page.faces[0].paint.x, 0) && Near(page.faces[0].paint.w, page.widthMm));
                    EXPECT_TRUE(page.cutMarks.empty() && page.foldMarks.empty());
                }
                break;
            case DeckLayoutKind::GutterFold:
                // The back left of the fold, the front right of it, edge to
                // edge on the fold, which no bleed crosses.
                for (const PageGeometry& page : g.pages) {
                    const double fold = page.widthMm / 2;
                    ASSERT_EQ(page.faces.size() % 2, 0u);
                    for (size_t i = 0; i < page.faces.size(); i += 2) {
                        const PlacedFace &b = page.faces[i], &f = page.faces[i + 1];
                        EXPECT_EQ(b.side, CardSide::Back);
                        EXPECT_EQ(f.card, b.card);
                        EXPECT_NEAR(b.trim.right(), fold, 1e-6);
                        EXPECT_NEAR(f.trim.x, fold, 1e-6);
                        EXPECT_NEAR(b.trim.y, f.trim.y, 1e-6);
                        // Trim and paint both end on the fold: bleed from one half would otherwise
                        // print over the other face of the same card.
                        EXPECT_NEAR(b.paint.right(), fold, 1e-6);
                        EXPECT_NEAR(f.paint.x, fold, 1e-6);
                        EXPECT_NEAR(b.paint.x, b.trim.x - row.bleed, 1e-6);
                        EXPECT_NEAR(f.paint.right(), f.trim.right() + row.bleed, 1e-6);
                    }
                    EXPECT_EQ(MarksAlong(page.foldMarks, true, fold), 2);
                    // With the two marks found on the fold line above, this total leaves no room
                    // for a stray one elsewhere.
                    EXPECT_EQ(page.foldMarks.size(), 2u);
                }
                break;
            // No row in kRows has this kind; it places crosses and no cards, and the next test
            // covers it.
            case DeckLayoutKind::Calibrate: break;
        }
    }
}

TEST(DeckGeometry, TheCalibrationCrossesMeetThroughTheSheet) {
    for (double dx : {0.0, 2.0, -1.5})
        for (double dy : {0.0, -1.0}) {
            // The calibration sheet needs no cards, so a count of 0 must be accepted here.
            const DeckGeometry g = LayOutDeck({DeckLayoutKind::Calibrate, *PaperByName("A4"), 0, dx, dy}, 0);
            ASSERT_TRUE(g.ok());
            ASSERT_EQ(g.pages.size(), 2u);
            ASSERT_TRUE(g.pages[0].cross && g.pages[1].cross);
            // Seen from the front, the back's cross sits where the offset moves it.
            EXPECT_NEAR(210 - g.pages[1].cross->x, g.pages[0].cross->x + dx, 1e-6);
            // Only x is mirrored, so a dx of 2 moves the cross 2 mm to the left on the back's own
            // page, while dy moves it the same way on both.
            EXPECT_NEAR(g.pages[1].cross->y, g.pages[0].cross->y + dy, 1e-6);
        }
}

// Each case breaks one rule, and the error must contain the given fragment, which shows that the
// right rule refused it. The last two are about size: a 60 x 80 sheet is smaller than one 63 x 88
// card, and a gutter fold needs two cards side by side, 126 mm, on a sheet of 120.
TEST(DeckGeometry, LayoutsThatCannotBeMadeSaySo) {
    struct Case {
        PrintLayout layout;
        const char* error;
    } cases[] = {
        {{DeckLayoutKind::PrintShop, *PaperByName("A4"), 3, 1, 0}, "print shop lines up its backs"},
        {{DeckLayoutKind::GutterFold, *PaperByName("A4"), 0, 0, 1}, "a folded card needs none"},
        {{DeckLayoutKind::Home, *PaperByName("A4"), 11, 0, 0}, "0 to 10 mm"},
        {{DeckLayoutKind::Home, *PaperByName("A4"), -1, 0, 0}, "0 to 10 mm"},
        {{DeckLayoutKind::Home, *PaperByName("A4"), 0, 12, 0}, "at most 10 mm"},
        {{DeckLayoutKind::Home, Paper{"Card", 60, 80}, 0, 0, 0}, "does not fit on Card"},
        {{DeckLayoutKind::GutterFold, Paper{"Narrow", 120, 297}, 0, 0, 0}, "does not fit on Narrow"},
    };
    for (const Case& c : cases) {
        const DeckGeometry g = LayOutDeck(c.layout, 3);
        EXPECT_NE(g.error.find(c.error), std::string::npos) << g.error;
        // A refused layout must leave no pages behind that a caller could go on to print.
        EXPECT_TRUE(g.pages.empty());
    }
}

// Without the variable the paths are relative to the working directory, so the tests must then be
// run from the top of the source tree.
std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

// Each page's size in millimetres, as pdfinfo reads the file.
std::vector<std::pair<double, double>> PageSizes(const fs::path& pdf) {
    std::vector<std::pair<double, double>> sizes;
    // Given a page range, pdfinfo prints a size line for each page instead of one for the first;
    // the high last page just means to the end. The quotes keep a path with spaces in one piece.
    const std::string command = "pdfinfo -f 1 -l 10000 '" + pdf.string() + "' 2>/dev/null";
    // The deleter calls pclose on each way out, and is not called when popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return sizes;
    char line[512];
    while (fgets(line, sizeof line, pipe.get())) {
        int page = 0;
        double w = 0, h = 0;
        // Only the per-page size lines yield all three values, so the rest of the output is passed
        // over. Sizes are in points, 72 to the inch: 595.276 * 25.4 / 72 is 210 mm. If pdfinfo
        // cannot run, nothing matches and the list stays empty, which fails the callers' page
        // counts.
        if (std::sscanf(line, "Page %d size: %lf x %lf", &page, &w, &h) == 3) sizes.emplace_back(w * 25.4 / 72, h * 25.4 / 72);
    }
    return sizes;
}

TEST(DeckGeometry, ThePdfOfEachLayoutHasItsPages) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("kavrin-deck-geometry-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<PrintCard> cards;
    // Four cards give the page counts below: one Home sheet is 2 pages, a print shop needs 4 * 2 =
    // 8, and a gutter fold with 3 to a page needs 2.
    for (int n : {10, 12, 15, 16})
        cards.push_back({n, 'B', n == 10, "Card " + std::to_string(n), "A short text.", {}});
    struct Case {
        DeckLayoutKind kind;
        double bleed;
        const char* paper;
        double w, h;  // every page, mm
        int pages;
    } cases[] = {
        {DeckLayoutKind::Home, 0, "A4", 210, 297, 2},
        {DeckLayoutKind::Home, 3, "Letter", 215.9, 279.4, 2},
        {DeckLayoutKind::PrintShop, 3, "A4", 69, 94, 8},
        {DeckLayoutKind::GutterFold, 0, "A4", 210, 297, 2},
        {DeckLayoutKind::Calibrate, 0, "Letter", 215.9, 279.4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        PrintOptions options{*PaperByName(c.paper), "Fixture", fs::path(Repo()) / "assets" / "resources" / "Fonts"};
        options.layout = c.kind;
        options.bleedMm = c.bleed;
        // Low ink is tried along with one of the layouts, so it has no case of its own.
        options.lowInk = c.kind == DeckLayoutKind::GutterFold;
        const fs::path pdf = dir / "deck.pdf";
        std::string error;
        int pages = 0;
        ASSERT_TRUE(WriteDeckPdf(c.kind == DeckLayoutKind::Calibrate ? std::vector<PrintCard>{} : cards, options, pdf, error,
                                 nullptr, &pages))
            << error;
        // The count the writer reports is checked apart from the count read back from the file, so
        // the two cannot drift from each other.
        EXPECT_EQ(pages, c.pages);
        const auto sizes = PageSizes(pdf);
        ASSERT_EQ(static_cast<int>(sizes.size()), c.pages);
        for (const auto& [w, h] : sizes) {
            // The tolerance is wider than kEps because pdfinfo prints rounded points.
            EXPECT_NEAR(w, c.w, 0.05);
            EXPECT_NEAR(h, c.h, 0.05);
        }
    }
    fs::remove_all(dir);
}

TEST(DeckGeometry, TheCommandTakesEachLayout) {
    const fs::path dir = fs::temp_directory_path() / ("kavrin-deck-command-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string out = (dir / "x.pdf").string(), content = Repo() + "/assets/content";
    using Options = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Options options;
        std::vector<std::string> plain;
        // In these cases 0 means printed and 2 means that the options or names do not go together
        // or cannot be read.
        int status;
        // The tutorial has seven cards: 7 * 2 = 14 pages for a print shop, 3 for a gutter fold at
        // 3 a page, and 4 for Home with 3 mm of bleed, where six fit on a side.
        int pages;  // when printed
    } cases[] = {
        {{{"--print-shop", ""}}, {"Tuto"}, 0, 14},
        {{{"--print-shop", ""}, {"--bleed", "0"}}, {"Tuto"}, 0, 14},
        {{{"--gutter-fold", ""}, {"--low-ink", ""}}, {"Tuto"}, 0, 3},
        {{{"--bleed", "3"}, {"--back-offset", "1.5,-0.5"}}, {"Tuto"}, 0, 4},
        {{{"--calibrate", ""}, {"--back-offset", "-1,2"}}, {}, 0, 2},
        {{{"--print-shop", ""}, {"--gutter-fold", ""}}, {"Tuto"}, 2, 0},
        {{{"--calibrate", ""}}, {"Tuto"}, 2, 0},
        {{{"--bleed", "12"}}, {"Tuto"}, 2, 0},
        {{{"--bleed", "3mm"}}, {"Tuto"}, 2, 0},
        {{{"--back-offset", "1"}}, {"Tuto"}, 2, 0},
        {{{"--print-shop", ""}, {"--back-offset", "1,1"}}, {"Tuto"}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front().first + " " + c.options.back().first + " " + c.options.back().second);
        // All cases write to the same path, so the file of the case before must go first, or a
        // refused command would seem to have printed.
        fs::remove(out);
        Options options = c.options;
        options.push_back({"--out", out});
        options.push_back({"--content", content});
        EXPECT_EQ(DeckCommand(options, c.plain, ""), c.status);
        // A file that is missing or unreadable gives 0 sizes, so it fails here too.
        if (c.status == 0) EXPECT_EQ(static_cast<int>(PageSizes(out).size()), c.pages);
        else EXPECT_FALSE(fs::exists(out));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrin::tools
