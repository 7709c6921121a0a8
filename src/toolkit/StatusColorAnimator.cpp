/*
 * Keeps just the alpha of each colour it is given; Find returns null because no element is
 * touched.
 */
#include "toolkit/StatusColorAnimator.h"

namespace Nolvarine {

ColorAnimator::Data StatusColorAnimator::Find(std::vector<engine::Transform*>) { return nullptr; }
void StatusColorAnimator::Set(const Data&, engine::Color color) { alpha = color.a; }
void StatusColorAnimator::SetAlpha(const Data&, float a) { alpha = a; }

}  // namespace Nolvarine
