#pragma once
// The band of captions over every screen (media/CaptionOverlay): made once
// per process, on a canvas of its own drawn above everything and kept
// across scene changes. Each scene makes sure it is there.
namespace kavrin::scenes {

void EnsureCaptionBand();

}  // namespace kavrin::scenes
