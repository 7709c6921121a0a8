#pragma once
// Touches no element: only remembers the last opacity it was given, for code
// that reads the fade state itself.
#include "toolkit/ColorAnimator.h"

namespace Nolvarine {

class StatusColorAnimator : public ColorAnimator {
public:
    float alpha = 0;
    Data Find(std::vector<engine::Transform*> transforms) override;
    void Set(const Data& data, engine::Color color) override;
    void SetAlpha(const Data& data, float a) override;
};

}  // namespace Nolvarine
