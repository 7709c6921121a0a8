/*
 * Runs one report from parsed arguments to output. Bad arguments end it before any file is read.
 * Otherwise the playtest files are read into one data set, problems with them go to the error
 * stream, and BuildReports turns the data into reports with a callback that looks up an
 * adventure's deck under the content folder's GameData. The table goes to standard output, and the
 * HTML page is written only when --out names a file. The exit code is 2 for bad arguments, 1 when
 * no game was found or the page could not be written, and 0 otherwise.
 */
#include "ReportCommand.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Diagnostics.h"
#include "PlaytestFiles.h"
#include "ReportOutput.h"
#include "engine/core/BundledData.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: kavrin-tools report FILE... [--adventure ID] [--out report.html] [--content DIR]\n";

// An adventure's ID as a folder name: what a sent file says is never a path.
bool PlainId(const std::string& id) {
    // Dots and slashes fail the test below, so an ID such as "../x" never reaches the file system.
    if (id.empty() || id.size() > 64) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

int ReportCommand(const std::vector<std::pair<std::string, std::string>>& options,
                  const std::vector<std::string>& plain, const std::string& argumentError) {
    std::string error = argumentError, adventure, out, contentDir;
    // A repeated option keeps its last value.
    for (const auto& [name, value] : options) {
        if (name == "--adventure") adventure = value;
        else if (name == "--out") out = value;
        else if (name == "--content") contentDir = value;
        else error = "unknown option " + name;
    }
    if (error.empty() && plain.empty()) error = "which playtest files?";
    if (!error.empty()) {
        std::cerr << "kavrin-tools report: " << error << "\n" << kUsage;
        return 2;
    }
    if (contentDir.empty()) contentDir = engine::FindBundledData("content");
    const fs::path gameData = fs::path(contentDir) / "GameData";

    std::vector<fs::path> files(plain.begin(), plain.end());
    PlaytestData data = ReadPlaytestFiles(files);
    for (const std::string& p : data.problems) std::cerr << p << "\n";
    // Empty when the ID is not plain or no deck file exists.
    auto deckOf = [&gameData](const std::string& id) -> std::optional<Deck> {
        if (!PlainId(id)) return std::nullopt;
        const fs::path file = DeckFile(gameData / id);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return std::nullopt;
        Report ignored;  // `check` tells a deck's faults; here what can be read serves
        return LoadDeck(file, file.string(), ignored);
    };
    const std::vector<AdventureReport> reports = BuildReports(data, adventure, deckOf);
    // No return here: with --out, a page saying that no game was found is still written.
    if (reports.empty()) {
        std::cerr << "kavrin-tools report: no game" << (adventure.empty() ? "" : " of " + EscapeControls(adventure))
                  << " in " << (files.size() == 1 ? "this file" : "these files") << "\n";
    }
    PrintReportTable(reports, std::cout);
    if (!out.empty()) {
        std::ofstream page(out, std::ios::binary | std::ios::trunc);
        page << ReportHtml(reports, plain);
        if (!page) {
            std::cerr << "kavrin-tools report: cannot write " << EscapeControls(out) << "\n";
            return 1;
        }
        std::cout << out << ": the report as a page\n";
    }
    return reports.empty() ? 1 : 0;
}

}  // namespace kavrin::tools
