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
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SdlBackend;
}

namespace kavrin::tools {

struct LayoutFinding {
    std::string rule;    // "text-contrast", "text-cut", "text-overflow", "text-off-screen", "text-small", "text-word-broken",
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

// A drawn screen: RGBA bytes, rows from the bottom up (as the screen's
// coordinates run).
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The contrast rule, measured from the pixels drawn: every text the players
// read now stands out from what lies behind it by at least 4.5 to 1 (the
// WCAG's AA level for text). `draw` draws the screen as it stands and reads
// it back; it is called twice, once with the texts and once without them,
// and the colours of each text's strokes are set against the pixels behind
// them. Texts dimmed on purpose (a paused countdown, a switched-off section)
// and the words of controls that cannot be pressed now are left out, as
// the WCAG leaves out inactive parts.
inline constexpr float kMinContrast = 4.5f;
std::vector<LayoutFinding> CheckContrast(const std::function<ScreenPixels()>& draw);

// The screen as the desktop renderer draws it now (layouts brought up to
// date, every pixel drawn again), read back.
ScreenPixels DrawnPixels(engine::SdlBackend& sdl);

}  // namespace kavrin::tools
