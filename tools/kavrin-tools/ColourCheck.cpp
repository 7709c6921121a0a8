#include "ColourCheck.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kavrin::tools {

namespace {

// Linear RGB to what the eye without one kind of cone sees (Machado,
// Oliveira and Fernandes' model at full severity).
constexpr float kDeuteranopia[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                       {0.280085f, 0.672501f, 0.047413f},
                                       {-0.011820f, 0.042940f, 0.968881f}};
constexpr float kProtanopia[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                     {0.114503f, 0.786281f, 0.099216f},
                                     {-0.003882f, -0.048116f, 1.051998f}};

const std::array<float, 256>& ToLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float s = static_cast<float>(i) / 255.0f;
            t[static_cast<size_t>(i)] = s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

uint8_t ToByte(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(s * 255));
}

int Apart(const uint8_t* a, const uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
    return d;
}

// Pixels count as different from 40 levels apart in some channel (well above
// the renderer's own noise); a state must differ in at least this share of
// its pixels for colour to be what tells it apart.
constexpr int kApart = 40;
constexpr double kLeastChanged = 0.004;
// In a simulation the difference has vanished when fewer than this share
// of the changed pixels still stand 24 levels apart.
constexpr int kStillApart = 24;
constexpr double kMostVanished = 0.2;

}  // namespace

void SeenAs(ColourVision vision, const uint8_t in[3], uint8_t out[3]) {
    const auto& m = vision == ColourVision::Deuteranopia ? kDeuteranopia : kProtanopia;
    const auto& lin = ToLinear();
    const float r = lin[in[0]], g = lin[in[1]], b = lin[in[2]];
    for (int i = 0; i < 3; ++i) out[i] = ToByte(m[i][0] * r + m[i][1] * g + m[i][2] * b);
}

StatePicture Shrink(const std::string& state, const ScreenPixels& screen, int factor) {
    StatePicture p;
    p.state = state;
    p.width = screen.width / factor;
    p.height = screen.height / factor;
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const size_t i = (static_cast<size_t>(y * factor + dy) * screen.width + x * factor + dx) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += screen.rgba[i + c];
                }
            for (int c = 0; c < 3; ++c)
                p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] = static_cast<uint8_t>(sum[c] / (factor * factor));
        }
    return p;
}

std::vector<std::string> ColourOnlyPairs(const std::vector<StatePicture>& pictures) {
    // Each picture as each eye sees it, worked out once.
    std::vector<std::array<std::vector<uint8_t>, 2>> seen(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        for (int v = 0; v < 2; ++v) {
            std::vector<uint8_t>& out = seen[i][static_cast<size_t>(v)];
            out.resize(pictures[i].rgb.size());
            for (size_t p = 0; p + 2 < out.size(); p += 3)
                SeenAs(v == 0 ? ColourVision::Deuteranopia : ColourVision::Protanopia, &pictures[i].rgb[p], &out[p]);
        }
    std::vector<std::string> found;
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            const StatePicture &pa = pictures[a], &pb = pictures[b];
            if (pa.width != pb.width || pa.height != pb.height) continue;
            const size_t n = pa.rgb.size() / 3;
            std::vector<size_t> changed;
            for (size_t p = 0; p < n; ++p)
                if (Apart(&pa.rgb[p * 3], &pb.rgb[p * 3]) >= kApart) changed.push_back(p);
            if (changed.size() < kLeastChanged * static_cast<double>(n)) continue;  // the same screen
            for (int v = 0; v < 2; ++v) {
                const auto &sa = seen[a][static_cast<size_t>(v)], &sb = seen[b][static_cast<size_t>(v)];
                size_t still = 0;
                for (size_t p : changed) still += Apart(&sa[p * 3], &sb[p * 3]) >= kStillApart ? 1 : 0;
                if (static_cast<double>(still) < kMostVanished * static_cast<double>(changed.size())) {
                    found.push_back(pa.state + " and " + pb.state + (v == 0 ? " (deuteranopia)" : " (protanopia)"));
                    break;
                }
            }
        }
    return found;
}

}  // namespace kavrin::tools
