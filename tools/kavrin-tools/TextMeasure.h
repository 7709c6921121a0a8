#pragma once
// Text extents from the real font rasteriser, without a window: headless
// runs then lay texts out exactly as the desktop draws them.
namespace kavrin::tools {

// Installs the measurer for the rest of the process (idempotent).
void UseRealTextMeasure();

}  // namespace kavrin::tools
