#pragma once
// What the renderer's files share: pictures handed to the GPU in the order
// it keeps them (see GlApi.h).
#include <cstdint>
#include <vector>

namespace engine::gl {

// Red-first pixels into the order a picture sampled smoothly is kept in.
void ToGpuOrder(std::vector<uint8_t>& px);
// Into the bound texture: pixels already in the GPU's order, or red-first
// ones (null pixels leave a render target's contents undefined).
void TexImageReady(int w, int h, const uint8_t* px, bool nearest);
void TexImage(int w, int h, const uint8_t* rgba, bool nearest = false);

}  // namespace engine::gl
