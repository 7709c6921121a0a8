#pragma once
// Looks at what the open screens show, the way a careful reviewer looks at a
// screenshot: texts that do not fit their box or leave the screen, labels
// that touch the edge of their button or panel or run into another control,
// the same words twice on one screen, controls that overlap, touch or are too
// small for a finger, texts too small to read, a word cut in two at the end
// of a line, a Chinese character left alone on a line.
//
// Sizes are those of a 540x960 phone, in proportion on other screens (the
// smaller of the width and height ratios): 44 px for a control's side,
// 14 px for a text, 3 px between two controls, 2 px around a text.
#include <string>
#include <vector>

namespace kavrin::tools {

struct LayoutFinding {
    std::string rule;    // "text-cut", "text-overflow", "text-off-screen", "text-small", "text-word-broken",
                         // "text-lone-char", "label-edge", "text-edge",
                         // "text-on-control", "text-repeated", "control-small", "control-overlap",
                         // "control-touch", "control-off-screen"
    std::string where;   // object path
    std::string detail;  // what was measured
    std::string Describe() const { return rule + ": " + where + ": " + detail; }
};

// Checks every visible text and every control the players can reach in the
// loaded scenes (layouts are brought up to date first).
std::vector<LayoutFinding> CheckLayout();

}  // namespace kavrin::tools
