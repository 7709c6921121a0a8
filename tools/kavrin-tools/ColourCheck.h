#pragma once
// States that only colour tells apart, for the eyes of the colour-blind: the
// screens are seen through a simulation of deuteranopia and of protanopia
// (the two common red-green kinds, at full strength); two states whose
// pictures differ, but whose differences all but vanish in a simulation,
// say something with colour alone.
#include <string>
#include <vector>

#include "LayoutCheck.h"

namespace kavrin::tools {

enum class ColourVision { Deuteranopia, Protanopia };

// A screen as the check keeps it: a quarter of its size each way, RGB.
struct StatePicture {
    std::string state;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

StatePicture Shrink(const std::string& state, const ScreenPixels& screen, int factor = 4);
// The colour a pixel shows to that eye (sRGB bytes in and out).
void SeenAs(ColourVision vision, const uint8_t in[3], uint8_t out[3]);
// Every pair of pictures that colour alone tells apart, as
// "A and B (deuteranopia)".
std::vector<std::string> ColourOnlyPairs(const std::vector<StatePicture>& pictures);

}  // namespace kavrin::tools
