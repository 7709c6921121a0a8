/*
 * Shows the override sprite before the image's own, and sizes the rectangle from whichever
 * applies; with neither, the size stays.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Sprite.h"

namespace engine {

const Sprite* Image::activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }

void Image::SetNativeSize() {
    if (const Sprite* s = activeSprite()) SetNativeSizeFrom(s->size());
}

}  // namespace engine
