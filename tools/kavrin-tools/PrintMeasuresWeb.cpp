// The browser build's stand-ins for the two measures that need the deck
// printer (cairo, which the browser build does not carry): a card text's fit
// on its printed card and a hidden number's size and contrast on its printed
// picture. A pack is checked by every other rule before the browser installs
// it; these two concern the printed deck, which is printed (and measured)
// with `kavrin-tools deck` on a computer, and never in the browser.
#include "DeckPdf.h"
#include "HiddenNumbers.h"

namespace kavrin::tools {

RGB BandColour(char) { return {0.6, 0.55, 0.5}; }

bool WriteDeckPdf(const std::vector<PrintCard>&, const PrintOptions&, const std::filesystem::path&, std::string&,
                  std::vector<int>*, int*) {
    return true;  // nothing is laid out, so nothing is found too long
}

HiddenNumberMeasure MeasureHiddenNumber(const std::filesystem::path&, const DeckReveal&, const std::string&) { return {}; }

std::string HiddenNumberProblem(const DeckCard&, const DeckReveal&, const std::filesystem::path&) { return {}; }

}  // namespace kavrin::tools
