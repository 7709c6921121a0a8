/*
 * Turns command line words into a printed deck: a PDF of an adventure's cards, a PNG of one card,
 * or a calibration sheet. Options are gathered first and checked as far as possible without
 * opening the adventure, the first problem found ending the run with the usage text. The
 * calibration sheet is written before any adventure is looked for. Otherwise the deck is loaded,
 * and from there the one-card path draws its picture despite faults, while the whole-deck path
 * refuses on deck errors, unreadable hidden numbers or text that does not fit.
 */
#include "DeckCommand.h"

#include "SourceFile.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "AuthorFile.h"
#include "DataFolders.h"
#include "engine/core/BundledData.h"
#include "Deck.h"
#include "DeckChecker.h"
#include "DeckPdf.h"
#include "DeckTexts.h"
#include "HiddenNumbers.h"
#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] [--print-shop|--gutter-fold] [--bleed MM]\n"
    "                         [--low-ink] [--back-offset X,Y] --out FILE.pdf [--content DIR] [--resources DIR]\n"
    "       kavrin-tools deck ADVENTURE --card N --png FILE.png [--lang L] [--content DIR] [--resources DIR]\n"
    "       kavrin-tools deck --calibrate [--paper A4|Letter] [--back-offset X,Y] --out FILE.pdf [--resources DIR]\n";
// Also the default of --lang, so a run without that option asks for this language.
constexpr const char* kFallbackLocale = "English";

// A number of millimetres as written on the command line ("3", "-1.5").
std::optional<double> Millimetres(const std::string& text) {
    // An empty half of "X,Y" is refused here, so "1.5," is not taken as 1.5 and 0.
    if (text.empty() || text.size() > 16) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "3mm" stops at the m and is refused. strtod also accepts
    // "inf" and "nan", which no range check could be trusted to catch, so they are refused too.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatMm(double mm) {
    char buf[32];
    // %g drops trailing zeros: 3.0 is told as "3" and 2.5 as "2.5".
    std::snprintf(buf, sizeof buf, "%g", mm);
    return buf;
}

// `deck --card N --png FILE`: the card drawn as the printer draws it, even
// when other cards of the deck have faults (they are told); its own faults
// (a text that does not fit, a hidden number nobody can read) are told and
// give status 1, with the picture written to show them.
int CardPicture(const std::string& adventure, const fs::path& folder, const std::optional<Deck>& deck, Report& report,
                int number, const std::string& lang, const std::string& png, const std::string& resourcesDir) {
    // Told before the card is looked up, because a deck that failed to load also ends in the "has
    // no card" message and the report holds the real cause.
    report.Print(std::cerr);
    const DeckCard* card = deck ? deck->Find(number) : nullptr;
    if (!card) {
        std::cerr << "kavrin-tools deck: " << adventure << " has no card " << number << " in its deck\n";
        return 1;
    }
    // Faults from here on set the status but do not return, so the picture still gets drawn. Only
    // a failure to write it ends early.
    int status = 0;
    for (const DeckReveal& r : card->reveals)
        if (r.hidden && !card->picture.empty())
            if (std::string why = HiddenNumberProblem(*card, r, deck->folder / card->picture); !why.empty()) {
                std::cerr << "kavrin-tools deck: " << why << "\n";
                status = 1;
            }
    Report tables;
    // The texts are loaded for a copy of the deck cut down to this card, so the fallback count and
    // texts.cards.front() below concern this card alone.
    Deck one = *deck;
    one.cards = {*card};
    DeckTexts texts = LoadDeckTexts(one, folder, lang, tables);
    tables.Print(std::cerr);
    if (texts.fellBack > 0)
        std::cerr << "kavrin-tools deck: " << texts.fellBack << " text(s) drawn on card " << number << " have no " << lang
                  << " version; the " << kFallbackLocale << " text is drawn\n";
    PrintOptions print;
    print.paper = *PaperByName("A4");
    print.adventureTitle = texts.title;
    print.fontsDir = fs::path(resourcesDir) / "Fonts";
    std::string error;
    bool fits = true;
    // False means the picture could not be written. Text that does not fit comes back through fits
    // instead, with the file kept.
    if (!WriteCardPng(texts.cards.front(), print, png, error, &fits)) {
        std::cerr << "kavrin-tools deck: " << error << "\n";
        return 1;
    }
    if (!fits) {
        std::cerr << "kavrin-tools deck: the " << texts.textLocale[number] << " text of card " << number
                  << " does not fit on the card even in the smallest type: the picture shows it cut\n";
        status = 1;
    }
    std::cout << png << ": card " << number << ", front and back\n";
    return status;
}

}  // namespace

