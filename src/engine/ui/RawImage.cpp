/*
 * Sizes an image to the texture part it shows; only an untextured one changes colour under high
 * contrast.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/Look.h"

#include "engine/render/Texture.h"

namespace engine {

void RawImage::SetNativeSize() {
    // A texture 256 wide with uvRect.width 0.5 gives 128.
    if (texture)
        SetNativeSizeFrom({texture->width() * uvRect.width, texture->height() * uvRect.height});
}

Color RawImage::LookColor() const { return texture ? color : look::Surface(color); }

}  // namespace engine
