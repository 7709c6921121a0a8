/*
 * Writes colour or opacity straight into one shared material, so the transforms and data arguments
 * go unused and Find returns null.
 */
#include "toolkit/SingleMatColorAnimate.h"

namespace Nolvarine {

ColorAnimator::Data SingleMatColorAnimate::Find(std::vector<engine::Transform*>) { return nullptr; }

void SingleMatColorAnimate::Set(const Data&, engine::Color color) {
    if (mat) mat->SetColor(color);
}

void SingleMatColorAnimate::SetAlpha(const Data&, float a) {
    if (!mat) return;
    engine::Color c = mat->color();
    c.a = a;
    mat->SetColor(c);
}

}  // namespace Nolvarine
