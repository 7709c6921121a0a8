#pragma once
// An adventure's printed deck, GameData/{ID}/Deck/deck.json: every card's
// number, colour band, picture, whether the players start with it, and what
// it reveals (codes, machines, other cards, hints), so that the puzzles can
// be solved from the cards alone. The card's title and text are the keys
// "card_{n}_title" and "card_{n}_text" of the adventure's string tables.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "SourceFile.h"

namespace kavrin::tools {

struct DeckReveal {
    enum class Kind { Card, Code, Machine, Hint };
    Kind kind = Kind::Card;
    int number = 0;
    std::vector<int> with;  // other cards the players need beside this one
    bool hidden = false;    // drawn small into the picture
    int hiddenObject = 0;   // the reminder that points at it; 0: none
    bool plain = false;     // printed in plain sight: nothing to work out
    double atX = 0.5, atY = 0.5;  // where a hidden number is drawn, as parts of the picture's width and height
    double tilt = 12;             // and how far it is turned, in degrees counter-clockwise
    std::vector<int> needs;    // End code: the cards its ending tells of
    std::vector<int> answers;  // Dial code: the cards that answer its questions
    std::string pointer;    // in deck.json
};

struct DeckCard {
    int number = 0;
    char band = 0;  // 'B', 'R', 'J', 'V', or 0 for grey
    bool start = false;
    std::string picture;  // beside deck.json
    std::vector<DeckReveal> reveals;
    std::optional<bool> puzzle;  // as the deck says; absent: from the reveals
    std::string pointer;

    // Whether the group has to work something out from the card: a code or
    // a machine it shows, or a number hidden in its picture, unless every
    // such number is printed in plain sight. A machine is always a puzzle.
    bool HoldsPuzzle() const;

    static std::string TitleKey(int number);  // "card_{n}_title"
    static std::string TextKey(int number);   // "card_{n}_text"
};

struct Deck {
    std::filesystem::path folder;  // the Deck folder
    std::optional<SourceFile> file;
    std::vector<DeckCard> cards;

    const DeckCard* Find(int number) const;
};

// The deck file of an adventure folder.
std::filesystem::path DeckFile(const std::filesystem::path& adventureFolder);

// Reads a deck file and reports every problem of its form at its line. A
// file that cannot be read or parsed gives nothing; a card with a broken
// entry keeps its other entries.
std::optional<Deck> LoadDeck(const std::filesystem::path& file, const std::string& displayPath, Report& report);

// The card numbers of a card list as the game shows them: entries split at
// every comma, a colour letter before a number stripped. Entries that are
// no card number go to `bad` when given.
struct CardListEntry {
    int number = 0;
    char colour = 0;
};
std::vector<CardListEntry> ParseCardList(const std::string& list, std::vector<std::string>* bad = nullptr);

}  // namespace kavrin::tools
