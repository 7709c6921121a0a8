#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor > 0 ? scaleFactor : 1;
    case ScaleMode::ConstantPhysicalSize:
        return dpi > 0 && defaultSpriteDPI > 0 ? dpi / defaultSpriteDPI : 1;
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    // The divisions and logarithms below need positive values, so a zero or negative size gives
    // scale 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blend in log space so that a screen twice as wide and half as high
    // keeps scale 1 at match 0.5.
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With reference 1080x1920, a 2160x1920 screen and match 0.5, the logs are 1 and 0, which
    // blend to 0.5 and give a scale of about 1.41.
    float logScale = std::log2(sx) * (1 - t) + std::log2(sy) * t;
    return std::exp2(logScale);
}

float CanvasScaler::MatchFor(float w, float h) const {
    // w/h >= rw/rh, compared without division so an exactly equal aspect
    // ratio scales by the height.
    return static_cast<double>(w) * referenceResolution.y >= static_cast<double>(h) * referenceResolution.x ? 1.0f : 0.0f;
}

void CanvasScaler::Apply() {
    if (matchFollowsAspect && Screen::width > 0 && Screen::height > 0)
        matchWidthOrHeight = MatchFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    if (auto* c = GetComponent<Canvas>())
        c->scaleFactor = ComputeScaleFactor(static_cast<float>(Screen::width), static_cast<float>(Screen::height), Screen::dpi);
}

}  // namespace engine
