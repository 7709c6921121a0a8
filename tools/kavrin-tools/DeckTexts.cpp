#include "DeckTexts.h"

#include <unistd.h>

#include <atomic>
#include <set>

#include "SourceFile.h"
#include "localization/LocalizationManager.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

using Texts = std::map<std::string, std::string>;

// The texts of one string table as the game shows them (line breaks written
// as \n, a no-break space before . , ; : ? ! »); nothing when the table is
// missing or broken.
Texts LoadTable(const fs::path& file, Report& report, bool translation) {
    Texts out;
    if (!PathExists(file)) return out;
    auto source = SourceFile::Load(file, file.lexically_normal().string(), report);
    if (!source || !source->root()) return out;
    const engine::JsonNode* table = source->root()->Find("localizations");
    if (!table || !table->IsObject()) return out;
    // A text still waiting for its translation is the English one: the deck
    // prints that, and counts it with the texts that have no translation.
    std::set<std::string> untranslated;
    const engine::JsonNode* list = source->root()->Find("untranslated");
    for (int i = 0; translation && list && list->IsArray() && i < list->Count(); ++i) untranslated.insert(list->At(i)->Text());
    for (int i = 0; i < table->Count(); ++i)
        if (table->At(i)->type() == engine::JsonNode::Type::String && !untranslated.count(table->NameAt(i)))
            out[table->NameAt(i)] = Nolvarine::LocalizationManager::ConvertString(table->At(i)->Text());
    return out;
}

}  // namespace

fs::path TableFile(const fs::path& adventureFolder, const std::string& locale) {
    return adventureFolder / "Locale" / locale / "locale.json";
}

DeckTexts LoadDeckTexts(const Deck& deck, const fs::path& adventureFolder, const std::string& locale, Report& tables) {
    DeckTexts out;
    const bool translation = locale != kDeckFallbackLocale;
    const Texts own = LoadTable(TableFile(adventureFolder, locale), tables, translation);
    const Texts fallback = translation ? LoadTable(TableFile(adventureFolder, kDeckFallbackLocale), tables, false) : own;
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
