/*
 * Draws a deck into a PDF, or one card's front and back into a PNG, with cairo. WriteDeckPdf takes
 * the page geometry from LayOutDeck, loads the fonts, then for each page scales the context to
 * millimetres, clips to each face's painted area and moves the origin to its trim corner.
 * DrawFront and DrawBack therefore work in card coordinates and serve WriteCardPng unchanged. The
 * text helpers measure and draw with whatever font the context holds, so Font has to be called
 * before TextWidth, Wrap or CentredText. Cut and fold marks are drawn last, in page coordinates.
 */
#include "DeckPdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/LineBreaks.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// A PDF surface counts in points, 72 to the inch, while the drawing here is in millimetres.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kW = CardSize::kWidthMm, kH = CardSize::kHeightMm;
// Print shops ask for pictures of 300 pixels an inch at their printed size.
constexpr double kShopDpi = 300;
// Everything a player must read keeps this far from the cut, so a cut a
// little off the mark takes nothing away.
constexpr double kSafe = 3.0;

// The contexts are scaled to millimetres, so cairo wants font sizes in them too: 10.5 points is
// about 3.7 mm.
double Pt(double points) { return points / kPointsPerMm; }  // a font size in points, in mm

const RGB kInk{0.10, 0.08, 0.07};
const RGB kPaper{0.98, 0.96, 0.91};
const RGB kBackFace{0.16, 0.12, 0.10};
const RGB kGold{0.91, 0.72, 0.26};
const RGB kCream{0.96, 0.92, 0.83};

