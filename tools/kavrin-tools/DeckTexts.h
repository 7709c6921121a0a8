#pragma once
// The cards of a deck as the printer gets them in one language: each card's
// title and text from that language's table, else from the English one (the
// printed deck's fallback), and whether each text fits on its card as the
// printer lays it out. `deck` prints these cards; `check` measures them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Deck.h"
#include "DeckPdf.h"
#include "Diagnostics.h"

namespace kavrin::tools {

// The table whose card texts every printed deck falls back on.
inline constexpr const char* kDeckFallbackLocale = "English";

struct DeckTexts {
    std::vector<PrintCard> cards;   // in deck order, pictures from the Deck folder
    std::map<int, std::string> textLocale;  // per card: the table its text comes from
    int fellBack = 0;  // texts taken from the English table
    std::string title;  // the adventure's title, or its folder name
};

// `tables` gets the faults of a broken table (its texts then fall back).
DeckTexts LoadDeckTexts(const Deck& deck, const std::filesystem::path& adventureFolder, const std::string& locale,
                        Report& tables);

// The string table file of a locale of an adventure folder.
std::filesystem::path TableFile(const std::filesystem::path& adventureFolder, const std::string& locale);

// The cards whose text does not fit on the card even in the smallest type,
// laid out by the printer itself (pictures left out); false with `error`
// when the fonts cannot be loaded.
bool OverfullCards(std::vector<PrintCard> cards, const std::filesystem::path& fontsDir, std::vector<int>& overfull,
                   std::string& error);

}  // namespace kavrin::tools
