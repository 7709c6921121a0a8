#include "DeckTexts.h"

#include <unistd.h>

#include <atomic>

#include "SourceFile.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

using Texts = std::map<std::string, std::string>;

// The texts of one string table; nothing when it is missing or broken.
Texts LoadTable(const fs::path& file, Report& report) {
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

}  // namespace

fs::path TableFile(const fs::path& adventureFolder, const std::string& locale) {
    return adventureFolder / "Locale" / locale / "locale.json";
}

DeckTexts LoadDeckTexts(const Deck& deck, const fs::path& adventureFolder, const std::string& locale, Report& tables) {
    DeckTexts out;
    const Texts own = LoadTable(TableFile(adventureFolder, locale), tables);
    const Texts fallback =
        locale == kDeckFallbackLocale ? own : LoadTable(TableFile(adventureFolder, kDeckFallbackLocale), tables);
    // The text of a key and the table it came from.
    auto text = [&](const std::string& key, std::string& from) -> std::string {
        if (auto it = own.find(key); it != own.end() && !it->second.empty()) {
            from = locale;
            return it->second;
        }
        ++out.fellBack;
        from = kDeckFallbackLocale;
        if (auto it = fallback.find(key); it != fallback.end() && !it->second.empty()) return it->second;
        return {};
    };
    std::string from;
    out.title = text("title", from);
    if (out.title.empty()) out.title = adventureFolder.filename().string();
    for (const DeckCard& c : deck.cards) {
        PrintCard p;
        p.number = c.number;
        p.band = c.band;
        p.start = c.start;
        p.title = text(DeckCard::TitleKey(c.number), from);
        p.text = text(DeckCard::TextKey(c.number), from);
        out.textLocale[c.number] = from;
        if (!c.picture.empty()) p.picture = deck.folder / c.picture;
        out.cards.push_back(std::move(p));
    }
    return out;
}

bool OverfullCards(std::vector<PrintCard> cards, const fs::path& fontsDir, std::vector<int>& overfull,
                   std::string& error) {
    static std::atomic<int> serial{0};
    const fs::path scratch =
        fs::temp_directory_path() / ("kavrin-measure-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".pdf");
    // The pictures change nothing in the text's place: leave them out.
    for (PrintCard& c : cards) c.picture.clear();
    PrintOptions options{*PaperByName("A4"), "", fontsDir};
    overfull.clear();
    const bool ok = WriteDeckPdf(cards, options, scratch, error, &overfull);
    std::error_code ec;
    fs::remove(scratch, ec);
    return ok;
}

}  // namespace kavrin::tools
