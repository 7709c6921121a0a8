#include "HiddenNumbers.h"

#include "SourceFile.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The printed picture: 55 x 35 mm, the picture scaled to cover it.
constexpr double kPictureWidthMm = 55, kPictureHeightMm = 35;

// Where the number is looked for, in pixels of its own frame around its
// centre: half as high as a number may usefully be, and as wide as its
// digits; around it, a band of what it is read against.
constexpr int kHalfHeight = 30;
constexpr int kHalfWidthPerDigit = 20;
constexpr int kBand = 10;
// What the digits are read against: the pixels a little way out from them
// (past the soft edge of their strokes).
constexpr int kEdge = 2, kNear = 7;
// Those are too mixed to measure against when their lighter fifth stands
// this far from their darker fifth.
constexpr double kBusyBand = 1.6;
// ... or when drawing of the digits' own shade fills this share of them in
// their box besides them.
constexpr double kStray = 0.25;

double Linear(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of an sRGB pixel, 0 (black) to 1 (white).
double Luminance(uint32_t argb) {
    return 0.2126 * Linear((argb >> 16) & 255) + 0.7152 * Linear((argb >> 8) & 255) + 0.0722 * Linear(argb & 255);
}

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// The split of `values` into two groups that differ most (Otsu's method on
// the logarithm of the luminance, as the eye sees lightness).
double Split(const std::vector<double>& values) {
    std::vector<double> logs;
    logs.reserve(values.size());
    for (double v : values) logs.push_back(std::log(v + 0.05));
    std::sort(logs.begin(), logs.end());
    const size_t n = logs.size();
    std::vector<double> prefix(n + 1, 0);
    for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + logs[i];
    double best = -1, cut = logs.empty() ? 0 : logs.front();
    for (size_t i = 1; i < n; ++i) {
        if (logs[i] == logs[i - 1]) continue;
        const double w0 = static_cast<double>(i), w1 = static_cast<double>(n - i);
        const double m0 = prefix[i] / w0, m1 = (prefix[n] - prefix[i]) / w1;
        const double between = w0 * w1 * (m0 - m1) * (m0 - m1);
        if (between > best) {
            best = between;
            cut = (logs[i] + logs[i - 1]) / 2;
        }
    }
    return std::exp(cut) - 0.05;
}

// A card picture is 660 x 420; a PNG that claims more than this a side is
// refused before it is decoded (a small file can claim gigabytes of pixels).
constexpr uint32_t kMaxSide = 8192;

// The width and height a PNG file's header claims; false when it is no PNG.
bool PngSize(const fs::path& file, uint32_t& width, uint32_t& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR") return false;
    auto be = [&](int at) { return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3]; };
    width = be(16);
    height = be(20);
    return true;
}

struct Picture {
    cairo_surface_t* surface = nullptr;
    ~Picture() {
        if (surface) cairo_surface_destroy(surface);
    }
    bool Read(const fs::path& file) {
        uint32_t w = 0, h = 0;
        if (!IsRegularFile(file) || !PngSize(file, w, h) || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
            return false;
        surface = cairo_image_surface_create_from_png(file.string().c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || width() <= 0) return false;
        cairo_surface_flush(surface);
        return true;
    }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    bool At(int x, int y, uint32_t& pixel) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        pixel = reinterpret_cast<const uint32_t*>(row)[x];
        return true;
    }
};

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The number's neighbourhood sampled in its own frame: u along its line,
// v down across it, the centre at (0, 0); NaN off the picture.
class Frame {
public:
    Frame(int halfWidth, int halfHeight) : _hw(halfWidth), _hh(halfHeight), _lum(Width() * Height(), std::nan("")) {}
    int Width() const { return 2 * _hw + 1; }
    int Height() const { return 2 * _hh + 1; }
    double& At(int u, int v) { return _lum[Index(u, v)]; }
    double At(int u, int v) const { return _lum[Index(u, v)]; }
    size_t Index(int u, int v) const { return static_cast<size_t>((v + _hh) * Width() + (u + _hw)); }
    int hw() const { return _hw; }
    int hh() const { return _hh; }

private:
    int _hw, _hh;
    std::vector<double> _lum;
};

// The groups of neighbouring pixels on one side of `cut` that lie wholly
// inside the box |u| < hw, |v| < hh: what is drawn there and nowhere else.
std::vector<bool> Islands(const Frame& f, int hw, int hh, double cut, bool light) {
    std::vector<bool> mark(f.Width() * static_cast<size_t>(f.Height()), false), seen(mark.size(), false);
    auto side = [&](int u, int v) {
        const double l = f.At(u, v);
        return !std::isnan(l) && (l > cut) == light;
    };
    for (int v0 = -f.hh(); v0 <= f.hh(); ++v0)
        for (int u0 = -f.hw(); u0 <= f.hw(); ++u0) {
            if (seen[f.Index(u0, v0)] || !side(u0, v0)) continue;
            std::vector<std::pair<int, int>> group, todo = {{u0, v0}};
            seen[f.Index(u0, v0)] = true;
            bool enclosed = true;
            while (!todo.empty()) {
                auto [u, v] = todo.back();
                todo.pop_back();
                group.push_back({u, v});
                if (std::abs(u) >= hw || std::abs(v) >= hh) enclosed = false;
                for (auto [du, dv] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nu = u + du, nv = v + dv;
                    if (std::abs(nu) > f.hw() || std::abs(nv) > f.hh() || seen[f.Index(nu, nv)] || !side(nu, nv)) continue;
                    seen[f.Index(nu, nv)] = true;
                    todo.push_back({nu, nv});
                }
            }
            if (enclosed && group.size() >= 12)
                for (auto [u, v] : group) mark[f.Index(u, v)] = true;
        }
    return mark;
}

}  // namespace

