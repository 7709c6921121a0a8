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

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kW = DeckLayout::kCardWidthMm, kH = DeckLayout::kCardHeightMm;
// Everything a player must read keeps this far from the cut, so a cut a
// little off the mark takes nothing away.
constexpr double kSafe = 3.0;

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
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {  // the sequence runs past the end
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

bool Covers(const Face& f, const std::string& text) {
    if (!f.ft) return false;
    for (char32_t cp : CodePoints(text))
        if (cp >= 0x20 && FT_Get_Char_Index(f.ft, cp) == 0) return false;
    return true;
}

struct Fonts {
    Face sans, bold, serif;
    Face cjk;  // optional: Chinese texts, which the DejaVu faces lack
    ~Fonts() {
        for (Face* f : {&sans, &bold, &serif, &cjk})
            if (f->cairo) cairo_font_face_destroy(f->cairo);
    }
    // The face for `text`: `preferred` when it has every glyph, else the Chinese one when that has them.
    cairo_font_face_t* For(const Face& preferred, const std::string& text) const {
        return Covers(preferred, text) || !Covers(cjk, text) ? preferred.cairo : cjk.cairo;
    }
};

Face LoadFace(const fs::path& file, std::string& error) {
    FT_Library lib = FreeType();
    FT_Face face = nullptr;
    if (!lib || !fs::is_regular_file(file) || FT_New_Face(lib, file.string().c_str(), 0, &face) != 0) {
        error = "cannot load the font " + file.string();
        return {};
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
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
    return e.x_advance;
}

// Greedy line breaking at spaces, as on the screen: a no-break space (the
// tables put one before ! ? : ; » and the like) holds its neighbours
// together, and a word longer than the line stands alone.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
    std::vector<std::string> lines;
    size_t p = 0;
    while (p <= text.size()) {
        size_t nl = text.find('\n', p);
        std::string para = text.substr(p, nl == std::string::npos ? std::string::npos : nl - p);
        std::string line;
        size_t w = 0;
        while (w < para.size()) {
            size_t sp = para.find(' ', w);
            std::string word = para.substr(w, sp == std::string::npos ? std::string::npos : sp - w);
            w = sp == std::string::npos ? para.size() : sp + 1;
            if (word.empty()) continue;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(cr, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            // Chinese has no spaces: a run too long for the line breaks between characters.
            while (TextWidth(cr, line) > width) {
                size_t cut = 0, next = 0;
                while (next < line.size()) {
                    size_t n = next + 1;
                    while (n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) ++n;
                    if (cut > 0 && TextWidth(cr, line.substr(0, n)) > width) break;
                    cut = next = n;
                }
                if (cut == 0 || cut >= line.size()) break;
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
    cairo_move_to(cr, cx - TextWidth(cr, s) / 2, baseline);
    cairo_show_text(cr, s.c_str());
}

void Star(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 10; ++k) {
        double rr = k % 2 == 0 ? r : r * 0.45;
        double a = k * 3.14159265358979 / 5 - 3.14159265358979 / 2;
        if (k == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

bool DarkOn(char band) { return band == 'J'; }  // dark text on the yellow band

void Picture(cairo_t* cr, const fs::path& file, double x, double y, double w, double h) {
    cairo_surface_t* img = nullptr;
    if (!file.empty() && fs::is_regular_file(file)) img = cairo_image_surface_create_from_png(file.string().c_str());
    if (img && cairo_surface_status(img) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(img) > 0) {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        double sx = w / cairo_image_surface_get_width(img), sy = h / cairo_image_surface_get_height(img);
        double s = std::max(sx, sy);  // cover the frame, keep the picture's shape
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
    if (img) cairo_surface_destroy(img);
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
}

// False when the text does not fit even at the smallest size.
bool DrawFront(cairo_t* cr, const Fonts& fonts, const PrintCard& card) {
    cairo_rectangle(cr, 0, 0, kW, kH);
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
    const double titleX = kSafe + 3 + TextWidth(cr, number);
    const double titleRight = kW - kSafe - (card.start ? 9 : 1.5);
    double size = 10;
    cairo_font_face_t* titleFace = fonts.For(fonts.bold, card.title);
    Font(cr, titleFace, size);
    while (size > 6.5 && TextWidth(cr, card.title) > titleRight - titleX) Font(cr, titleFace, size -= 0.5);
    std::vector<std::string> title = Wrap(cr, card.title, titleRight - titleX);
    SetColour(cr, onBand);
    double ty = title.size() > 1 ? bandTop + 4.3 : bandTop + bandH / 2 + Pt(size) * 0.36;
    for (size_t i = 0; i < title.size() && i < 2; ++i) {
        cairo_move_to(cr, titleX, ty + i * Pt(size) * 1.1);
        cairo_show_text(cr, title[i].c_str());
    }
    if (card.start) {
        // White with a dark edge: it stands out on every band colour.
        Star(cr, kW - kSafe - 4.5, bandTop + bandH / 2, 3.8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 0.25);
        cairo_stroke(cr);
    }
    // The picture: 55 x 35 mm, the shape of the generated art.
    const double picY = bandTop + bandH + 1.5;
    Picture(cr, card.picture, 4, picY, 55, 35);
    // The text, as large as fits.
    const double textX = kSafe + 1.5, textW = kW - 2 * kSafe - 3;
    const double textTop = picY + 35 + 2.5, textBottom = kH - kSafe - 1;
    double points = 10.5;
    std::vector<std::string> lines;
    for (;; points -= 0.25) {
        Font(cr, fonts.For(fonts.serif, card.text), points);
        lines = Wrap(cr, card.text, textW);
        if (lines.size() * Pt(points) * 1.22 <= textBottom - textTop || points <= 6) break;
    }
    SetColour(cr, kInk);
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_move_to(cr, textX, textTop + Pt(points) * (0.9 + 1.22 * i));
        cairo_show_text(cr, lines[i].c_str());
    }
    return lines.size() * Pt(points) * 1.22 <= textBottom - textTop;
}

void DrawBack(cairo_t* cr, const Fonts& fonts, const PrintCard& card, const std::string& adventure) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    SetColour(cr, kBackFace);
    cairo_fill(cr);
    // The band colour runs along the foot of the back too: the discard
    // colour can be seen without turning the card over.
    cairo_rectangle(cr, kSafe, kH - kSafe - 7, kW - 2 * kSafe, 7);
    SetColour(cr, BandColour(card.band));
    cairo_fill(cr);
    cairo_rectangle(cr, kSafe, kSafe, kW - 2 * kSafe, kH - 2 * kSafe);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    Font(cr, fonts.bold.cairo, 11);
    SetColour(cr, kGold);
    CentredText(cr, "KAVRIN", kW / 2, 14);
    Font(cr, fonts.bold.cairo, 54);
    SetColour(cr, kCream);
    CentredText(cr, std::to_string(card.number), kW / 2, 54);
    Font(cr, fonts.For(fonts.sans, adventure), 8.5);
    std::vector<std::string> name = Wrap(cr, adventure, kW - 2 * kSafe - 6);
    for (size_t i = 0; i < name.size() && i < 2; ++i) CentredText(cr, name[i], kW / 2, 66 + i * Pt(8.5) * 1.2);
    if (card.start) {
        cairo_rectangle(cr, kSafe, 19, kW - 2 * kSafe, 9);
        SetColour(cr, kGold);
        cairo_fill(cr);
        Font(cr, fonts.bold.cairo, 14);
        SetColour(cr, kInk);
        CentredText(cr, "START", kW / 2, 26.2);
    }
}

// Short marks in the margin at every card edge, kept off the cards.
void CutMarks(cairo_t* cr, const Paper& paper) {
    auto [x0, y0] = DeckLayout::Front(paper, 0);
    const double x1 = x0 + 3 * kW, y1 = y0 + 3 * kH;
    const double gap = 1.0, len = std::min(5.0, std::min(x0, y0) - gap - 0.5);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.2);
    for (int i = 0; i <= 3; ++i) {
        double x = x0 + i * kW, y = y0 + i * kH;
        cairo_move_to(cr, x, y0 - gap);
        cairo_line_to(cr, x, y0 - gap - len);
        cairo_move_to(cr, x, y1 + gap);
        cairo_line_to(cr, x, y1 + gap + len);
        cairo_move_to(cr, x0 - gap, y);
        cairo_line_to(cr, x0 - gap - len, y);
        cairo_move_to(cr, x1 + gap, y);
        cairo_line_to(cr, x1 + gap + len, y);
    }
    cairo_stroke(cr);
}

}  // namespace

std::optional<Paper> PaperByName(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "a4") return Paper{"A4", 210, 297};
    if (n == "letter") return Paper{"Letter", 215.9, 279.4};
    return std::nullopt;
}

RGB BandColour(char band) {
    switch (band) {
        case 'B': return {70 / 255.0, 108 / 255.0, 168 / 255.0};
        case 'R': return {184 / 255.0, 82 / 255.0, 56 / 255.0};
        case 'J': return {232 / 255.0, 196 / 255.0, 64 / 255.0};
        case 'V': return {112 / 255.0, 146 / 255.0, 84 / 255.0};
        default: return {150 / 255.0, 140 / 255.0, 128 / 255.0};
    }
}

std::pair<double, double> DeckLayout::Front(const Paper& paper, int slot) {
    const double x0 = (paper.widthMm - 3 * kCardWidthMm) / 2, y0 = (paper.heightMm - 3 * kCardHeightMm) / 2;
    return {x0 + (slot % 3) * kCardWidthMm, y0 + (slot / 3) * kCardHeightMm};
}

std::pair<double, double> DeckLayout::Back(const Paper& paper, int slot) {
    return Front(paper, (slot / 3) * 3 + (2 - slot % 3));
}

bool WriteDeckPdf(const std::vector<PrintCard>& cards, const PrintOptions& options, const fs::path& out,
                  std::string& error, std::vector<int>* overfull) {
    Fonts fonts;
    if (!(fonts.sans = LoadFace(options.fontsDir / "DejaVuSans.ttf", error)).cairo) return false;
    if (!(fonts.bold = LoadFace(options.fontsDir / "DejaVuSans-Bold.ttf", error)).cairo) return false;
    if (!(fonts.serif = LoadFace(options.fontsDir / "DejaVuSerif.ttf", error)).cairo) return false;
    std::string noCjk;
    fonts.cjk = LoadFace(options.fontsDir / "NotoSansCJK-Subset.otf", noCjk);  // only where it is bundled
    const Paper& paper = options.paper;
    cairo_surface_t* surface =
        cairo_pdf_surface_create(out.string().c_str(), paper.widthMm * kPointsPerMm, paper.heightMm * kPointsPerMm);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, (options.adventureTitle + " - cards").c_str());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    for (size_t first = 0; first < cards.size(); first += DeckLayout::kPerPage) {
        const size_t count = std::min<size_t>(DeckLayout::kPerPage, cards.size() - first);
        for (int side = 0; side < 2; ++side) {
            for (size_t i = 0; i < count; ++i) {
                auto [x, y] = side == 0 ? DeckLayout::Front(paper, static_cast<int>(i))
                                        : DeckLayout::Back(paper, static_cast<int>(i));
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rectangle(cr, 0, 0, kW, kH);
                cairo_clip(cr);
                if (side == 0) {
                    if (!DrawFront(cr, fonts, cards[first + i]) && overfull) overfull->push_back(cards[first + i].number);
                } else {
                    DrawBack(cr, fonts, cards[first + i], options.adventureTitle);
                }
                cairo_restore(cr);
            }
            CutMarks(cr, paper);
            cairo_show_page(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + out.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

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
    const int width = static_cast<int>(std::ceil((2 * kW + kGap) * scale)), height = static_cast<int>(std::ceil(kH * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_translate(cr, side == 0 ? 0 : kW + kGap, 0);
        cairo_rectangle(cr, 0, 0, kW, kH);
        cairo_clip(cr);
        if (side == 0) {
            const bool fit = DrawFront(cr, fonts, card);
            if (fits) *fits = fit;
        } else {
            DrawBack(cr, fonts, card, options.adventureTitle);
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
