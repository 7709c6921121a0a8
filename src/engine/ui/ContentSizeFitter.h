#pragma once
// Sizes its rectangle to what the layout group (or text) on it needs: a
// scroll view's content grows with its list.
#include "engine/core/Object.h"

namespace engine {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
    void SetLayout();
};

}  // namespace engine
