/*
 * Turns a deck.json into cards and reveals, reporting faults at their place in the file and
 * keeping what is still usable. LoadDeck parses the file and hands it to DeckReader, whose Run
 * takes the cards one at a time: Card reads the number first, then the other members, and passes
 * each reveal on to Reveal, which appends it only when it is whole enough to follow. Faults go to
 * the shared Report, not into the return value, so a deck that comes back may be partial or empty.
 * ParseCardList is also used on the card lists of the adventure itself.
 */
#include "Deck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <set>

#include "JsonPositions.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/render/ImageSize.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// A card picture is read as the app reads content: from inside the content
// folder (the one that holds GameData/, three folders up from the deck), a
// regular file, a PNG whose header claims no more pixels than the app
// decodes. Empty when it reads; otherwise what is wrong, as a sentence's end.
std::string PictureProblem(const fs::path& file) {
    // Four steps up: C/GameData/7/Deck/a.png gives Deck, 7, GameData and then C. The path is made
    // absolute and normal first, or a short relative one would run out of parents and ".." would
    // count as a folder.
    const fs::path contentRoot = fs::absolute(file).lexically_normal().parent_path().parent_path().parent_path().parent_path();
    engine::FileLoader loader(contentRoot.string());
    if (!loader.Resolve(fs::absolute(file).string()))
        return "leads outside the content folder (a symbolic link?): put the picture itself in the Deck folder";
    engine::LogCapture quiet;  // the loader logs its refusals; the finding says it
    const engine::FileResult read = loader.Load(fs::absolute(file).string());
    if (!read.ok) return "cannot be read: " + read.error;
    const std::vector<uint8_t> bytes(read.data.begin(), read.data.end());
    // The app's own size reader and limit.
    const std::optional<engine::ImageSize> size = engine::ReadImageSize(bytes);
    if (engine::FormatOf(bytes) != engine::ImageFormat::Png || !size)
        return "is no PNG file: the deck prints PNG pictures (scripts/gen-cards.py draws them)";
    const int64_t w = size->width, h = size->height;
    if (!engine::WithinImageLimit(*size))
        return "claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, beyond what the app decodes (" +
               std::to_string(engine::kMaxImageSide) + " a side, " + std::to_string(engine::kMaxImagePixels / 1000000) +
               " Mpx): a card picture is 660 x 420";
    return {};
}

