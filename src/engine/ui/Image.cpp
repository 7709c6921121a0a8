/*
 * Picks the sprite to show, the override first, and its colour in the high-contrast look.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Look.h"

#include "engine/ui/Sprite.h"

namespace engine {

const Sprite* Image::activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

void Image::SetNativeSize() {
    if (const Sprite* s = activeSprite()) SetNativeSizeFrom(s->size());
}

Color Image::LookColor() const {
    if (!sprite && !overrideSprite) return look::Surface(color);
    // Each channel must exceed 0.95, so a yellow with no blue counts as tinted.
    if (color.r > 0.95f && color.g > 0.95f && color.b > 0.95f) return color;  // a picture as drawn
    return look::Luminance(color) >= 0.18f ? look::Foreground(color) : look::Surface(color);
}

}  // namespace engine
