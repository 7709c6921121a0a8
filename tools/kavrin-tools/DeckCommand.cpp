#include "DeckCommand.h"

#include <algorithm>
#include <cctype>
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
    "usage: kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] --out FILE.pdf [--content DIR] [--resources DIR]\n";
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

bool SafeFolderName(const std::string& folder) {
    return !folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
           folder.find('\\') == std::string::npos;
}

}  // namespace

int DeckCommand(const std::vector<std::pair<std::string, std::string>>& options,
                const std::vector<std::string>& plain, const std::string& argumentError) {
    std::string error = argumentError;
    std::string lang = kFallbackLocale, paperName = "A4", out, contentDir, resourcesDir;
    for (const auto& [name, value] : options) {
        if (name == "--lang") lang = value;
        else if (name == "--paper") paperName = value;
        else if (name == "--out") out = value;
        else if (name == "--content") contentDir = value;
        else if (name == "--resources") resourcesDir = value;
        else error = "unknown option " + name;
    }
    if (error.empty() && plain.size() != 1) error = plain.empty() ? "which adventure?" : "unexpected argument " + plain[1];
    if (error.empty() && out.empty()) error = "--out FILE.pdf is needed";
    std::optional<Paper> paper = PaperByName(paperName);
    if (error.empty() && !paper) error = "--paper takes A4 or Letter";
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
    PrintOptions print;
    print.paper = *paper;
    print.adventureTitle = text("title", adventure);
    print.fontsDir = fs::path(resourcesDir) / "Fonts";
    if (fellBack > 0)
        std::cerr << "kavrin-tools deck: " << fellBack << " text(s) of " << adventure << " have no " << lang
                  << " version; the " << kFallbackLocale << " text is printed\n";
    std::vector<int> overfull;
    if (!WriteDeckPdf(cards, print, out, error, &overfull)) {
        std::cerr << "kavrin-tools deck: " << error << "\n";
        return 1;
    }
    for (int n : overfull)
        std::cerr << "kavrin-tools deck: the " << lang << " text of card " << n
                  << " does not fit on the card even in the smallest type; its end is cut off\n";
    const size_t pages = (cards.size() + DeckLayout::kPerPage - 1) / DeckLayout::kPerPage * 2;
    std::cout << out << ": " << cards.size() << (cards.size() == 1 ? " card" : " cards") << " on " << pages << " pages (" << paper->name << ")\n";
    if (std::string summary = ShortestWaySummary(folder, gameData.parent_path().empty() ? fs::path(".") : gameData.parent_path()); !summary.empty())
        std::cout << EscapeControls(summary) << "\n";
    return 0;
}

}  // namespace kavrin::tools
