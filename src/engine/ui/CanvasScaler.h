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
    float scaleFactor = 1;          // ConstantPixelSize
    float referencePixelsPerUnit = 100;
    float defaultSpriteDPI = 96;    // ConstantPhysicalSize

    // The factor for a screen of this size (pure).
    float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
    // Applies it to the canvas on this object and sizes the canvas rectangle.
    void Apply();
};

}  // namespace engine