// Returns 0 when the output is written, 2 when the command line is wrong or the data folders are
// not found, and 1 when the deck, a card or the writing fails. A non-empty argumentError counts as
// a command line problem.
int DeckCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError) {
    std::string error = argumentError;
    std::string lang = kFallbackLocale, paperName = "A4", out, contentDir, resourcesDir, png, cardText, bleed, offset;
    bool printShop = false, gutterFold = false, lowInk = false, calibrate = false;
    // An option given twice keeps its last value, and an empty value is the same as leaving the
    // option out.
    for (const auto& [name, value] : options) {
        if (name == "--lang") lang = value;
        else if (name == "--paper") paperName = value;
        else if (name == "--out") out = value;
        else if (name == "--card") cardText = value;
        else if (name == "--png") png = value;
        else if (name == "--content") contentDir = value;
        else if (name == "--resources") resourcesDir = value;
        else if (name == "--bleed") bleed = value;
        else if (name == "--back-offset") offset = value;
        else if (name == "--print-shop") printShop = true;
        else if (name == "--gutter-fold") gutterFold = true;
        else if (name == "--low-ink") lowInk = true;
        else if (name == "--calibrate") calibrate = true;
        else error = "unknown option " + name;
    }
    PrintOptions print;
    // With two layout flags this picks the first in the chain, but the count below then refuses
    // the command, so the order never shows in the output.
    print.layout = calibrate ? DeckLayoutKind::Calibrate
                   : printShop ? DeckLayoutKind::PrintShop
                   : gutterFold ? DeckLayoutKind::GutterFold
                                : DeckLayoutKind::Home;
    print.lowInk = lowInk;
    // A print shop trims into the bleed: 3 mm is what they ask for.
    print.bleedMm = printShop ? 3 : 0;
    if (error.empty() && int(printShop) + int(gutterFold) + int(calibrate) > 1)
        error = "--print-shop, --gutter-fold and --calibrate are three ways to print: choose one";
    // Comes after the default above, so --print-shop --bleed 0 gives no bleed rather than 3 mm.
    if (error.empty() && !bleed.empty()) {
        auto mm = Millimetres(bleed);
        if (!mm || *mm < 0 || *mm > kMaxBleedMm) error = "--bleed takes millimetres from 0 to 10, such as 3";
        else print.bleedMm = *mm;
    }
    // "1.5,-0.5" is cut at the first comma into "1.5" and "-0.5". A second comma stays in the Y
    // half, as "2,3" in "1,2,3", and Millimetres refuses it.
    if (error.empty() && !offset.empty()) {
        const size_t comma = offset.find(',');
        auto x = comma == std::string::npos ? std::nullopt : Millimetres(offset.substr(0, comma));
        auto y = comma == std::string::npos ? std::nullopt : Millimetres(offset.substr(comma + 1));
        if (!x || !y) error = "--back-offset takes X,Y in millimetres, such as 1.5,-0.5";
        else print.backOffsetXMm = *x, print.backOffsetYMm = *y;
    }
    // The calibration sheet takes no adventure, everything else exactly one. plain[adventures] is
    // then the first word too many: for "Talmor x" it is plain[1], "x". The later uses of plain[0]
    // rely on this check.
    const size_t adventures = calibrate ? 0 : 1;
    if (error.empty() && plain.size() != adventures)
        error = plain.size() < adventures ? "which adventure?" : "unexpected argument " + plain[adventures];
    if (error.empty() && calibrate && (!cardText.empty() || !png.empty())) error = "--calibrate prints a sheet, not a card";
    // Stays 0 when the whole deck is printed; a number above 0 later chooses the single picture.
    int cardNumber = 0;
    if (error.empty() && (!cardText.empty() || !png.empty())) {
        // One card as a picture, or the whole deck as a PDF.
        const auto [end, ec] = std::from_chars(cardText.data(), cardText.data() + cardText.size(), cardNumber);
        // The missing half of the pair is tested first, so a lone --png is not told as a bad
        // number. After that "12a" fails because parsing stops before the end, a number too large
        // for int fails through ec, and "0" parses but is no card number.
        if (cardText.empty() || png.empty()) error = "--card N and --png FILE.png go together";
        else if (ec != std::errc() || end != cardText.data() + cardText.size() || cardNumber <= 0)
            error = "--card takes a card number";
        else if (!out.empty()) error = "--out prints the deck, --card N --png FILE.png one card: not both";
    } else if (error.empty() && out.empty()) {
        error = "--out FILE.pdf is needed";
    }
    // May be empty for an unknown name. It is dereferenced only once error is known to be empty.
    std::optional<Paper> paper = PaperByName(paperName);
    if (error.empty() && !paper) error = "--paper takes A4 or Letter";
    if (error.empty()) print.paper = *paper;
    if (error.empty()) {
        // A layout that cannot be made is a wrong command line, told before anything is read.
        DeckGeometry g = LayOutDeck(print.Layout(), 1);
        if (!g.ok()) error = g.error;
    }
    // Must return before the adventure checks below, since plain is empty here and plain[0] does
    // not exist.
    if (error.empty() && calibrate) {
        if (resourcesDir.empty()) resourcesDir = engine::FindBundledData("resources");
        print.fontsDir = fs::path(resourcesDir) / "Fonts";
        if (!WriteDeckPdf({}, print, out, error)) {
            std::cerr << "kavrin-tools deck: " << error << "\n";
            return 1;
        }
        std::cout << out << ": the calibration sheet, both sides of one sheet (" << paper->name << ")\n";
        return 0;
    }
    // The language names a folder: only the app's own languages are looked for.
    const std::vector<std::string>& languages = Nolvarine::LocaleGlobals::languages();
    // The match is exact, capitals included, and comes before lang is used to find a table.
    if (error.empty() && std::find(languages.begin(), languages.end(), lang) == languages.end()) {
        error = "--lang takes one of the app's languages:";
        for (const std::string& l : languages) error += " " + l;
    }
    if (error.empty()) error = AdventureNameProblem(plain[0]);
    if (!error.empty()) {
        std::cerr << "kavrin-tools deck: " << error << "\n" << kUsage;
        return 2;
    }
    const std::string& adventure = plain[0];
    if (!FindDataFolders("deck", contentDir, resourcesDir, std::cerr, true)) return 2;
    // --content may name the folder that holds GameData or the GameData folder itself.
    const fs::path gameData = IsFolder(fs::path(contentDir) / "GameData") ? fs::path(contentDir) / "GameData" : fs::path(contentDir);
    fs::path folder = gameData / adventure;
    fs::path deckFile = DeckFile(folder);
    if (!IsRegularFile(deckFile)) {
        std::cerr << "kavrin-tools deck: " << adventure << " has no deck (" << deckFile.lexically_normal().string() << ")\n";
        return 1;
    }
    Report report;
    std::optional<Deck> deck = LoadDeck(deckFile, deckFile.lexically_normal().string(), report);
    // Leaves before the error check below, so that faults in other cards do not stop the picture.
    // CardPicture prints the report itself.
    if (cardNumber > 0) return CardPicture(adventure, folder, deck, report, cardNumber, lang, png, resourcesDir);
    if (!IsRegularFile(TableFile(folder, lang)))
        std::cerr << "kavrin-tools deck: " << adventure << " has no " << lang << " table; the " << kFallbackLocale
                  << " texts are printed\n";
    report.Print(std::cerr);
    if (!deck || report.hasErrors() || deck->cards.empty()) {
        std::cerr << "kavrin-tools deck: the deck of " << adventure << " has errors; nothing printed\n";
        return 1;
    }
    // A hidden number nobody can read once found, or that stands out too little, is refused.
    int unreadable = 0;
    // Goes through every card before refusing, so that one run tells all the unreadable numbers.
    for (const DeckCard& c : deck->cards)
        for (const DeckReveal& r : c.reveals)
            if (r.hidden && !c.picture.empty())
                if (std::string why = HiddenNumberProblem(c, r, deck->folder / c.picture); !why.empty()) {
                    std::cerr << "kavrin-tools deck: " << why << "\n";
                    ++unreadable;
                }
    if (unreadable > 0) {
        std::cerr << "kavrin-tools deck: the hidden numbers of " << adventure << " break the rule; nothing printed\n";
        return 1;
    }
    // A broken table is told but stops nothing: its texts fall back on English.
    Report tables;
    DeckTexts texts = LoadDeckTexts(*deck, folder, lang, tables);
    tables.Print(std::cerr);
    // A reference, so the sort reorders texts.cards itself. textLocale is looked up by card
    // number, not by position, and is not upset by it.
    std::vector<PrintCard>& cards = texts.cards;
    // In number order, so that "take card 26" is quick to find in the printed pile.
    std::stable_sort(cards.begin(), cards.end(), [](const PrintCard& a, const PrintCard& b) { return a.number < b.number; });
    print.adventureTitle = texts.title;
    print.fontsDir = fs::path(resourcesDir) / "Fonts";
    if (texts.fellBack > 0)
        std::cerr << "kavrin-tools deck: " << texts.fellBack << " text(s) of " << adventure << " have no " << lang
                  << " version; the " << kFallbackLocale << " text is printed\n";
    // Filled while the PDF is being written, so the file already exists when a text turns out too
    // long and has to be removed again.
    std::vector<int> overfull;
    int pages = 0;
    if (!WriteDeckPdf(cards, print, out, error, &overfull, &pages)) {
        std::cerr << "kavrin-tools deck: " << error << "\n";
        return 1;
    }
    // A card printed with its text cut off is a card the group cannot read.
    if (!overfull.empty()) {
        // Names the language actually drawn, which may be the fallback, so the author knows which
        // table to shorten.
        for (int n : overfull)
            std::cerr << "kavrin-tools deck: the " << texts.textLocale[n] << " text of card " << n
                      << " does not fit on the card even in the smallest type\n";
        std::cerr << "kavrin-tools deck: shorten the text" << (overfull.size() == 1 ? "" : "s") << "; nothing printed\n";
        // With an error code, a file that cannot be removed does not throw, and the command still
        // ends with status 1.
        std::error_code ec;
        fs::remove(out, ec);
        return 1;
    }
    std::cout << out << ": " << cards.size() << (cards.size() == 1 ? " card" : " cards") << " on " << pages << " pages ("
              << (print.layout == DeckLayoutKind::PrintShop ? "print shop, " + FormatMm(print.bleedMm) + " mm bleed" : paper->name)
              << ")\n";
    // The content root is the folder above GameData. A bare relative "GameData" has an empty
    // parent path, which stands for the current folder, hence ".". An empty summary prints nothing
    // and leaves the status at 0.
    if (std::string summary = ShortestWaySummary(folder, gameData.parent_path().empty() ? fs::path(".") : gameData.parent_path()); !summary.empty())
        std::cout << EscapeControls(summary) << "\n";
    return 0;
}

}  // namespace kavrin::tools
