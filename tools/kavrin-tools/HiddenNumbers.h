#pragma once
// Hidden numbers measured on the card picture as printed: a number drawn into
// the picture (a reveal with "hidden") must be hard to notice but easy to read
// once noticed, at least 3 mm tall and at least 3 : 1 against what lies
// around it. The picture script draws it where the reveal's "at" says,
// tilted by its "tilt"; the measure looks there, in the number's own frame.
#include <filesystem>
#include <string>

#include "Deck.h"

namespace kavrin::tools {

inline constexpr double kHiddenMinMm = 3.0;
inline constexpr double kHiddenMinContrast = 3.0;

struct HiddenNumberMeasure {
    bool read = false;    // the picture could be read
    bool found = false;   // something stands out where the number should be
    bool busy = false;    // what lies around it is too mixed to measure against
    double heightMm = 0;  // the digits' height at print size
    double contrast = 0;  // the digits against what lies around them, as x : 1
};

// `text` is the number as drawn; the picture is printed 55 x 35 mm.
HiddenNumberMeasure MeasureHiddenNumber(const std::filesystem::path& picture, const DeckReveal& reveal,
                                        const std::string& text);

// What is wrong with a hidden number of card `card`, in one sentence; empty
// when it meets the rule.
std::string HiddenNumberProblem(const DeckCard& card, const DeckReveal& reveal, const std::filesystem::path& picture);

}  // namespace kavrin::tools