// Takes the whole string or nothing: "12" gives 12, while "", "12a", " 12", "+12" and a number too
// large for an int fail. A minus sign does pass, so callers that need a card number test for that
// themselves.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// stod stops at the first character it cannot use, so "0.5x" is caught by comparing the used
// length. It throws on text with no number and on overflow, which ends as false, and the finite
// test keeps out "inf" and "nan".
bool Decimal(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fraction(const engine::JsonNode* n, double& out) {
    return n && n->type() == engine::JsonNode::Type::Number && Decimal(n->Text(), out) && out >= 0 && out <= 1;
}

bool IsColourLetter(char c) { return c == 'B' || c == 'R' || c == 'J' || c == 'V'; }

// Fills one Deck from its parsed file. It keeps references into that Deck, so the Deck must
// already hold its file and must stay where it is until Run is done.
class DeckReader {
public:
    DeckReader(Deck& deck, Report& report) : _deck(deck), _file(*deck.file), _report(report) {}

    void Run() {
        const engine::JsonNode* root = _file.root();
        if (!root->IsObject()) {
            _file.Error(_report, "", "a deck is an object with a \"cards\" array");
            return;
        }
        for (int i = 0; i < root->Count(); ++i)
            if (root->NameAt(i) != "cards")
                _file.Warning(_report, JsonPositions::Child("", root->NameAt(i)),
                              "\"" + root->NameAt(i) + "\" is no member of a deck; it is ignored");
        const engine::JsonNode* cards = root->Find("cards");
        if (!cards || !cards->IsArray()) {
            _file.Error(_report, cards ? "/cards" : "", "a deck needs a \"cards\" array");
            return;
        }
        std::set<int> seen;
        for (int i = 0; i < cards->Count(); ++i) {
            std::string at = JsonPositions::Child("/cards", i);
            DeckCard card;
            if (!Card(*cards->At(i), at, card)) continue;
            // The first card of a number stays and a later one is dropped, so Find has one answer.
            // The dropped card was read in full before this, so its own faults are reported too.
            if (!seen.insert(card.number).second) {
                _file.Error(_report, JsonPositions::Child(at, "number"),
                            "card " + std::to_string(card.number) + " is in the deck twice");
                continue;
            }
            _deck.cards.push_back(std::move(card));
        }
        if (!_deck.cards.empty()) {
            bool anyStart = false;
            for (const DeckCard& c : _deck.cards) anyStart = anyStart || c.start;
            if (!anyStart) _file.Error(_report, "/cards", "no card is marked \"start\": the players would begin with nothing");
        }
    }

private:
    // Presence, type and text are tested in that order, so a missing node is reported like a wrong
    // one. 12 passes; "12" in quotes, 1.5 and 0 do not.
    bool Number(const engine::JsonNode* node, const std::string& at, const std::string& what, int& out) {
        if (!node || node->type() != engine::JsonNode::Type::Number || !ParseInt(node->Text(), out) || out <= 0) {
            _file.Error(_report, at, what + " must be a whole number above 0");
            return false;
        }
        return true;
    }

    // False drops the whole card, and only a node that is no object or has no valid number earns
    // that. Other faults are reported and reading goes on, so later checks still see the rest of
    // the card.
    bool Card(const engine::JsonNode& node, const std::string& at, DeckCard& card) {
        if (!node.IsObject()) {
            _file.Error(_report, at, "a card is an object");
            return false;
        }
        card.pointer = at;
        // The number is read before the loop because the later messages name the card by it,
        // wherever it stands in the object. When it is missing it has no position, so the finding
        // points at the card.
        if (!Number(node.Find("number"), node.Find("number") ? JsonPositions::Child(at, "number") : at,
                    "a card's \"number\"", card.number))
            return false;
        const std::string label = "card " + std::to_string(card.number);
        for (int i = 0; i < node.Count(); ++i) {
            const std::string& name = node.NameAt(i);
            const engine::JsonNode& v = *node.At(i);
            std::string where = JsonPositions::Child(at, name);
            if (name == "number" || name == "art") continue;  // the art is the picture script's
            if (name == "band") {
                const std::string& b = v.Text();
                if (!v.IsScalar() || v.type() != engine::JsonNode::Type::String ||
                    !(b.empty() || (b.size() == 1 && IsColourLetter(b[0]))))
                    _file.Error(_report, where, label + ": \"band\" is one of \"B\", \"R\", \"J\", \"V\" or \"\" (grey)");
                else
                    card.band = b.empty() ? 0 : b[0];
            } else if (name == "start") {
                if (v.type() != engine::JsonNode::Type::Bool) _file.Error(_report, where, label + ": \"start\" is true or false");
                else card.start = v.Text() == "true";
            } else if (name == "picture") {
                if (v.type() != engine::JsonNode::Type::String) { _file.Error(_report, where, label + ": \"picture\" is a file name"); continue; }
                card.picture = v.Text();
                // A picture lies beside the deck: a name that climbs out of the folder is refused.
                fs::path p(card.picture);
                // A bare name equals its own filename(), which "a/b.png" and "/b.png" do not. "."
                // and ".." do, so they are ruled out by name.
                bool plain = !card.picture.empty() && p.filename() == p && card.picture != "." && card.picture != "..";
                if (!plain) {
                    _file.Error(_report, where, label + ": the picture \"" + card.picture + "\" must be a file name in the Deck folder");
                    card.picture.clear();
                } else if (std::error_code ec; !fs::exists(fs::symlink_status(_deck.folder / card.picture, ec))) {
                    // symlink_status looks at the link itself, so a dangling link counts as
                    // present and goes on to PictureProblem. Only a name with nothing there lands
                    // here, and the card keeps that name.
                    _file.Warning(_report, where, label + ": no picture file " + card.picture +
                                                      " beside the deck; the card prints with an empty frame");
                } else if (std::string why = PictureProblem(_deck.folder / card.picture); !why.empty()) {
                    _file.Error(_report, where, label + ": the picture " + card.picture + " " + why);
                    card.picture.clear();
                }
            } else if (name == "puzzle") {
                if (v.type() != engine::JsonNode::Type::Bool) _file.Error(_report, where, label + ": \"puzzle\" is true or false");
                else card.puzzle = v.Text() == "true";
            } else if (name == "reveals") {
                if (!v.IsArray()) { _file.Error(_report, where, label + ": \"reveals\" is an array"); continue; }
                for (int r = 0; r < v.Count(); ++r) Reveal(*v.At(r), JsonPositions::Child(where, r), label, card);
            } else {
                _file.Warning(_report, where, label + ": \"" + name + "\" is no member of a card; it is ignored");
            }
        }
        return true;
    }

    // A list of card numbers such as [48, 95].
    void CardNumbers(const engine::JsonNode& v, const std::string& where, const std::string& what, std::vector<int>& out) {
        if (!v.IsArray()) {
            _file.Error(_report, where, what + " is a list of card numbers such as [48, 95]");
            return;
        }
        for (int k = 0; k < v.Count(); ++k) {
            int n = 0;
            if (Number(v.At(k), JsonPositions::Child(where, k), what + " entry", n)) out.push_back(n);
        }
    }

    // Appends at most one reveal to the card. A node that is no object, a bad number for its kind,
    // a "with" that is no string, or any count of kinds but one drops it; other faults are
    // reported and the reveal is kept.
    void Reveal(const engine::JsonNode& node, const std::string& at, const std::string& label, DeckCard& card) {
        if (!node.IsObject()) {
            _file.Error(_report, at, label + ": a reveal is an object such as {\"code\": 12}");
            return;
        }
        static const std::pair<const char*, DeckReveal::Kind> kinds[] = {
            {"card", DeckReveal::Kind::Card}, {"code", DeckReveal::Kind::Code},
            {"machine", DeckReveal::Kind::Machine}, {"hint", DeckReveal::Kind::Hint}};
        DeckReveal r;
        r.pointer = at;
        // Counts the kind members, so that {"card": 4, "code": 12} ends at 2 and {"plain": true}
        // at 0; both are refused after the loop.
        int found = 0;
        for (int i = 0; i < node.Count(); ++i) {
            const std::string& name = node.NameAt(i);
            const engine::JsonNode& v = *node.At(i);
            std::string where = JsonPositions::Child(at, name);
            bool kind = false;
            for (const auto& [word, k] : kinds)
                if (name == word) {
                    kind = true;
                    ++found;
                    r.kind = k;
                    if (!Number(&v, where, label + ": \"" + name + "\"", r.number)) return;
                }
            if (kind) continue;
            if (name == "at") {  // where the picture draws a hidden number
                double x = 0, y = 0;
                if (!v.IsArray() || v.Count() != 2 || !Fraction(v.At(0), x) || !Fraction(v.At(1), y))
                    _file.Error(_report, where, label + ": \"at\" is [x, y], each from 0 to 1 across the picture");
                r.atX = x;
                r.atY = y;
                continue;
            }
            if (name == "tilt") {
                if (v.type() != engine::JsonNode::Type::Number || !Decimal(v.Text(), r.tilt) || std::abs(r.tilt) > 90)
                    _file.Error(_report, where, label + ": \"tilt\" is an angle in degrees, from -90 to 90");
                continue;
            }
            if (name == "with") {
                std::vector<std::string> bad;
                if (v.type() != engine::JsonNode::Type::String) {
                    _file.Error(_report, where, label + ": \"with\" is a card list such as \"15,27\"");
                    return;
                }
                for (const CardListEntry& e : ParseCardList(v.Text(), &bad)) r.with.push_back(e.number);
                for (const std::string& b : bad)
                    _file.Error(_report, where, label + ": \"" + b + "\" in \"with\" is no card number");
            } else if (name == "plain") {
                if (v.type() != engine::JsonNode::Type::Bool) _file.Error(_report, where, label + ": \"plain\" is true or false");
                else r.plain = v.Text() == "true";
            } else if (name == "needs" || name == "answers") {
                CardNumbers(v, where, label + ": \"" + name + "\"", name == "needs" ? r.needs : r.answers);
            } else if (name == "hidden") {
                // true hides the number with no reminder, leaving hiddenObject at 0; a 5 hides it
                // and names reminder 5.
                if (v.type() == engine::JsonNode::Type::Bool) {
                    r.hidden = v.Text() == "true";
                } else if (Number(&v, where, label + ": \"hidden\" (true, or the number of its hidden-object reminder)",
                                  r.hiddenObject)) {
                    r.hidden = true;
                }
            } else {
                _file.Warning(_report, where, label + ": \"" + name + "\" is no member of a reveal; it is ignored");
            }
        }
        if (found != 1) {
            _file.Error(_report, at, label + ": a reveal names exactly one of \"card\", \"code\", \"machine\" or \"hint\"");
            return;
        }
        if (r.hidden && r.kind != DeckReveal::Kind::Card && r.kind != DeckReveal::Kind::Code)
            _file.Error(_report, at, label + ": only a card or a code number can be hidden in the picture");
        for (const char* member : {"needs", "answers"})
            if (node.Find(member) && r.kind != DeckReveal::Kind::Code)
                _file.Error(_report, JsonPositions::Child(at, member),
                            label + ": \"" + member + "\" belongs on the reveal of a code");
        card.reveals.push_back(std::move(r));
    }

    Deck& _deck;
    const SourceFile& _file;
    Report& _report;
};

}  // namespace

