#pragma once
// Prints a deck: poker-size cards (63 x 88 mm), nine to a page, fronts on
// one page and their backs on the next, the backs mirrored left to right so
// that a double-sided print (flipped on the long edge) puts each back behind
// its front. Cut marks stand in the margins at every card edge.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::tools {

struct PrintCard {
    int number = 0;
    char band = 0;  // 'B', 'R', 'J', 'V' or 0 (grey)
    bool start = false;
    std::string title;
    std::string text;
    std::filesystem::path picture;  // empty or missing: a plain panel
};

struct Paper {
    std::string name;
    double widthMm = 0, heightMm = 0;
};
std::optional<Paper> PaperByName(const std::string& name);  // "A4" or "Letter", any letter case

struct RGB {
    double r, g, b;  // 0..1
};
// The colours of the bands, the same as the discard pictures of the game.
RGB BandColour(char band);

struct DeckLayout {
    static constexpr double kCardWidthMm = 63, kCardHeightMm = 88;
    static constexpr int kPerPage = 9;
    // Top-left corner of the card in `slot` (0..8, row by row) of a front
    // page, and of its back on the next page.
    static std::pair<double, double> Front(const Paper& paper, int slot);
    static std::pair<double, double> Back(const Paper& paper, int slot);
};

struct PrintOptions {
    Paper paper;
    std::string adventureTitle;       // on every back
    std::filesystem::path fontsDir;   // DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSerif.ttf
};

// False with `error` set when the file cannot be written or a font is missing.
// `overfull` gets the cards whose text does not fit even at the smallest size.
bool WriteDeckPdf(const std::vector<PrintCard>& cards, const PrintOptions& options,
                  const std::filesystem::path& out, std::string& error, std::vector<int>* overfull = nullptr);

// One card as a PNG picture at `dpi`, its front and, beside it, its back, as
// the printer draws them (an author's look at a card while writing it).
// False with `error` when it cannot be drawn or written; `fits` tells whether
// the text fits on the card.
bool WriteCardPng(const PrintCard& card, const PrintOptions& options, const std::filesystem::path& out,
                  std::string& error, bool* fits = nullptr, double dpi = 300);

}  // namespace kavrin::tools
