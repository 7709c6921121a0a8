/*
 * Creates a small playable adventure: its JSON file, a string table for each language, a play
 * script and an entry in the catalogue. NewAdventure first refuses a bad name, a missing GameData
 * folder or a folder that already exists. It then works out the new catalogue text in memory and
 * writes it only after the adventure's own files, so the catalogue does not name an adventure
 * whose files failed to be written. The generated files fit together through kEndCode, the length
 * of the game and the closing text, so a change to one of these has to be made in each of them.
 */
#include "NewAdventure.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "AuthorFile.h"
#include "Diagnostics.h"
#include "JsonTextEdit.h"
#include "SourceFile.h"

#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The End code of a new adventure: typing it ends the game.
constexpr int kEndCode = 1234;

// Prints the reason itself, so callers only have to return. Nothing in NewAdventure makes the new
// folders; it relies on WriteAuthorFile for that.
bool Write(const fs::path& file, const std::string& text, std::ostream& err) {
    std::string error;
    if (WriteAuthorFile(file, text, error)) return true;
    err << "kavrin-tools new: " << error << "\n";
    return false;
}

// The id goes into the text without escaping, which holds only because ValidAdventureID lets
// through nothing but letters, digits and "_". The 3600 seconds are the 60:00 that PlayScript
// expects.
std::string AdventureFile(const std::string& id) {
    return "{\n"
           "  \"ID\": \"" + id + "\",\n"
           "  \"maxTime\": 3600,\n"
           "  \"totalTime\": 3600,\n"
           "  \"codes\": [\n"
           "    {\"number\": " + std::to_string(kEndCode) + ", \"type\": \"End\"}\n"
           "  ]\n"
           "}\n";
}

// ordered_json keeps the order of insertion, so "language" stays at the top of the file.
std::string TableFile(const std::string& id, const std::string& locale) {
    nlohmann::ordered_json table;
    table["language"] = locale;
    table["localizations"]["title"] = id;
    table["localizations"]["code_" + std::to_string(kEndCode)] = "You made it!";
    // The English words stand in until someone translates them; check counts them.
    if (locale != "English") table["untranslated"] = {"title", "code_" + std::to_string(kEndCode)};
    return table.dump(2) + "\n";
}

// The expected closing text is the one TableFile writes for every language, so the script does not
// depend on the language it is played in.
std::string PlayScript(const std::string& id) {
    return "# " + id + ": from the first press of play to the End code.\n"
           "expect countdown 60:00\n"
           "play\n"
           "code " + std::to_string(kEndCode) + "\n"
           "expect end " + std::to_string(kEndCode) + "\n"
           "expect text You made it!\n";
}