std::string DeckCard::TitleKey(int number) { return "card_" + std::to_string(number) + "_title"; }
std::string DeckCard::TextKey(int number) { return "card_" + std::to_string(number) + "_text"; }

// The deck's own "puzzle" wins, even over a machine. Otherwise a machine settles it at once, and
// of the rest only codes and hidden numbers count: a plain code 12 alone gives false; add a hidden
// card 30 that is not plain and it gives true. A card with neither gives false.
bool DeckCard::HoldsPuzzle() const {
    if (puzzle) return *puzzle;
    bool any = false, allPlain = true;
    for (const DeckReveal& r : reveals) {
        if (r.kind == DeckReveal::Kind::Machine) return true;
        if (r.kind != DeckReveal::Kind::Code && !r.hidden) continue;
        any = true;
        allPlain = allPlain && r.plain;
    }
    return any && !allPlain;
}

// Null when the deck lacks the number. The pointer goes into cards, so it is good only until that
// vector changes or the deck goes away.
const DeckCard* Deck::Find(int number) const {
    for (const DeckCard& c : cards)
        if (c.number == number) return &c;
    return nullptr;
}

fs::path DeckFile(const fs::path& adventureFolder) { return adventureFolder / "Deck" / "deck.json"; }

// Gives nothing only when the file could not be loaded or has no root. A deck of the wrong form
// still comes back, perhaps with no cards, so callers have to allow for that.
std::optional<Deck> LoadDeck(const fs::path& file, const std::string& displayPath, Report& report) {
    Deck deck;
    deck.folder = file.parent_path();
    deck.file = SourceFile::Load(file, displayPath, report);
    if (!deck.file || !deck.file->root()) return std::nullopt;
    DeckReader(deck, report).Run();
    return deck;
}

// Keeps order and duplicates. "B12,,7x" gives card 12 with colour B and puts "" and "7x" in bad;
// spaces are not skipped, so the second entry of "15, 27" is bad too. Without bad, such entries
// vanish silently, which suits text that may hold words.
std::vector<CardListEntry> ParseCardList(const std::string& list, std::vector<std::string>* bad) {
    std::vector<CardListEntry> out;
    // An empty list has no entries; without this the loop would find one empty entry and call it
    // bad.
    if (list.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        CardListEntry e;
        std::string digits = entry;
        // A letter needs something after it, so a lone "B" stays whole and fails as a number.
        if (entry.size() >= 2 && IsColourLetter(entry[0])) {
            e.colour = entry[0];
            digits = entry.substr(1);
        }
        if (ParseInt(digits, e.number) && e.number > 0) out.push_back(e);
        else if (bad) bad->push_back(entry);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace kavrin::tools
