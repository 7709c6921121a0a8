/*
 * Sizes the rectangle to the part of the texture that uvRect covers: half of 256 gives 128.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"

namespace engine {

void RawImage::SetNativeSize() {
    if (texture)
        SetNativeSizeFrom({texture->width() * uvRect.width, texture->height() * uvRect.height});
}

}  // namespace engine
