#pragma once
// Prints a deck of poker-size cards (63 x 88 mm) as a PDF, laid out as
// DeckGeometry says: for double-sided printing at home, for a print shop,
// folded, or the printer's calibration sheet.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DeckGeometry.h"

namespace kavrin::tools {

struct PrintCard {
    int number = 0;
    char band = 0;  // 'B', 'R', 'J', 'V' or 0 (grey)
    bool start = false;
    std::string title;
    std::string text;
    std::filesystem::path picture;  // empty or missing: a plain panel
};

struct RGB {
    double r, g, b;  // 0..1
};
// The colours of the bands, the same as the discard pictures of the game.
RGB BandColour(char band);

struct PrintOptions {
    Paper paper;
    std::string adventureTitle;       // on every back
    std::filesystem::path fontsDir;   // DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSerif.ttf
    DeckLayoutKind layout = DeckLayoutKind::Home;
    double bleedMm = 0;
    double backOffsetXMm = 0, backOffsetYMm = 0;  // as seen from the front
    bool lowInk = false;  // backs without their dark fill
    PrintLayout Layout() const { return {layout, paper, bleedMm, backOffsetXMm, backOffsetYMm}; }
};

// False with `error` set when the file cannot be written, a font is missing
// or the layout cannot be made. `pages` gets the number of pages written.
// `overfull` gets the cards whose text does not fit even at the smallest size.
bool WriteDeckPdf(const std::vector<PrintCard>& cards, const PrintOptions& options,
                  const std::filesystem::path& out, std::string& error, std::vector<int>* overfull = nullptr,
                  int* pages = nullptr);

// One card as a PNG picture at `dpi`, its front and, beside it, its back, as
// the printer draws them (an author's look at a card while writing it).
// False with `error` when it cannot be drawn or written; `fits` tells whether
// the text fits on the card.
bool WriteCardPng(const PrintCard& card, const PrintOptions& options, const std::filesystem::path& out,
                  std::string& error, bool* fits = nullptr, double dpi = 300);

}  // namespace kavrin::tools
