/*
 * Holds one table of texts per language name and answers key lookups for the current locale.
 * Tables are filled in two ways: Load replaces a language's whole table with the texts as written,
 * while AddLocalizations merges a parsed file, converts its texts and leaves stored keys alone.
 * Creating the single instance also installs it as the message source of the kavrin records, and
 * destroying it clears that source. Lookups ask LocaleGlobals for the locale each time, so a
 * locale change needs no work here.
 */
#include "LocalizationManager.h"

#include <algorithm>

#include "content/LoadLocalization.h"
#include "LocaleGlobals.h"
#include "LocalizedLibrary.h"
#include "content/Binder.h"
#include "content/MessageSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"

namespace Nolvarine {

std::unique_ptr<LocalizationManager> LocalizationManager::instance_;

LocalizationManager& LocalizationManager::instance() {
    // The constructor is private, so std::make_unique could not reach it.
    if (!instance_) instance_.reset(new LocalizationManager());
    return *instance_;
}

// References obtained from instance() before this call dangle afterwards.
void LocalizationManager::Destroy() { instance_.reset(); }

LocalizationManager::LocalizationManager() {
    kavrin::SetMessageSource([this](const std::string& key) { return (*this)[key]; });
}

// The message source captured a bare this, so it must be cleared before the object goes.
LocalizationManager::~LocalizationManager() { kavrin::SetMessageSource({}); }

const LocalizationManager::Table* LocalizationManager::TableFor(const std::string& language) const {
    auto it = localizations_.find(language);
    return it == localizations_.end() ? nullptr : &it->second;
}

namespace {

// A table of the wrong shape (its texts as an array, say) is reported and
// left out: the screens keep their built-in texts instead of stopping.
bool BindTable(LoadLocalization& file, const engine::JsonNode* node) {
    try {
        kavrin::NodeToObject(file, node);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("String table of the wrong shape, nothing added: ") + e.what());
        return false;
    }
}

}  // namespace

void LocalizationManager::AddLocalizations(const engine::JsonNode* node) {
    if (!node) return;
    LoadLocalization file;
    if (!BindTable(file, node)) return;
    if (file.language.empty()) {
        // Texts without a language would land in a table nobody can select.
        engine::Log::Warning("String table without \"language\": nothing added");
        return;
    }
    // Creates the table on first use, even for a file without texts; from then on Set can store
    // keys for that language.
    Table& table = localizations_[file.language];
    // The check comes before the conversion, so a stored text, including one changed through Set,
    // survives adding the same file again.
    for (auto& [key, text] : file.localizations)
        if (!table.count(key)) table.emplace(key, ConvertString(text));
}

void LocalizationManager::RemoveLocalizations(const engine::JsonNode* node) {
    if (!node) return;
    LoadLocalization file;
    if (!BindTable(file, node)) return;
    auto it = localizations_.find(file.language);
    if (it == localizations_.end()) return;  // never added: nothing to take back
    // Keys are erased without comparing texts, and the table stays even when it ends up empty.
    for (auto& entry : file.localizations) it->second.erase(entry.first);
}

std::optional<std::string> LocalizationManager::operator[](const std::string& key) const {
    std::string current = LocaleGlobals::locale();
    const Table* table = TableFor(current);
    if (!table) return std::nullopt;
    // A key stored with an empty text counts as found and returns the empty string, not null.
    if (auto it = table->find(key); it != table->end()) return it->second;
    if (current != LocaleGlobals::defaultLocale()) return std::nullopt;
    // The authors' built-in lines stand in for keys the default table lacks.
    for (const auto& lib : _localizedLibraries) {
        if (!lib) continue;
        // Libraries are searched in the order they were registered and the first matching line
        // wins; its text is returned unconverted.
        for (const LocalizedLine& line : lib->localizedLines)
            if (line.ID == key) return line.originalText;
    }
    return std::nullopt;
}

void LocalizationManager::Set(const std::string& key, const std::string& value) {
    // Uses find because operator[] would create a table for a locale that has none.
    auto it = localizations_.find(LocaleGlobals::locale());
    if (it != localizations_.end()) it->second[key] = value;
}

std::optional<std::string> LocalizationManager::GetLocalizationForLanguage(const std::string& language,
                                                                         const std::string& ID) const {
    const Table* table = TableFor(language);
    if (!table) return std::nullopt;
    auto it = table->find(ID);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

void LocalizationManager::RegisterDefaultLocalizations(LocalizedLibrary* lib) {
    if (lib) _localizedLibraries.emplace_back(lib);
}

void LocalizationManager::UnregisterDefaultLocalizations(LocalizedLibrary* lib) {
    // Empty handles are swept out along with every entry for this library.
    auto gone = [lib](const engine::Ref<LocalizedLibrary>& r) { return !r || r.get() == lib; };
    _localizedLibraries.erase(std::remove_if(_localizedLibraries.begin(), _localizedLibraries.end(), gone),
                              _localizedLibraries.end());
}

std::string LocalizationManager::ConvertString(const std::string& text) {
    if (text.empty()) return text;
    std::string out;
    out.reserve(text.size() + 8);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        // The four-character form is tested first; otherwise the written \r would be copied and
        // only the \n converted. Skipping 3 here plus the loop's own step passes all four
        // characters.
        if (c == '\\' && i + 3 < n && text[i + 1] == 'r' && text[i + 2] == '\\' && text[i + 3] == 'n') {
            out += '\n';
            i += 3;
        } else if (c == '\\' && i + 1 < n && text[i + 1] == 'n') {
            out += '\n';
            i += 1;
        } else if (c == ' ' && i + 1 < n) {
            // In "Oui !" the space becomes the two bytes C2 A0 and the mark is copied on the next
            // turn. The closing quote is itself two bytes in UTF-8, so both are checked.
            char m = text[i + 1];
            bool mark = m == '.' || m == ',' || m == ';' || m == ':' || m == '?' || m == '!' ||
                        (m == '\xC2' && i + 2 < n && text[i + 2] == '\xBB');  // »
            out += mark ? "\xC2\xA0" : " ";
        } else {
            out += c;
        }
    }
    return out;
}

void LocalizationManager::Load() {
    for (const std::string& name : LocaleGlobals::languages()) {
        std::string path = "locale/" + name + "/locale";
        auto text = engine::Resources::LoadText(path);
        if (!text) {
            localizations_[name] = Table();
            continue;
        }
        try {
            engine::JsonDocument doc = engine::ParseJson(*text);
            if (doc.error) throw std::runtime_error(doc.error->ToString());
            LoadLocalization file;
            kavrin::NodeToObject(file, doc.root.get());
            Table table(file.localizations.begin(), file.localizations.end());
            // Stored only after parsing and binding succeeded, so a bad file leaves this
            // language's earlier table in place.
            localizations_[name] = std::move(table);
        } catch (const std::exception& e) {
            engine::Log::Error("Error opening File" + path + ".json:" + e.what());
            return;
        }
    }
}

}  // namespace Nolvarine
