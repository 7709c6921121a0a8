/*
 * Creates the starting files of an adventure and then registers it in the catalogue. The id and
 * folders are checked before anything is written; after that come the adventure file, one string
 * table per language and the play script, with the catalogue last, so an earlier failure leaves
 * the menu's list untouched. The generated texts depend on each other: the End code, its message
 * and the countdown appear in more than one of them and must change together.
 */
#include "NewAdventure.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The End code of a new adventure: typing it ends the game.
constexpr int kEndCode = 1234;

// Writes beside the target and renames over it, so a failed write leaves the old file as it was.
// This matters most for the catalogue, which may already hold other adventures.
bool Write(const fs::path& file, const std::string& text, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".new";
    {
        // The inner block closes the stream before the rename. A folder that could not be created
        // shows up here as a failed open, which the flush test below reports.
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) {
            err << "kavrin-tools new: cannot write " << file.string() << "\n";
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        err << "kavrin-tools new: cannot write " << file.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// The id goes in without JSON escaping, which works because ValidAdventureID admits only letters,
// digits and "_". PlayScript expects the 3600 seconds as "60:00".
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

// Every language starts with the same texts: the id as title and one English message under
// "code_1234". PlayScript looks for that message word for word.
std::string TableFile(const std::string& id, const std::string& locale) {
    nlohmann::ordered_json table;
    table["language"] = locale;
    table["localizations"]["title"] = id;
    table["localizations"]["code_" + std::to_string(kEndCode)] = "You made it!";
    return table.dump(2) + "\n";
}

// The expected lines repeat values from AdventureFile and TableFile, so a change to the time, the
// code or the message there has to be made here too.
std::string PlayScript(const std::string& id) {
    return "# " + id + ": from the first press of play to the End code.\n"
           "expect countdown 60:00\n"
           "play\n"
           "code " + std::to_string(kEndCode) + "\n"
           "expect end " + std::to_string(kEndCode) + "\n"
           "expect text You made it!\n";
}

// The catalogue with `id` added to its first box (a box of its own when
// there is none). False with a message when the catalogue cannot be read.
bool AddToCatalogue(const fs::path& file, const std::string& id, std::ostream& err) {
    // A missing catalogue starts as an empty object, and the steps below then give it its first
    // box. The ordered type keeps the keys of an existing file in their order.
    nlohmann::ordered_json cfg = nlohmann::ordered_json::object();
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, a syntax error yields a discarded value, which the next test
        // catches.
        cfg = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (cfg.is_discarded() || !cfg.is_object()) {
            err << "kavrin-tools new: " << file.string() << " is not a catalogue the tools can add to (run check)\n";
            return false;
        }
    }
    // Indexing adds a null entry when "boxes" is missing, so the test below covers both a missing
    // and a wrongly typed value.
    auto& boxes = cfg["boxes"];
    if (!boxes.is_array()) boxes = nlohmann::ordered_json::array();
    if (boxes.empty()) boxes.push_back({{"ID", "BOX_NEW"}, {"visible", true}, {"adventures", nlohmann::ordered_json::array()}});
    auto& adventures = boxes[0]["adventures"];
    if (adventures.is_string()) {
        // One text with the folders separated by commas, as the app also reads it.
        std::string list = adventures.get<std::string>();
        // "A,B" becomes "A,B,NEW"; an empty list becomes just "NEW", without a leading comma.
        adventures = list.empty() ? id : list + "," + id;
    } else {
        if (!adventures.is_array()) adventures = nlohmann::ordered_json::array();
        adventures.push_back(id);
    }
    return Write(file, cfg.dump(2) + "\n", err);
}

}  // namespace

bool ValidAdventureID(const std::string& id) {
    // The casts are needed because the character functions are undefined for negative char values.
    if (id.empty() || id.size() > 64 || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // "Locale" is also the name of the string-table folder written inside each adventure.
    return id != "Locale";
}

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
    // An existing folder is refused, so the writes below never replace an adventure's files.
    if (fs::exists(folder)) {
        err << "kavrin-tools new: " << folder.string() << " already exists\n";
        return 2;
    }
    if (!Write(folder / (id + ".json"), AdventureFile(id), err)) return 2;
    for (const std::string& locale : Nolvarine::LocaleGlobals::languages())
        if (!Write(folder / "Locale" / locale / "locale.json", TableFile(id, locale), err)) return 2;
    if (!Write(folder / (id + ".play"), PlayScript(id), err)) return 2;
    // Comes last, once every file the new entry refers to is in place.
    if (!AddToCatalogue(gameData / "Kavrin.json", id, err)) return 2;
    out << "created " << folder.string() << "/ (" << id << ".json, a string table for each of "
        << Nolvarine::LocaleGlobals::languages().size() << " languages, " << id << ".play)\n"
        << "added " << id << " to the first box of " << (gameData / "Kavrin.json").string() << "\n"
        << "next: kavrin-tools check " << options.contentDir.string() << "\n"
        << "      kavrin-tools play --adventure " << id << " --script " << (folder / (id + ".play")).string()
        << " --content " << options.contentDir.string() << "\n";
    return 0;
}

}  // namespace kavrin::tools