void SetColour(cairo_t* cr, RGB c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// The FreeType library lives for the process: cairo may release its font
// faces after the document is written.
FT_Library FreeType() {
    // Set up once, on first use. A failure leaves null, which LoadFace turns into an error.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

struct Face {
    cairo_font_face_t* cairo = nullptr;
    FT_Face ft = nullptr;  // owned by the cairo face
};

// The code points of a UTF-8 text (a broken sequence reads as U+FFFD).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that follow the lead byte; a stray continuation byte or an
        // invalid lead gives -1, costs one U+FFFD and moves on by one byte.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {  // the sequence runs past the end
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, and each following byte adds six. For C3
        // A9, C3 & 1F is 3, and 3 << 6 with 29 (hex) added gives E9, an e with an acute accent.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

bool Covers(const Face& f, const std::string& text) {
    if (!f.ft) return false;
    // Control characters such as line breaks are passed over, since fonts need no glyph for them.
    // Glyph index 0 is FreeType's sign for a missing character, and one of those is enough to
    // refuse the face.
    for (char32_t cp : CodePoints(text))
        if (cp >= 0x20 && FT_Get_Char_Index(f.ft, cp) == 0) return false;
    return true;
}

struct Fonts {
    Face sans, bold, serif;
    Face cjk;  // optional: Chinese texts, which the DejaVu faces lack
    // Holds one reference to each loaded face and drops it here, also when a later font fails to
    // load. Pass the struct by reference: a copy would drop the same references again.
    ~Fonts() {
        for (Face* f : {&sans, &bold, &serif, &cjk})
            if (f->cairo) cairo_font_face_destroy(f->cairo);
    }
    // The face for `text`: `preferred` when it has every glyph, else the Chinese one when that has them.
    cairo_font_face_t* For(const Face& preferred, const std::string& text) const {
        // The choice is made for the whole string, so one text is never set in two faces. When
        // neither has every glyph, the preferred one stays.
        return Covers(preferred, text) || !Covers(cjk, text) ? preferred.cairo : cjk.cairo;
    }
};

Face LoadFace(const fs::path& file, std::string& error) {
    FT_Library lib = FreeType();
    FT_Face face = nullptr;
    // The order matters: the library must exist before FT_New_Face may use it.
    if (!lib || !fs::is_regular_file(file) || FT_New_Face(lib, file.string().c_str(), 0, &face) != 0) {
        error = "cannot load the font " + file.string();
        return {};
    }
    // Cairo does not take over the FreeType face by itself, so its release is tied to the cairo
    // face as user data. Calling FT_Done_Face here instead would take the font away while cairo
    // can still draw with it.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo identifies user data by the address of the key, hence a static whose contents do not
    // matter.
    static const cairo_user_data_key_t key{};
    // The FreeType face goes when cairo lets go of the font face.
    cairo_font_face_set_user_data(cf, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    return {cf, face};
}

void Font(cairo_t* cr, cairo_font_face_t* face, double points) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, Pt(points));
}

double TextWidth(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The advance, not the width of the ink: it includes the space around the letters, so text
    // placed after it follows on correctly.
    return e.x_advance;
}

// Greedy line breaking at spaces, as on the screen: a no-break space (the
// tables put one before ! ? : ; » and the like) holds its neighbours
// together, and a word longer than the line stands alone.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
    std::vector<std::string> lines;
    size_t p = 0;
    // The <= lets an empty text give one empty line, and a text ending in a line break give an
    // empty last line.
    while (p <= text.size()) {
        size_t nl = text.find('\n', p);
        std::string para = text.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
        std::string line;
        size_t w = 0;
        while (w < para.size()) {
            size_t sp = para.find(' ', w);
            std::string word = para.substr(w, sp == std::string::npos ? std::string::npos : sp - w);
            w = sp == std::string::npos ? para.size() : sp + 1;
            // Leading and repeated spaces produce empty words; skipping them joins the rest with
            // single spaces.
            if (word.empty()) continue;
            std::string candidate = line.empty() ? word : line + " " + word;
            // The first word on a line is taken whatever its width; the loop below cuts it if it
            // is too long, in any script.
            if (!line.empty() && TextWidth(cr, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            // Chinese has no spaces: a run too long for the line breaks between characters.
            while (TextWidth(cr, line) > width) {
                // cut is the byte length of the longest prefix that fits and next the end of the
                // last character looked at. Both step over whole UTF-8 characters, so a character
                // is not split.
                size_t cut = 0, next = 0;
                while (next < line.size()) {
                    size_t n = next + 1;
                    while (n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) ++n;
                    // The first character is accepted without measuring, so each piece holds at
                    // least one and the text gets shorter.
                    if (cut > 0 && TextWidth(cr, line.substr(0, n)) > width) break;
                    cut = next = n;
                }
                // A single character wider than the line is left as it is; trying to cut it would
                // never end.
                if (cut == 0 || cut >= line.size()) break;
                // The loop relies on the answer being above 0 and on a character boundary: with 0
                // the line would not shrink.
                cut = engine::LineCut(line, cut);  // where the app's own text layout would cut
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        p = nl + 1;
    }
    return lines;
}

void CentredText(cairo_t* cr, const std::string& s, double cx, double baseline) {
    // Centred by advance width; baseline is the foot of the letters, not the middle of the text.
    cairo_move_to(cr, cx - TextWidth(cr, s) / 2, baseline);
    cairo_show_text(cr, s.c_str());
}

void Star(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 10; ++k) {
        double rr = k % 2 == 0 ? r : r * 0.45;
        // Ten points, 36 degrees apart, alternate between the outer and the inner radius. The
        // first lies at -90 degrees, which is straight up because y runs down. The path is left
        // open to the caller for filling or stroking.
        double a = k * 3.14159265358979 / 5 - 3.14159265358979 / 2;
        if (k == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

bool DarkOn(char band) { return band == 'J'; }  // dark text on the yellow band

// The picture resampled to exactly `dpi` pixels an inch at its printed size,
// covering the frame (null when it cannot be made).
cairo_surface_t* Resampled(cairo_surface_t* img, double w, double h, double dpi) {
    // A 55 x 35 mm frame at 300 dpi becomes 650 x 413 pixels. At least one pixel each way keeps
    // the surface valid for tiny frames.
    const int pw = std::max(1, static_cast<int>(std::lround(w / 25.4 * dpi)));
    const int ph = std::max(1, static_cast<int>(std::lround(h / 25.4 * dpi)));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    cairo_t* c = cairo_create(out);
    const double sx = static_cast<double>(pw) / cairo_image_surface_get_width(img);
    const double sy = static_cast<double>(ph) / cairo_image_surface_get_height(img);
    // The larger scale covers both directions; the excess is cut off equally on both sides by the
    // translation below.
    const double s = std::max(sx, sy);
    cairo_translate(c, (pw - cairo_image_surface_get_width(img) * s) / 2, (ph - cairo_image_surface_get_height(img) * s) / 2);
    cairo_scale(c, s, s);
    cairo_set_source_surface(c, img, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the picture has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_flush(out);
    return out;
}

// Draws the picture cropped to its frame, or a plain grey frame when there is none or it cannot be
// read, so a missing picture does not stop the deck.
void Picture(cairo_t* cr, const fs::path& file, double x, double y, double w, double h, bool shopResolution) {
    cairo_surface_t* img = nullptr;
    if (!file.empty() && fs::is_regular_file(file)) img = cairo_image_surface_create_from_png(file.string().c_str());
    // For a bad file cairo returns a surface in an error state, not null, so the status has to be
    // checked as well.
    if (img && cairo_surface_status(img) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(img) > 0) {
        if (shopResolution) {
            // The resampled copy takes the place of the original, which is released here; the one
            // release at the end then serves both cases.
            cairo_surface_t* exact = Resampled(img, w, h, kShopDpi);
            cairo_surface_destroy(img);
            img = exact;
        }
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        double sx = w / cairo_image_surface_get_width(img), sy = h / cairo_image_surface_get_height(img);
        double s = std::max(sx, sy);  // cover the frame, keep the picture's shape
        // The excess falls evenly outside the frame, where the clip hides it. A square picture in
        // a 55 x 35 frame is drawn 55 mm high and loses 10 mm at the top and at the bottom.
        cairo_translate(cr, x + (w - cairo_image_surface_get_width(img) * s) / 2,
                        y + (h - cairo_image_surface_get_height(img) * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_rectangle(cr, x, y, w, h);
        cairo_set_source_rgb(cr, 0.8, 0.78, 0.74);
        cairo_fill(cr);
    }
    // Cairo keeps its own reference for as long as the drawing needs the picture. A surface in an
    // error state is released here too.
    if (img) cairo_surface_destroy(img);
    // Outlined after the clip is gone, or the outer half of the line would be cut away.
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
}

// How a face is printed, beyond the card itself.
struct FaceStyle {
    double bleed = 0;     // the paper colour and the back's fill run this far past the cut
    bool shopPictures = false;
    bool lowInk = false;
};

// False when the text does not fit even at the smallest size.
bool DrawFront(cairo_t* cr, const Fonts& fonts, const PrintCard& card, const FaceStyle& style) {
    // The paper colour runs into the bleed on all four sides; on a folded card the caller's clip
    // stops it at the fold.
    cairo_rectangle(cr, -style.bleed, -style.bleed, kW + 2 * style.bleed, kH + 2 * style.bleed);
    SetColour(cr, kPaper);
    cairo_fill(cr);
    // The colour band with the card number and title.
    const double bandTop = kSafe, bandH = 10;
    cairo_rectangle(cr, kSafe, bandTop, kW - 2 * kSafe, bandH);
    SetColour(cr, BandColour(card.band));
    cairo_fill(cr);
    const RGB onBand = DarkOn(card.band) ? kInk : RGB{1, 1, 1};
    const std::string number = std::to_string(card.number);
    Font(cr, fonts.bold.cairo, number.size() > 2 ? 15 : 18);
    SetColour(cr, onBand);
    cairo_move_to(cr, kSafe + 1.5, bandTop + bandH - 2.4);
    cairo_show_text(cr, number.c_str());
    // Measured while the number's font is still set, so this must come before the title's Font
    // call. It leaves 1.5 mm between number and title.
    const double titleX = kSafe + 3 + TextWidth(cr, number);
    // The star reaches to 3.8 mm left of its centre at 55.5, so on a start card the title ends at
    // 51 mm.
    const double titleRight = kW - kSafe - (card.start ? 9 : 1.5);
    double size = 10;
    cairo_font_face_t* titleFace = fonts.For(fonts.bold, card.title);
    Font(cr, titleFace, size);
    while (size > 6.5 && TextWidth(cr, card.title) > titleRight - titleX) Font(cr, titleFace, size -= 0.5);
    // The size has gone down in half points until the title fits on one line or 6.5 points is
    // reached; a title still too long is wrapped at that size.
    std::vector<std::string> title = Wrap(cr, card.title, titleRight - titleX);
    SetColour(cr, onBand);
    // Two lines start near the top of the band. One line is centred: the baseline goes 0.36 of the
    // size below the middle, about half the height of a capital.
    double ty = title.size() > 1 ? bandTop + 4.3 : bandTop + bandH / 2 + Pt(size) * 0.36;
    for (size_t i = 0; i < title.size() && i < 2; ++i) {
        cairo_move_to(cr, titleX, ty + i * Pt(size) * 1.1);
        cairo_show_text(cr, title[i].c_str());
    }
    if (card.start) {
        // White with a dark edge: it stands out on every band colour.
        Star(cr, kW - kSafe - 4.5, bandTop + bandH / 2, 3.8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept for the outline that follows.
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 0.25);
        cairo_stroke(cr);
    }
    // The picture: 55 x 35 mm, the shape of the generated art.
    const double picY = bandTop + bandH + 1.5;
    Picture(cr, card.picture, 4, picY, 55, 35, style.shopPictures);
    // The text, as large as fits.
    const double textX = kSafe + 1.5, textW = kW - 2 * kSafe - 3;
    // The text has from 52 to 84 mm, so 32 mm: 7 lines at 10.5 points or 12 at the smallest size,
    // 6.
    const double textTop = picY + 35 + 2.5, textBottom = kH - kSafe - 1;
    double points = 10.5;
    std::vector<std::string> lines;
    // Each size needs a fresh wrap, because smaller letters also put more words on a line. The
    // quarter-point steps are exact in binary, so the loop meets 6 exactly.
    for (;; points -= 0.25) {
        Font(cr, fonts.For(fonts.serif, card.text), points);
        lines = Wrap(cr, card.text, textW);
        if (lines.size() * Pt(points) * 1.22 <= textBottom - textTop || points <= 6) break;
    }
    SetColour(cr, kInk);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first baseline lies 0.9 of the size below the top, room for the tall letters; the
        // rest follow at the 1.22 line spacing used in the fit test.
        cairo_move_to(cr, textX, textTop + Pt(points) * (0.9 + 1.22 * i));
        cairo_show_text(cr, lines[i].c_str());
    }
    // The loop also ends at 6 points without a fit, so the test is repeated for the answer.
    return lines.size() * Pt(points) * 1.22 <= textBottom - textTop;
}

// Same card coordinates and clip as DrawFront. The order of drawing counts: the frame comes after
// the foot band, so its line stays whole where they meet.
void DrawBack(cairo_t* cr, const Fonts& fonts, const PrintCard& card, const std::string& adventure, const FaceStyle& style) {
    // Low ink: the dark fill goes, the lines and letters turn dark on the paper.
    const RGB fill = style.lowInk ? kPaper : kBackFace, line = style.lowInk ? kInk : kGold,
              number = style.lowInk ? kInk : kCream;
    cairo_rectangle(cr, -style.bleed, -style.bleed, kW + 2 * style.bleed, kH + 2 * style.bleed);
    SetColour(cr, fill);
    cairo_fill(cr);
    // The band colour runs along the foot of the back too: the discard
    // colour can be seen without turning the card over.
    cairo_rectangle(cr, kSafe, kH - kSafe - 7, kW - 2 * kSafe, 7);
    SetColour(cr, BandColour(card.band));
    cairo_fill(cr);
    // ...and its letter, the one the app names the discard by (B35): the
    // colour alone would tell only some players.
    if (card.band != 0 && card.band != ' ') {
        Font(cr, fonts.bold.cairo, 14);
        SetColour(cr, DarkOn(card.band) ? kInk : RGB{1, 1, 1});
        CentredText(cr, std::string(1, card.band), kW / 2, kH - kSafe - 1.6);
    }
    cairo_rectangle(cr, kSafe, kSafe, kW - 2 * kSafe, kH - 2 * kSafe);
    SetColour(cr, line);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    Font(cr, fonts.bold.cairo, 11);
    SetColour(cr, line);
    CentredText(cr, "KAVRIN", kW / 2, 14);
    Font(cr, fonts.bold.cairo, 54);
    SetColour(cr, number);
    CentredText(cr, std::to_string(card.number), kW / 2, 54);
    // The name keeps the colour set for the number above.
    Font(cr, fonts.For(fonts.sans, adventure), 8.5);
    if (style.lowInk) SetColour(cr, kInk);
    std::vector<std::string> name = Wrap(cr, adventure, kW - 2 * kSafe - 6);
    // At most two lines, with baselines at 66 and about 69.6 mm, clear of the foot band that
    // starts at 78.
    for (size_t i = 0; i < name.size() && i < 2; ++i) CentredText(cr, name[i], kW / 2, 66 + i * Pt(8.5) * 1.2);
    if (card.start) {
        cairo_rectangle(cr, kSafe, 19, kW - 2 * kSafe, 9);
        SetColour(cr, line);
        // Low ink outlines the bar where the normal back fills it; the word is dark either way, on
        // gold or on the paper colour.
        if (style.lowInk) {
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        Font(cr, fonts.bold.cairo, 14);
        SetColour(cr, kInk);
        CentredText(cr, "START", kW / 2, 26.2);
    }
}

void Lines(cairo_t* cr, const std::vector<LineMm>& lines, bool dashed) {
    if (lines.empty()) return;
    // The save and restore keep the dash pattern from reaching whatever is drawn next.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.2);
    if (dashed) {
        const double dash[] = {1.0, 0.8};
        cairo_set_dash(cr, dash, 2, 0);
    }
    for (const LineMm& l : lines) {
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The calibration sheet. The front's scales are labelled with what to type:
// a back cross seen d mm to the right of the front's (or below it) asks for
// --back-offset -d, so the label at +d reads -d.
void Scales(cairo_t* cr, double cx, double cy, bool labelled, const Fonts& fonts) {
    constexpr int kReach = 20;  // mm each way
    cairo_set_line_width(cr, 0.15);
    SetColour(cr, kInk);
    for (int d = -kReach; d <= kReach; ++d) {
        // A tick for every millimetre, longer at the fives and longest at the tens. Negative d
        // works as well, since the remainder is only compared with 0.
        const double tick = d % 10 == 0 ? 3.5 : d % 5 == 0 ? 2.5 : 1.4;
        cairo_move_to(cr, cx + d, cy - tick);
        cairo_line_to(cr, cx + d, cy + tick);
        cairo_move_to(cr, cx - tick, cy + d);
        cairo_line_to(cr, cx + tick, cy + d);
    }
    cairo_stroke(cr);
    if (!labelled) return;
    Font(cr, fonts.sans.cairo, 6);
    for (int d = -kReach; d <= kReach; d += 5) {
        if (d == 0) continue;
        const std::string label = std::to_string(-d);
        CentredText(cr, label, cx + d, cy - 4.5);
        if (d == 5 || d == -5) continue;  // the scale across has its 5s where these would go
        cairo_move_to(cr, cx + 4.5, cy + d + Pt(6) * 0.35);
        cairo_show_text(cr, label.c_str());
    }
}

void Cross(cairo_t* cr, double cx, double cy) {
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 0.25);
    // The arms reach 24 mm, 4 beyond the scales, so their ends stay visible.
    cairo_move_to(cr, cx - 24, cy);
    cairo_line_to(cr, cx + 24, cy);
    cairo_move_to(cr, cx, cy - 24);
    cairo_line_to(cr, cx, cy + 24);
    cairo_stroke(cr);
    // The stroke before has emptied the path; otherwise cairo would join the circle to the last
    // arm with a line.
    cairo_arc(cr, cx, cy, 1.2, 0, 2 * 3.14159265358979);
    cairo_stroke(cr);
}

void Paragraphs(cairo_t* cr, const Fonts& fonts, const std::vector<std::string>& lines, double x, double y, double width) {
    Font(cr, fonts.sans.cairo, 9);
    SetColour(cr, kInk);
    for (const std::string& para : lines) {
        // y is the next baseline: it moves down by 1.3 times the size for each line, then 1.5 mm
        // more after each paragraph.
        for (const std::string& line : Wrap(cr, para, width)) {
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, line.c_str());
            y += Pt(9) * 1.3;
        }
        y += 1.5;
    }
}

// Needs a page whose cross is set, which WriteDeckPdf checks before calling. The cross centre
// already carries the mirroring and the offset, so nothing is moved here.
void DrawCalibration(cairo_t* cr, const Fonts& fonts, const PageGeometry& page, const PrintOptions& options) {
    const double W = page.widthMm, H = page.heightMm, cx = page.cross->x, cy = page.cross->y;
    Font(cr, fonts.bold.cairo, 14);
    SetColour(cr, kInk);
    const bool front = page.side == CardSide::Front;
    CentredText(cr, front ? "Printer calibration: front" : "Printer calibration: back", W / 2, 22);
    if (front) {
        const std::string offset = options.backOffsetXMm != 0 || options.backOffsetYMm != 0
                                       ? " This sheet was printed with the backs already moved; the crosses meet when the offset is right."
                                       : "";
        Paragraphs(cr, fonts,
                   {"1. Print this sheet on both sides of one sheet, flipped on the long edge, at 100 % (actual size).",
                    "2. The line at the foot of this side is 100 mm long. If it is not, the printer scales the page: "
                    "choose actual size and print again.",
                    "3. Hold the sheet up to a light with this side towards you. The arrow of the other side must point "
                    "up; if it points down, the printer flips on the short edge: change that and print again.",
                    "4. Read the two scales where the circle of the other side's cross falls, and print the deck with "
                    "--back-offset X,Y: X from the scale across, Y from the scale down, as read (0,0 when the crosses "
                    "meet)." + offset},
                   20, 34, W - 40);
        Scales(cr, cx, cy, true, fonts);
        Cross(cr, cx, cy);
        Font(cr, fonts.sans.cairo, 7);
        cairo_move_to(cr, cx + 26, cy + Pt(7) * 0.35);
        cairo_show_text(cr, "X");
        CentredText(cr, "Y", cx, cy + 29);
        // The 100 mm check.
        const double y = H - 28, x0 = (W - 100) / 2;
        cairo_set_line_width(cr, 0.3);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x0 + 100, y);
        for (double x : {x0, x0 + 100}) {
            cairo_move_to(cr, x, y - 3);
            cairo_line_to(cr, x, y + 3);
        }
        cairo_stroke(cr);
        Font(cr, fonts.sans.cairo, 8);
        CentredText(cr, "100 mm", W / 2, y - 2);
    } else {
        // No labels on the back: it is read through the sheet against the front's numbers.
        Scales(cr, cx, cy, false, fonts);
        Cross(cr, cx, cy);
        // Seen through the sheet this arrow points up when the printer flips
        // on the long edge, as the deck's backs need.
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, cx, cy - 34);
        cairo_line_to(cr, cx, cy - 64);
        cairo_stroke(cr);
        // The head's base, at 60 mm, overlaps the stem's end at 64, so no gap shows between them.
        cairo_move_to(cr, cx, cy - 70);
        cairo_line_to(cr, cx - 5, cy - 60);
        cairo_line_to(cr, cx + 5, cy - 60);
        cairo_close_path(cr);
        cairo_fill(cr);
        Font(cr, fonts.bold.cairo, 10);
        CentredText(cr, "UP", cx, cy - 74);
    }
}


}  // namespace

// Used for the front's title band and the back's foot band, so the two sides agree. Any letter not
// listed, 0 and blank included, gets the default colour.
RGB BandColour(char band) {
    switch (band) {
        case 'B': return {70 / 255.0, 108 / 255.0, 168 / 255.0};
        case 'R': return {184 / 255.0, 82 / 255.0, 56 / 255.0};
        case 'J': return {232 / 255.0, 196 / 255.0, 64 / 255.0};
        case 'V': return {112 / 255.0, 146 / 255.0, 84 / 255.0};
        default: return {150 / 255.0, 140 / 255.0, 128 / 255.0};
    }
}

// On failure it returns false with error set, and pages is left alone. Cards whose text does not
// fit are no failure: they are drawn, and their printed numbers, not their indexes, are added to
// overfull once each. That list is not cleared first.
bool WriteDeckPdf(const std::vector<PrintCard>& cards, const PrintOptions& options, const fs::path& out,
                  std::string& error, std::vector<int>* overfull, int* pages) {
    const DeckGeometry geometry = LayOutDeck(options.Layout(), static_cast<int>(cards.size()));
    if (!geometry.ok()) {
        error = geometry.error;
        return false;
    }
    Fonts fonts;
    // Each font is stored before it is tested, so the ones already loaded are released by fonts on
    // an early return.
    if (!(fonts.sans = LoadFace(options.fontsDir / "DejaVuSans.ttf", error)).cairo) return false;
    if (!(fonts.bold = LoadFace(options.fontsDir / "DejaVuSans-Bold.ttf", error)).cairo) return false;
    if (!(fonts.serif = LoadFace(options.fontsDir / "DejaVuSerif.ttf", error)).cairo) return false;
    // A separate message, so that the absence of this optional font does not leave text in the
    // caller's error.
    std::string noCjk;
    fonts.cjk = LoadFace(options.fontsDir / "NotoSansCJK-Subset.otf", noCjk);  // only where it is bundled
    const PageGeometry& first = geometry.pages.front();
    cairo_surface_t* surface =
        cairo_pdf_surface_create(out.string().c_str(), first.widthMm * kPointsPerMm, first.heightMm * kPointsPerMm);
    // Cairo reports failure through the surface's status and returns a surface even then, which
    // still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    const std::string title = options.layout == DeckLayoutKind::Calibrate ? "Printer calibration" : options.adventureTitle + " - cards";
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(surface);
    FaceStyle style;
    style.bleed = options.bleedMm;
    style.shopPictures = options.layout == DeckLayoutKind::PrintShop;
    style.lowInk = options.lowInk;
    for (const PageGeometry& page : geometry.pages) {
        // The size has to be set before anything is drawn on the page.
        cairo_pdf_surface_set_size(surface, page.widthMm * kPointsPerMm, page.heightMm * kPointsPerMm);
        // Start each page from a clean matrix: without this the scale of about 2.83 would multiply
        // from page to page.
        cairo_identity_matrix(cr);
        cairo_scale(cr, kPointsPerMm, kPointsPerMm);
        if (page.cross) DrawCalibration(cr, fonts, page, options);
        for (const PlacedFace& face : page.faces) {
            cairo_save(cr);
            // The painted area is in page coordinates, so the clip must come before the move to
            // the trim corner.
            cairo_rectangle(cr, face.paint.x, face.paint.y, face.paint.w, face.paint.h);
            cairo_clip(cr);
            cairo_translate(cr, face.trim.x, face.trim.y);
            const PrintCard& card = cards[static_cast<size_t>(face.card)];
            if (face.side == CardSide::Front) {
                // DrawFront stands first in the condition so that the card is drawn even when
                // overfull is null.
                if (!DrawFront(cr, fonts, card, style) && overfull &&
                    std::find(overfull->begin(), overfull->end(), card.number) == overfull->end())
                    overfull->push_back(card.number);
            } else {
                DrawBack(cr, fonts, card, options.adventureTitle, style);
            }
            cairo_restore(cr);
        }
        Lines(cr, page.cutMarks, false);
        Lines(cr, page.foldMarks, true);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so errors such as a full disk can still turn
    // up here. The status is therefore read after this and before the surface is destroyed.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    if (pages) *pages = static_cast<int>(geometry.pages.size());
    return true;
}

// Draws one card without bleed, front on the left and back on the right. fits, when given, is set
// as soon as the front is drawn, so it holds the answer even if writing the file then fails.
bool WriteCardPng(const PrintCard& card, const PrintOptions& options, const fs::path& out, std::string& error,
                  bool* fits, double dpi) {
    Fonts fonts;
    if (!(fonts.sans = LoadFace(options.fontsDir / "DejaVuSans.ttf", error)).cairo) return false;
    if (!(fonts.bold = LoadFace(options.fontsDir / "DejaVuSans-Bold.ttf", error)).cairo) return false;
    if (!(fonts.serif = LoadFace(options.fontsDir / "DejaVuSerif.ttf", error)).cairo) return false;
    std::string noCjk;
    fonts.cjk = LoadFace(options.fontsDir / "NotoSansCJK-Subset.otf", noCjk);  // only where it is bundled
    constexpr double kGap = 4;  // between the front and the back, in mm
    const double scale = dpi / 25.4;
    // Rounded up so that the last part of a pixel is not lost: at 300 dpi, 130 x 88 mm becomes
    // 1536 x 1040 pixels.
    const int width = static_cast<int>(std::ceil((2 * kW + kGap) * scale)), height = static_cast<int>(std::ceil(kH * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 image is black; the white shows in the gap between the two sides.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    FaceStyle style;
    style.lowInk = options.lowInk;
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The back starts at 67 mm, the card's width plus the gap. The save and restore undo both
        // the move and the clip before the next side.
        cairo_translate(cr, side == 0 ? 0 : kW + kGap, 0);
        cairo_rectangle(cr, 0, 0, kW, kH);
        cairo_clip(cr);
        if (side == 0) {
            const bool fit = DrawFront(cr, fonts, card, style);
            if (fits) *fits = fit;
        } else {
            DrawBack(cr, fonts, card, options.adventureTitle, style);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace kavrin::tools
