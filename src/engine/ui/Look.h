#pragma once
// How every screen is drawn for the eyes at the table: the size of its
// words and high contrast. Screens are built once, in their own sizes and
// colours; the look is applied where they are measured and drawn, the same
// way on every screen, so a change shows at once everywhere.
//
// Larger text: a text may grow up to the scale times its size as far as its
// box allows without a word being cut (its box keeps a little air); a box
// sized to its text grows with it. High contrast: words and signs become
// nearly white (or, drawn dark, nearly black), flat surfaces darker (or, when
// light, lighter), pictures stay as drawn.
#include "engine/core/Math.h"

namespace engine {

namespace look {

inline constexpr float kScales[] = {1.0f, 1.3f, 1.6f};

float TextScale();
bool HighContrast();
void Set(float textScale, bool highContrast);
// Changes with every change of the look (what a text measured is kept by).
unsigned Generation();

// Relative luminance (0 black, 1 white) of a colour's red, green and blue.
float Luminance(Color c);
// WCAG's contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(Color a, Color b);
// The colours of the contrast look: of words and signs, and of surfaces.
Color Foreground(Color c);
Color Surface(Color c);

}  // namespace look
}  // namespace engine
