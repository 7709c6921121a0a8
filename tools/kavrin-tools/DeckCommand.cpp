#include "DeckCommand.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "Deck.h"
#include "DeckChecker.h"
#include "DeckPdf.h"
#include "engine/core/BundledData.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] [--print-shop|--gutter-fold] [--bleed MM]\n"
    "                         [--low-ink] [--back-offset X,Y] --out FILE.pdf [--content DIR] [--resources DIR]\n"
    "       kavrin-tools deck --calibrate [--paper A4|Letter] [--back-offset X,Y] --out FILE.pdf [--resources DIR]\n";
constexpr const char* kFallbackLocale = "English";

using Texts = std::map<std::string, std::string>;

// The texts of one string table; nothing when it is missing or broken.
Texts LoadTexts(const fs::path& file, Report& report) {
    Texts out;
    if (!fs::exists(file)) return out;
    auto source = SourceFile::Load(file, file.lexically_normal().string(), report);
    if (!source || !source->root()) return out;
    const engine::JsonNode* table = source->root()->Find("localizations");
    if (!table || !table->IsObject()) return out;
    for (int i = 0; i < table->Count(); ++i)
        if (table->At(i)->type() == engine::JsonNode::Type::String) out[table->NameAt(i)] = table->At(i)->Text();
    return out;
}

// A number of millimetres as written on the command line ("3", "-1.5").
std::optional<double> Millimetres(const std::string& text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FormatMm(double mm) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", mm);
    return buf;
}

bool SafeFolderName(const std::string& folder) {
    return !folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
           folder.find('\\') == std::string::npos;
}

}  // namespace

int DeckCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError) {
    std::string error = argumentError;
    std::string lang = kFallbackLocale, paperName = "A4", out, contentDir, resourcesDir, bleed, offset;
    bool printShop = false, gutterFold = false, lowInk = false, calibrate = false;
    for (const auto& [name, value] : options) {
        if (name == "--lang") lang = value;
        else if (name == "--paper") paperName = value;
        else if (name == "--out") out = value;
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
    print.layout = calibrate ? DeckLayoutKind::Calibrate
                   : printShop ? DeckLayoutKind::PrintShop
                   : gutterFold ? DeckLayoutKind::GutterFold
                                : DeckLayoutKind::Home;
    print.lowInk = lowInk;
    // A print shop trims into the bleed: 3 mm is what they ask for.
    print.bleedMm = printShop ? 3 : 0;
    if (error.empty() && int(printShop) + int(gutterFold) + int(calibrate) > 1)
        error = "--print-shop, --gutter-fold and --calibrate are three ways to print: choose one";
    if (error.empty() && !bleed.empty()) {
        auto mm = Millimetres(bleed);
        if (!mm || *mm < 0 || *mm > kMaxBleedMm) error = "--bleed takes millimetres from 0 to 10, such as 3";
        else print.bleedMm = *mm;
    }
    if (error.empty() && !offset.empty()) {
        const size_t comma = offset.find(',');
        auto x = comma == std::string::npos ? std::nullopt : Millimetres(offset.substr(0, comma));
        auto y = comma == std::string::npos ? std::nullopt : Millimetres(offset.substr(comma + 1));
        if (!x || !y) error = "--back-offset takes X,Y in millimetres, such as 1.5,-0.5";
        else print.backOffsetXMm = *x, print.backOffsetYMm = *y;
    }
    const size_t adventures = calibrate ? 0 : 1;
    if (error.empty() && plain.size() != adventures)
        error = plain.size() < adventures ? "which adventure?" : "unexpected argument " + plain[adventures];
    if (error.empty() && out.empty()) error = "--out FILE.pdf is needed";
    std::optional<Paper> paper = PaperByName(paperName);
    if (error.empty() && !paper) error = "--paper takes A4 or Letter";
    if (error.empty()) print.paper = *paper;
    if (error.empty()) {
        // A layout that cannot be made is a wrong command line, told before anything is read.
        DeckGeometry g = LayOutDeck(print.Layout(), 1);
        if (!g.ok()) error = g.error;
    }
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
    // The language names a folder: a locale name is letters only ("French", "ChineseT").
    if (error.empty() && (lang.empty() || !std::all_of(lang.begin(), lang.end(), [](unsigned char c) { return std::isalpha(c); })))
        error = "--lang takes a locale name such as French or German";
    if (error.empty() && !SafeFolderName(plain[0])) error = "\"" + plain[0] + "\" is not an adventure folder name";
    if (!error.empty()) {
        std::cerr << "kavrin-tools deck: " << error << "\n" << kUsage;
        return 2;
    }
    const std::string& adventure = plain[0];
    // The installed or bundled content, and its resources beside it.
    if (contentDir.empty()) contentDir = engine::FindBundledData("content");
    if (resourcesDir.empty()) resourcesDir = (fs::absolute(contentDir).lexically_normal().parent_path() / "resources").string();
    fs::path gameData = fs::is_directory(fs::path(contentDir) / "GameData") ? fs::path(contentDir) / "GameData" : fs::path(contentDir);
    fs::path folder = gameData / adventure;
    fs::path deckFile = DeckFile(folder);
    if (!fs::is_regular_file(deckFile)) {
        std::cerr << "kavrin-tools deck: " << adventure << " has no deck (" << deckFile.lexically_normal().string() << ")\n";
        return 1;
    }
    Report report;
    std::optional<Deck> deck = LoadDeck(deckFile, deckFile.lexically_normal().string(), report);
    const fs::path table = folder / "Locale" / lang / "locale.json";
    if (!fs::is_regular_file(table))
        std::cerr << "kavrin-tools deck: " << adventure << " has no " << lang << " table; the " << kFallbackLocale
                  << " texts are printed\n";
    // A broken table is told but stops nothing: its texts fall back on English.
    Report tables;
    Texts own = LoadTexts(table, tables);
    Texts fallback = lang == kFallbackLocale ? own : LoadTexts(folder / "Locale" / kFallbackLocale / "locale.json", tables);
    report.Print(std::cerr);
    tables.Print(std::cerr);
    if (!deck || report.hasErrors() || deck->cards.empty()) {
        std::cerr << "kavrin-tools deck: the deck of " << adventure << " has errors; nothing printed\n";
        return 1;
    }
    int fellBack = 0;
    auto text = [&](const std::string& key, const std::string& otherwise) {
        if (auto it = own.find(key); it != own.end() && !it->second.empty()) return it->second;
        ++fellBack;
        if (auto it = fallback.find(key); it != fallback.end() && !it->second.empty()) return it->second;
        return otherwise;
    };
    std::vector<PrintCard> cards;
    for (const DeckCard& c : deck->cards) {
        PrintCard p;
        p.number = c.number;
        p.band = c.band;
        p.start = c.start;
        p.title = text(DeckCard::TitleKey(c.number), "");
        p.text = text(DeckCard::TextKey(c.number), "");
        if (!c.picture.empty()) p.picture = deck->folder / c.picture;
        cards.push_back(std::move(p));
    }
    // In number order, so that "take card 26" is quick to find in the printed pile.
    std::stable_sort(cards.begin(), cards.end(), [](const PrintCard& a, const PrintCard& b) { return a.number < b.number; });
    print.adventureTitle = text("title", adventure);
    print.fontsDir = fs::path(resourcesDir) / "Fonts";
    if (fellBack > 0)
        std::cerr << "kavrin-tools deck: " << fellBack << " text(s) of " << adventure << " have no " << lang
                  << " version; the " << kFallbackLocale << " text is printed\n";
    std::vector<int> overfull;
    int pages = 0;
    if (!WriteDeckPdf(cards, print, out, error, &overfull, &pages)) {
        std::cerr << "kavrin-tools deck: " << error << "\n";
        return 1;
    }
    for (int n : overfull)
        std::cerr << "kavrin-tools deck: the " << lang << " text of card " << n
                  << " does not fit on the card even in the smallest type; its end is cut off\n";
    std::cout << out << ": " << cards.size() << (cards.size() == 1 ? " card" : " cards") << " on " << pages << " pages ("
              << (print.layout == DeckLayoutKind::PrintShop ? "print shop, " + FormatMm(print.bleedMm) + " mm bleed" : paper->name)
              << ")\n";
    if (std::string summary = ShortestWaySummary(folder, gameData.parent_path().empty() ? fs::path(".") : gameData.parent_path()); !summary.empty())
        std::cout << EscapeControls(summary) << "\n";
    return 0;
}

}  // namespace kavrin::tools
