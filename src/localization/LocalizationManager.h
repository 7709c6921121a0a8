#pragma once
// The process-wide string tables: one table (key -> text) per locale name.
// Tables only grow by AddLocalizations and shrink by RemoveLocalizations or
// Destroy; scene changes keep them.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine { class JsonNode; }

namespace Nolvarine {

class LocalizedLibrary;

class LocalizationManager {
public:
    ~LocalizationManager();

    // What a localized component carries: a key and its built-in texts.
    struct Text {
        std::string initialID;
        std::string originalText;
        std::string translatorText;
    };
    using Table = std::unordered_map<std::string, std::string>;

    static LocalizationManager& instance();  // created empty on first use
    static void Destroy();                   // the next access starts empty

    // Merges a parsed table file: the first text stored for a key wins.
    // No document, or a file without "language", adds nothing.
    void AddLocalizations(const engine::JsonNode* node);
    // Drops every key of the file from its language's table, whoever stored it.
    void RemoveLocalizations(const engine::JsonNode* node);

    // The text of `key` in the current locale; in the default locale the
    // registered libraries' built-in lines are the fall-back. Nothing else: null.
    std::optional<std::string> operator[](const std::string& key) const;
    // Sets a key of the current locale's table as given (no post-processing);
    // does nothing when that locale has no table.
    void Set(const std::string& key, const std::string& value);
    // Null when the language has no table or the table lacks the key.
    std::optional<std::string> GetLocalizationForLanguage(const std::string& language, const std::string& ID) const;

    void RegisterDefaultLocalizations(LocalizedLibrary* lib);
    void UnregisterDefaultLocalizations(LocalizedLibrary* lib);

    // Line breaks for "\r\n" and "\n" written as text, and a no-break space
    // before . , ; : ? ! » so the mark never starts a line.
    static std::string ConvertString(const std::string& text);

    // Fills the table of every accepted language from the engine resource
    // "locale/<name>/locale.json" (missing: an empty table), as written.
    void Load();

    const std::unordered_map<std::string, Table>& localizations() const { return localizations_; }
    const Table* TableFor(const std::string& language) const;

private:
    // While it exists, the records' messages are looked up in its tables.
    LocalizationManager();
    static std::unique_ptr<LocalizationManager> instance_;
    std::vector<engine::Ref<LocalizedLibrary>> _localizedLibraries;
    std::unordered_map<std::string, Table> localizations_;
};

}  // namespace Nolvarine
