#pragma once
// Sets its canvas's scaleFactor from the screen size.
#include "engine/core/Object.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;   // 0 width, 1 height, blended in log space
    // Re-chooses the match at every layout: 1 (by the height) when the screen
    // is at least as wide, for its height, as the reference, else 0. A screen
    // that turns or a window that is resized is then scaled as a fresh start
    // at its new size would be.
    bool matchFollowsAspect = false;
    float scaleFactor = 1;          // ConstantPixelSize
    float referencePixelsPerUnit = 100;
    float defaultSpriteDPI = 96;    // ConstantPhysicalSize

    // The factor for a screen of this size (pure).
    float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
    // The match a screen of this size takes (1: by the height, 0: by the width).
    float MatchFor(float screenWidth, float screenHeight) const;
    // Applies it to the canvas on this object and sizes the canvas rectangle.
    void Apply();
};

}  // namespace engine
