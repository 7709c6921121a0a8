#include "engine/ui/Look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine::look {

namespace {
float g_scale = 1;
bool g_contrast = false;
unsigned g_generation = 1;

float Linear(float s) { return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); }

Color Mix(Color c, Color to, float t) { return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t, c.a}; }

// The luminance that tells a light colour from a dark one (mid grey).
constexpr float kMiddle = 0.18f;
}  // namespace

float TextScale() { return g_scale; }
bool HighContrast() { return g_contrast; }

void Set(float textScale, bool highContrast) {
    textScale = std::clamp(std::isfinite(textScale) ? textScale : 1.0f, 1.0f, 2.0f);
    if (textScale == g_scale && highContrast == g_contrast) return;
    g_scale = textScale;
    g_contrast = highContrast;
    ++g_generation;
    Engine::Get().MarkDirty();
}

unsigned Generation() { return g_generation; }

float Luminance(Color c) {
    return 0.2126f * Linear(std::clamp(c.r, 0.0f, 1.0f)) + 0.7152f * Linear(std::clamp(c.g, 0.0f, 1.0f)) +
           0.0722f * Linear(std::clamp(c.b, 0.0f, 1.0f));
}

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Light words go nearly white and keep a touch of their hue, so an accent
// still reads as one; dark words go nearly black.
Color Foreground(Color c) {
    if (Luminance(c) >= kMiddle * 0.6f) {
        Color out = Mix(c, {1, 1, 1, c.a}, 0.55f);
        // Saturated colours (a red, an amber) stay lighter than a plain mix.
        for (int i = 0; i < 6 && Luminance(out) < 0.72f; ++i) out = Mix(out, {1, 1, 1, c.a}, 0.35f);
        return out;
    }
    return Mix(c, {0, 0, 0, c.a}, 0.85f);
}

// Dark surfaces go darker, light ones lighter: the words on them stand out.
Color Surface(Color c) {
    if (Luminance(c) < kMiddle) return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a};
    return Mix(c, {1, 1, 1, c.a}, 0.5f);
}

}  // namespace engine::look