HiddenNumberMeasure MeasureHiddenNumber(const fs::path& file, const DeckReveal& reveal, const std::string& text) {
    HiddenNumberMeasure m;
    Picture picture;
    if (!picture.Read(file)) return m;
    m.read = true;
    const double mmPerPixel = std::max(kPictureWidthMm / picture.width(), kPictureHeightMm / picture.height());
    const double a = reveal.tilt * 3.14159265358979 / 180, cosA = std::cos(a), sinA = std::sin(a);
    // The picture script puts the number's centre on the pixel int(at * size).
    const double cx = std::floor(reveal.atX * picture.width()), cy = std::floor(reveal.atY * picture.height());
    const int halfWidth = static_cast<int>(text.size()) * kHalfWidthPerDigit + 4;
    Frame f(halfWidth + kBand, kHalfHeight + kBand);
    std::vector<double> inside;
    for (int v = -f.hh(); v <= f.hh(); ++v)
        for (int u = -f.hw(); u <= f.hw(); ++u) {
            // A point of the number's frame in the picture, turned as the script turns it.
            const int x = static_cast<int>(std::lround(cx + u * cosA + v * sinA));
            const int y = static_cast<int>(std::lround(cy - u * sinA + v * cosA));
            uint32_t pixel = 0;
            if (!picture.At(x, y, pixel)) continue;
            f.At(u, v) = Luminance(pixel);
            if (std::abs(u) < halfWidth && std::abs(v) < kHalfHeight) inside.push_back(f.At(u, v));
        }
    if (inside.empty()) return m;
    // The digits are islands of one side of the split, drawn inside their
    // box and touching nothing beyond it; the side with more of them is theirs.
    const double cut = Split(inside);
    std::vector<bool> digits;
    size_t most = 0;
    bool inkLight = false;
    for (bool light : {false, true}) {
        std::vector<bool> islands = Islands(f, halfWidth, kHalfHeight, cut, light);
        const size_t n = static_cast<size_t>(std::count(islands.begin(), islands.end(), true));
        if (n > most) {
            most = n;
            digits = std::move(islands);
            inkLight = light;
        }
    }
    if (most < 20) return m;
    // Drawing of the digits' shade in their box that runs out of it: an edge,
    // a frame, a shape the number lies across, where part of it is lost.
    size_t stray = 0;
    for (int v = -kHalfHeight + 1; v < kHalfHeight; ++v)
        for (int u = -halfWidth + 1; u < halfWidth; ++u) {
            const double l = f.At(u, v);
            if (!std::isnan(l) && (l > cut) == inkLight && !digits[f.Index(u, v)]) ++stray;
        }
    // What they are read against: the pixels just around them.
    std::vector<double> ink, around;
    int top = f.hh(), bottom = -f.hh();
    for (int v = -f.hh(); v <= f.hh(); ++v)
        for (int u = -f.hw(); u <= f.hw(); ++u) {
            const double l = f.At(u, v);
            if (std::isnan(l)) continue;
            if (digits[f.Index(u, v)]) {
                ink.push_back(l);
                top = std::min(top, v);
                bottom = std::max(bottom, v);
                continue;
            }
            int near = 99;
            for (int dv = -kNear; dv <= kNear; ++dv)
                for (int du = -kNear; du <= kNear; ++du) {
                    const int nu = u + du, nv = v + dv;
                    if (std::abs(nu) <= f.hw() && std::abs(nv) <= f.hh() && digits[f.Index(nu, nv)])
                        near = std::min(near, std::max(std::abs(du), std::abs(dv)));
                }
            if (near > kEdge && near <= kNear) around.push_back(l);
        }
    if (around.empty()) return m;
    m.found = true;
    m.busy = static_cast<double>(stray) > kStray * static_cast<double>(most) ||
             Ratio(Quantile(around, 0.2), Quantile(around, 0.8)) > kBusyBand;
    // Against the part of its surroundings nearest its own shade: a number
    // must read everywhere around it, not only on average.
    m.contrast = Ratio(Quantile(ink, 0.5), Quantile(around, inkLight ? 0.9 : 0.1));
    m.heightMm = (bottom - top + 1) * mmPerPixel;
    return m;
}

std::string HiddenNumberProblem(const DeckCard& card, const DeckReveal& reveal, const fs::path& picture) {
    const std::string text = std::to_string(reveal.number);
    const HiddenNumberMeasure m = MeasureHiddenNumber(picture, reveal, text);
    const std::string who = "card " + std::to_string(card.number) + ": the hidden number " + text;
    if (!m.read)  // a missing picture is told on its own
        return PathExists(picture) ? "card " + std::to_string(card.number) + ": its picture " +
                                         picture.filename().string() +
                                         " cannot be read as a PNG of at most 8192 pixels a side, so its hidden number " +
                                         text + " cannot be seen: draw it again (scripts/gen-cards.py)"
                                   : std::string();
    if (m.busy)
        return who + " lies on a part of the picture too mixed to read it against: place it (\"at\") where the picture is plain";
    if (!m.found) return who + " does not show where its \"at\" says: draw the picture again (scripts/gen-cards.py)";
    if (m.heightMm < kHiddenMinMm)
        return who + " measures " + Fixed(m.heightMm) +
               " mm tall at print size: at least 3 mm, or nobody reads it once found (draw it larger, and clear of any "
               "drawing it runs into)";
    if (m.contrast < kHiddenMinContrast)
        return who + " stands " + Fixed(m.contrast) +
               " : 1 against what lies around it: at least 3 : 1, a shade of the same colour but another lightness";
    return {};
}

}  // namespace kavrin::tools