// The catalogue's text with `id` added to its first box (a box of its own
// when there is none), every other line as it was. Nothing, with a message,
// when the catalogue cannot be read or has no place for it.
std::optional<std::string> CatalogueWith(const fs::path& file, const fs::path& contentRoot, const std::string& id,
                                         std::ostream& err) {
    const std::string box = "{\"ID\": \"BOX_NEW\", \"visible\": true, \"adventures\": [" + JsonQuote(id) + "]}";
    if (!fs::exists(file)) return "{\n  \"boxes\": [\n    " + box + "\n  ]\n}\n";
    Report report;
    std::optional<SourceFile> source = SourceFile::Load(file, file.lexically_normal().string(), report, contentRoot);
    // Each pointer is null as soon as a step before it fails, so the chain never follows a null. A
    // null therefore does not tell why, and the branches below must keep their order, from the
    // outermost node inwards, to give the right reason.
    const engine::JsonNode* root = source ? source->root() : nullptr;
    const engine::JsonNode* boxes = root && root->IsObject() ? root->Find("boxes") : nullptr;
    const engine::JsonNode* first = boxes && boxes->IsArray() && boxes->Count() > 0 ? boxes->At(0) : nullptr;
    const engine::JsonNode* adventures = first && first->IsObject() ? first->Find("adventures") : nullptr;
    // Prints the findings gathered while loading before its own reason, and returns an empty
    // result so that a branch can end with it directly.
    auto refuse = [&](const std::string& why) {
        report.Print(err);
        err << "kavrin-tools new: " << file.string() << " " << why << ": nothing written (run check)\n";
        return std::optional<std::string>();
    };
    if (!root || !root->IsObject()) return refuse("is not a catalogue the tools can add to");
    // The edits go to a copy of the text, while the nodes still belong to `source` and stay valid
    // during them.
    std::string text = source->text();
    bool added = false;
    if (!boxes) {
        added = AppendJsonEntry(text, "", "\"boxes\": [\n  " + box + "\n]");
    } else if (!boxes->IsArray()) {
        return refuse("has \"boxes\" that is not a list of boxes");
    } else if (!first) {
        added = AppendJsonEntry(text, "/boxes", box);
    } else if (!first->IsObject()) {
        return refuse("has a first box that is not an object");
    } else if (!adventures) {
        added = AppendJsonEntry(text, "/boxes/0", "\"adventures\": [" + JsonQuote(id) + "]");
    } else if (adventures->type() == engine::JsonNode::Type::String) {
        // One text with the folders separated by commas, as the app also reads it.
        const std::string& list = adventures->Text();
        // "A,B" becomes "A,B,NEW", and an empty text becomes the id alone, without a leading
        // comma.
        added = ReplaceJsonValue(text, "/boxes/0/adventures", JsonQuote(list.empty() ? id : list + "," + id));
    } else if (adventures->IsArray()) {
        added = AppendJsonEntry(text, "/boxes/0/adventures", JsonQuote(id));
    } else {
        return refuse("has a first box whose \"adventures\" is neither a list nor a text");
    }
    if (!added) return refuse("could not be edited");
    return text;
}

}  // namespace

// Allows 1 to 64 characters. The casts are needed because the character functions are undefined
// for negative values, which a plain char can hold. The last test is exact, so "locale" passes.
bool ValidAdventureID(const std::string& id) {
    if (id.empty() || id.size() > 64 || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return id != "Locale";
}

// Returns 0 on success and 2 for every refusal or failed write, with the reason on `err`.
int NewAdventure(const NewAdventureOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& id = options.id;
    if (!ValidAdventureID(id)) {
        err << "kavrin-tools new: \"" << id
            << "\" cannot name an adventure: letters, digits and \"_\", starting with a letter (it names the folder, "
               "the file and the adventure's resources)\n";
        return 2;
    }
    fs::path gameData = options.contentDir / "GameData";
    if (!fs::is_directory(gameData)) {
        err << "kavrin-tools new: no GameData folder in " << options.contentDir.string() << "\n";
        return 2;
    }
    const fs::path folder = gameData / id;
    // A plain file of that name counts as well, so existing work is not written over.
    if (fs::exists(folder)) {
        err << "kavrin-tools new: " << folder.string() << " already exists\n";
        return 2;
    }
    // The catalogue first: a catalogue that cannot take the entry leaves nothing half made.
    const std::optional<std::string> catalogue = CatalogueWith(gameData / "Kavrin.json", options.contentDir, id, err);
    if (!catalogue) return 2;
    if (!Write(folder / (id + ".json"), AdventureFile(id), err)) return 2;
    for (const std::string& locale : Nolvarine::LocaleGlobals::languages())
        if (!Write(folder / "Locale" / locale / "locale.json", TableFile(id, locale), err)) return 2;
    if (!Write(folder / (id + ".play"), PlayScript(id), err)) return 2;
    if (!Write(gameData / "Kavrin.json", *catalogue, err)) return 2;
    out << "created " << folder.string() << "/ (" << id << ".json, a string table for each of "
        << Nolvarine::LocaleGlobals::languages().size() << " languages, " << id << ".play)\n"
        << "added " << id << " to the first box of " << (gameData / "Kavrin.json").string() << "\n"
        << "next: kavrin-tools check " << options.contentDir.string() << "\n"
        << "      kavrin-tools play --adventure " << id << " --script " << (folder / (id + ".play")).string()
        << " --content " << options.contentDir.string() << "\n";
    return 0;
}

}  // namespace kavrin::tools
