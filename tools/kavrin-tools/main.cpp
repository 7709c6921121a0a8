// kavrin-tools: tools for people who write adventures.
//   kavrin-tools check CONTENT_DIR [--resources DIR]
//   kavrin-tools dump FILE [--as adventure|catalogue|table|machine]
//   kavrin-tools new ID [--content DIR]
//   kavrin-tools keys ADVENTURE [--content DIR]
//   kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] --out FILE.pdf [--content DIR] [--resources DIR]
//   kavrin-tools play --adventure FOLDER --script FILE [--content DIR] [--resources DIR]
//   kavrin-tools report FILE... [--adventure ID] [--out report.html] [--content DIR]
#include <filesystem>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "DeckCommand.h"
#include "PackCheck.h"
#include "PackCommand.h"
#include "engine/core/BundledData.h"
#include "NewAdventure.h"
#include "RecordDump.h"
#include "ReportCommand.h"
#include "TranslationKeys.h"
#include "engine/core/Log.h"
#ifdef KAVRIN_TOOLS_WITH_SCENES
#include "PlayCommand.h"
#include "scenes/Registry.h"
#endif
#ifdef KAVRIN_TOOLS_WITH_GALLERY
#include "GalleryCommand.h"
#include "ScreenCamera.h"
#endif

namespace {

// The text is one string literal put together from adjacent pieces, so the #ifdef blocks can drop
// the commands this build lacks. A new line must be a bare literal with its own newline and no
// comma or << between, and the lone semicolon after the last #endif ends the statement. The status
// is handed straight back, so a caller can return the call itself: help that was asked for goes to
// stdout with 0, a bad command line to stderr with 2.
int Usage(std::ostream& out, int status) {
    out << "usage:\n"
           "  kavrin-tools check CONTENT_DIR [--resources DIR]\n"
           "  kavrin-tools check FILE.kavrin [--content DIR] [--resources DIR]\n"
           "  kavrin-tools dump FILE [--as adventure|catalogue|table|machine]\n"
           "  kavrin-tools new ID [--content DIR]\n"
           "  kavrin-tools keys ADVENTURE [--content DIR]\n"
           "  kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] [--print-shop|--gutter-fold] [--bleed MM]\n"
           "                   [--low-ink] [--back-offset X,Y] --out FILE.pdf [--content DIR] [--resources DIR]\n"
           "  kavrin-tools deck ADVENTURE --card N --png FILE.png [--lang L] [--content DIR] [--resources DIR]\n"
           "  kavrin-tools deck --calibrate [--paper A4|Letter] [--back-offset X,Y] --out FILE.pdf\n"
           "  kavrin-tools pack ADVENTURE --out NAME.kavrin --author NAME [--version V] [--content DIR] [--resources DIR]\n"
#ifdef KAVRIN_TOOLS_WITH_SCENES
           "  kavrin-tools play --adventure FOLDER --script FILE [--size WxH] [--content DIR] [--resources DIR] [--analytics FILE] [--data DIR]\n"
#endif
           "  kavrin-tools report FILE... [--adventure ID] [--out report.html] [--content DIR]\n"
#ifdef KAVRIN_TOOLS_WITH_GALLERY
           "  kavrin-tools gallery OUTDIR [--content DIR] [--resources DIR] [--locales A,B] [--sizes WxH,..] [--adventure ID,..] [--only TEXT] [--jobs N] [--look L]\n"
#endif
           "  kavrin-tools --version\n"
           "  kavrin-tools --help\n"
           "  kavrin-tools COMMAND --help\n"
           "\n"
           "commands:\n"
           "  check    check a content folder: every file, record, key, picture and sound it names\n"
           "  dump     show what a content file binds to\n"
           "  new      start a new adventure that the app plays and check passes\n"
           "  keys     add the texts an adventure needs to each of its string tables, to translate\n"
           "  deck     print an adventure's deck of cards as a PDF, fronts and mirrored backs\n"
           "  pack     put an adventure into one file that players install\n"
#ifdef KAVRIN_TOOLS_WITH_SCENES
           "  play     play an adventure from a script on a virtual clock\n"
#endif
           "  report   merge playtest files into a report per adventure: where groups get stuck\n"
#ifdef KAVRIN_TOOLS_WITH_GALLERY
           "  gallery  picture every state of every screen, both sizes, every language, with a layout check\n"
#endif
           "\n"
           "options:\n"
           "  --resources DIR   the engine resources (sounds, fonts, pictures); default: beside the content\n"
           "  --content DIR     deck, play, gallery, report: the content folder (default: the installed one,\n"
           "                    or the source tree's the tools were built from); new, keys: assets/content\n"
           "  --as KIND         dump: read FILE as adventure, catalogue, table or machine (default: from its name)\n"
           "  --lang L          deck: the language of the card texts (default: English)\n"
           "  --paper P         deck: A4 (default) or Letter\n"
           "  --out FILE.pdf    deck: where the PDF goes\n"
           "  --print-shop      deck: one page per card face, the card's size plus bleed, for a print shop\n"
           "  --gutter-fold     deck: each front beside its back, printed on one side and folded\n"
           "  --bleed MM        deck: colour past the cut (default 3 for --print-shop, else 0)\n"
           "  --low-ink         deck: backs without their dark fill\n"
           "  --calibrate       deck: a sheet to measure how the printer shifts the backs\n"
           "  --back-offset X,Y deck: move the backs X mm right and Y mm down, as the calibration sheet reads\n"
#ifdef KAVRIN_TOOLS_WITH_SCENES
           "  --adventure NAME  play: the adventure's folder under GameData\n"
           "  --script FILE     play: the script of moves and expectations\n"
           "  --analytics FILE  play: write the game's playtest lines to FILE (as a player who consented)\n"
#endif
           "  --out FILE.html   report: the report as a page with its charts\n"
#ifdef KAVRIN_TOOLS_WITH_GALLERY
           "  --locales A,B     gallery: only these languages (default: every offered one)\n"
           "  --sizes WxH,..    gallery: only these screen sizes (default: 540x960,1280x800)\n"
           "  --only TEXT       gallery: only the states whose name holds TEXT\n"
#endif
        ;
    return status;
}

// The help of one command: what it does, its arguments, what it prints and
// its exit status.
struct CommandHelp {
    // Compared with the first argument as typed, so it must be spelt as in main's dispatch.
    const char* name;
    // Printed as it stands, so it has to end with its own newline.
    const char* text;
};

// main walks this table in order and prints the first entry whose name matches. The pieces of each
// text join into one literal, so a comma belongs only after the name and after the closing brace;
// one between two pieces would make a third initialiser, which does not compile. play and gallery
// have entries only in builds that include them, and elsewhere asking for their help ends as an
// unknown command.
const CommandHelp kHelp[] = {
    {"check",
     "usage: kavrin-tools check CONTENT_DIR [--resources DIR]\n"
     "       kavrin-tools check FILE.kavrin [--content DIR] [--resources DIR]\n"
     "\n"
     "Reads what the app reads from a content folder (the folder that holds GameData/): the\n"
     "catalogue, every adventure, its string tables, data-form machines and printed deck, and the\n"
     "global string tables, each through the app's own loader and binder. Prints every problem as\n"
     "one line, path:line:col: error|warning: message, sorted by file and position, then for each\n"
     "deck its shortest way to the End. The rules are listed in tools/README.md.\n"
     "A pack (FILE.kavrin) is read as the app reads it before it installs one, and its adventure\n"
     "is checked against the app's content.\n"
     "\n"
     "  --resources DIR  the engine resources (sounds, fonts, pictures, covers);\n"
     "                   default: resources/ beside the content folder\n"
     "  --content DIR    a pack: the app's content it is checked against (default: installed or\n"
     "                   bundled)\n"
     "\n"
     "Exit status: 0 with no error (warnings alone pass), 1 with errors, 2 for a bad command line.\n"},
    {"dump",
     "usage: kavrin-tools dump FILE [--as adventure|catalogue|table|machine]\n"
     "\n"
     "Binds one content file as the app does and prints the bound record as canonical JSON: every\n"
     "field in declaration order, defaults included, enumerations by name.\n"
     "\n"
     "  --as KIND  read FILE as this kind; default: from its name (Kavrin.json is the catalogue,\n"
     "             locale.json a string table, a file in a Machines folder a machine)\n"
     "\n"
     "Exit status: 0 when the file binds, 1 when it does not (its errors on stderr), 2 for a bad\n"
     "command line.\n"},
    {"new",
     "usage: kavrin-tools new ID [--content DIR]\n"
     "\n"
     "Starts a new adventure GameData/ID/ that the app plays and check passes: its file with a\n"
     "60-minute countdown and one End code, a string table for every language, a play script, and\n"
     "its entry in the first box of the catalogue. An existing folder is never overwritten.\n"
     "\n"
     "  --content DIR  the content folder; default: assets/content\n"
     "\n"
     "Exit status: 0 when written, 1 when it cannot be, 2 for a bad command line.\n"},
    {"keys",
     "usage: kavrin-tools keys ADVENTURE [--content DIR]\n"
     "\n"
     "Adds every text the adventure needs (the keys of its codes, hints, answers, reminders,\n"
     "machines and events, its machines' captions, its cards' titles and texts) to each of its\n"
     "string tables that lacks it, as the English text, and lists each key added in the table's\n"
     "\"untranslated\" member. The game shows such a text in English until it is translated; check\n"
     "counts the untranslated keys of each table. Only the added lines change in each file.\n"
     "\n"
     "  --content DIR  the content folder; default: assets/content\n"
     "\n"
     "Exit status: 0 when every table holds every key, 1 when a key has no English text yet or a\n"
     "table cannot be read or written, 2 when the adventure cannot be read or for a bad command line.\n"},
    {"deck",
     "usage: kavrin-tools deck ADVENTURE [--lang L] [--paper A4|Letter] [--print-shop|--gutter-fold]\n"
     "                         [--bleed MM] [--low-ink] [--back-offset X,Y] --out FILE.pdf\n"
     "                         [--content DIR] [--resources DIR]\n"
     "       kavrin-tools deck ADVENTURE --card N --png FILE.png [--lang L] [--content DIR]\n"
     "                         [--resources DIR]\n"
     "       kavrin-tools deck --calibrate [--paper A4|Letter] [--back-offset X,Y] --out FILE.pdf\n"
     "\n"
     "Prints the adventure's deck (GameData/ADVENTURE/Deck/deck.json) as a PDF: poker-size cards,\n"
     "nine to a page, each page of fronts followed by its mirrored backs. Refuses a deck with\n"
     "errors, a card text that does not fit on its card, and a hidden number drawn under 3 mm or\n"
     "under 3 : 1 against what is around it. Prints the deck's shortest way to the End.\n"
     "With --card N --png FILE.png, draws that one card, front and back side by side at 300 dpi,\n"
     "as it would print (status 1 when its own text does not fit or its hidden number is refused).\n"
     "\n"
     "  --card N        the card to draw (with --png)\n"
     "  --png FILE.png  where its picture goes\n"
     "  --lang L        the language of the card texts (default: English; missing texts fall back\n"
     "                  on English)\n"
     "  --paper P       A4 (default) or Letter\n"
     "  --out FILE.pdf  where the PDF goes\n"
     "  --print-shop    one page per card face, the card's size plus its bleed, no marks\n"
     "  --gutter-fold   each back beside its front, printed on one side and folded\n"
     "  --bleed MM      colour past every cut (default: 3 with --print-shop, else 0)\n"
     "  --low-ink       backs without their dark fill\n"
     "  --calibrate     a sheet (both sides) to read how the printer shifts the backs\n"
     "  --back-offset X,Y  move the backs X mm right and Y mm down, as the sheet reads\n"
     "  --content DIR   the content folder (default: the installed one, or the source tree's the\n"
     "                  tools were built from, wherever they are started)\n"
     "  --resources DIR the engine resources (default: beside the content)\n"
     "\n"
     "Exit status: 0 when printed, 1 when refused, 2 for a bad command line or no content.\n"},
    {"pack",
     "usage: kavrin-tools pack ADVENTURE --out NAME.kavrin --author NAME [--version V]\n"
     "                         [--content DIR] [--resources DIR]\n"
     "\n"
     "Writes one file that holds the adventure for players to install in the app: its folder\n"
     "(GameData/ADVENTURE/: the adventure file, string tables, data-form machines, deck), its\n"
     "covers and skin, the sounds it names, and a manifest of every file with its size and\n"
     "SHA-256. The adventure is checked first as the app checks every pack; with errors nothing\n"
     "is packed.\n"
     "\n"
     "  --out NAME.kavrin  where the pack goes\n"
     "  --author NAME      who made the adventure, shown to the players\n"
     "  --version V        numbers and dots (default 1.0); a higher one replaces an installed one\n"
     "  --content DIR      the content folder (default: installed or bundled)\n"
     "  --resources DIR    the engine resources (default: beside the content)\n"
     "\n"
     "Exit status: 0 when written, 1 when refused, 2 for a bad command line.\n"},
#ifdef KAVRIN_TOOLS_WITH_SCENES
    {"play",
     "usage: kavrin-tools play --adventure FOLDER --script FILE [--size WxH] [--content DIR]\n"
     "                         [--resources DIR] [--analytics FILE] [--data DIR]\n"
     "\n"
     "Plays an adventure from a script on the real game screen, headless, on a virtual clock.\n"
     "Each step is printed as it runs; the first step that fails is printed with what the screen\n"
     "shows: every visible text and every control that can be pressed, with its path. A script\n"
     "with lines that are no command is refused whole, each such line named. The script's\n"
     "commands and the controls of every screen are listed in tools/README.md.\n"
     "\n"
     "  --adventure NAME  the adventure's folder under GameData\n"
     "  --script FILE     the script of moves and expectations\n"
     "  --size WxH        the screen in pixels (default 1080x1920)\n"
     "  --content DIR     the content folder (default: the installed one, or the source tree's the\n"
     "                    tools were built from, wherever they are started)\n"
     "  --resources DIR   the engine resources (default: beside the content)\n"
     "  --analytics FILE  append the game's playtest lines to FILE, as the app does for players\n"
     "                    who consented (for trying `report` on scripted plays)\n"
     "  --data DIR        a player's data folder: its installed adventures can be played\n"
     "\n"
     "Exit status: 0 when the script passes, 1 when a step fails, 2 for a script or command line\n"
     "that cannot be read or no content.\n"},
#endif
    {"report",
     "usage: kavrin-tools report FILE... [--adventure ID] [--out report.html] [--content DIR]\n"
     "\n"
     "Merges the playtest files players sent (the app's analytics files, kept with their consent)\n"
     "into one report per adventure: plays, finish rate, the median and spread of the time each\n"
     "card and each code took from the moment its card was taken, wrong codes and hints per card,\n"
     "each machine's attempts, and where unfinished games stopped. Idle stretches (over ten minutes\n"
     "without a touch) are left out; pauses are counted apart. Prints a table, and with --out a\n"
     "page whose charts are drawn by the tool (it loads nothing from elsewhere).\n"
     "\n"
     "  --adventure ID   only this adventure\n"
     "  --out FILE.html  the report as a page\n"
     "  --content DIR    where the adventures' decks are (which card shows which code);\n"
     "                   default: installed or bundled\n"
     "\n"
     "Exit status: 0 with a report, 1 when the files hold no game, 2 for a bad command line.\n"},
#ifdef KAVRIN_TOOLS_WITH_GALLERY
    {"gallery",
     "usage: kavrin-tools gallery OUTDIR [--content DIR] [--resources DIR] [--locales A,B]\n"
     "                                   [--sizes WxH,..] [--adventure ID,..] [--only TEXT] [--jobs N]\n"
     "                                   [--look large|contrast|large,contrast]\n"
     "\n"
     "Pictures every state of every screen, every size, every language, with a layout check, into\n"
     "OUTDIR (STATE_LOCALE_WxH.png and a contact sheet, index.html): the app's screens and samples,\n"
     "then every other adventure of the content folder from its own file (ready, playing, each\n"
     "code's card, each hint level and answer, each machine at its start and solved, each event).\n"
     "\n"
     "  --content DIR     the content folder (default: the installed one, or the source tree's the\n"
     "                    tools were built from, wherever they are started)\n"
     "  --resources DIR   the engine resources (default: beside the content)\n"
     "  --locales A,B     only these languages (default: every offered one)\n"
     "  --sizes WxH,..    only these screen sizes (default: 540x960,1280x800,1366x768,1920x1080)\n"
     "  --adventure ID,.. only the states of these adventures\n"
     "  --only TEXT       only the states whose name holds TEXT (none: told, status 2)\n"
     "  --jobs N          pictures drawn by N processes at once\n"
     "  --look L          in a look of the settings: large (the largest text), contrast (high\n"
     "                    contrast) or large,contrast\n"
     "\n"
     "Exit status: 0 when every picture was drawn, 1 otherwise, 2 for a bad command line or no\n"
     "content (then nothing is drawn).\n"},
#endif
};

// `COMMAND --help` (or -h) anywhere among the command's arguments.
bool AsksHelp(int argc, char** argv) {
    // Starts after the program name and the command. The raw arguments are searched, not the
    // parsed ones, so the word counts even where Args would take it as an option's value: `deck X
    // --out --help` asks for help.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

// Options that stand alone, without a value.
bool IsFlag(const std::string& a) {
    // An option that takes no value has to be named here, or Args gives it the next word. Were
    // --low-ink missing, `--low-ink --out a.pdf` would parse as --low-ink with the value --out,
    // and a.pdf as a plain argument.
    return a == "--print-shop" || a == "--gutter-fold" || a == "--low-ink" || a == "--calibrate";
}

// "--name value" pairs (a flag's value is empty) and plain arguments.
struct Args {
    // In the order typed; Check, Dump, New and Keys each require exactly one.
    std::vector<std::string> plain;
    // A list rather than a map: names keep their dashes, and a repeated option keeps all its
    // entries in order. Get reads the first of them.
    std::vector<std::pair<std::string, std::string>> options;
    // Empty while nothing is wrong. The constructor sets it for a missing value and OnlyKnown for
    // an unknown option. Neither prints it or stops the program, so a command must look at it
    // before it acts.
    std::string error;

    // `first` is the index of the first argument to parse; main passes 2 to skip the program and
    // the command. `keys Island --content data` gives the plain argument Island and the option
    // --content with the value data. Whether a name is known is not judged here, since the
    // commands accept different sets.
    Args(int argc, char** argv, int first) {
        for (int i = first; i < argc; ++i) {
            std::string a = argv[i];
            // True when the word does not begin with two dashes, as rfind may match only at
            // position 0. A word with a single dash is therefore a plain argument unless it
            // follows an option that takes a value.
            if (a.rfind("--", 0) != 0) {
                plain.push_back(a);
            } else if (IsFlag(a)) {
                options.emplace_back(a, "");
            } else if (i + 1 < argc) {
                // The next word is taken whatever it looks like, so a value may begin with a dash,
                // as in `--back-offset -1,2`. The increment keeps the loop from reading it again
                // as an argument.
                options.emplace_back(a, argv[++i]);
            } else {
                // Only the last argument can get here, so the constructor sets at most one error.
                error = a + " needs a value";
            }
        }
    }
    // An option that was not given, a flag, and an explicit empty value all come back as an empty
    // string, so the result can be used to apply a default but not to see whether a flag was set.
    // When an option is repeated the first one counts: `--content a --content b` gives a.
    std::string Get(const std::string& name) const {
        for (const auto& [k, v] : options)
            if (k == name) return v;
        return {};
    }
    // Besides testing the names it passes on an earlier error: a missing value found by the
    // constructor makes it return false even when every name is known. With several unknown
    // options the last one is named, as each overwrites the message before.
    bool OnlyKnown(const std::vector<std::string>& known) {
        for (const auto& [k, v] : options) {
            bool ok = false;
            for (const auto& n : known) ok = ok || n == k;
            if (!ok) error = "unknown option " + k;
        }
        return error.empty();
    }
};

// A pack, read as the app reads it and its adventure checked against the
// app's own content (installed or bundled, or --content).
int CheckPack(Args& args, const std::filesystem::path& pack) {
    std::string content = args.Get("--content"), resources = args.Get("--resources");
    if (content.empty()) content = engine::FindBundledData("content");
    // The default resources folder is a sibling of the content folder. The path is made absolute
    // first because a bare relative name has no parent: started in /work, `content` becomes
    // /work/content and gives /work/resources.
    if (resources.empty()) resources = (std::filesystem::absolute(content).lexically_normal().parent_path() / "resources").string();
    kavrin::tools::PackCheck result = kavrin::tools::CheckPackFile(pack, content, resources);
    // When the pack itself cannot be read, only the findings of that reading are printed and
    // `result.report` is not used. The status is 1, the same as when the adventure inside has
    // errors.
    if (!result.read.ok()) {
        for (const std::string& f : result.read.findings)
            std::cout << kavrin::tools::EscapeControls(pack.string()) << ": error: " << f << "\n";
        std::cerr << "1 error(s), 0 warning(s)\n";
        return 1;
    }
    result.report.Print(std::cout);
    result.report.PrintNotes(std::cout);
    // Flushed so that the findings come out before the totals. The totals go to stderr, which
    // leaves only findings and notes on stdout for a pipe or a file.
    std::cout.flush();
    const kavrin::tools::Report& r = result.report;
    if (r.errorCount() + r.warningCount() > 0) std::cerr << r.errorCount() << " error(s), " << r.warningCount() << " warning(s)\n";
    return r.hasErrors() ? 1 : 0;
}

int Check(Args& args) {
    // OnlyKnown runs first, so args.error is filled before the block tests it. A wrong number of
    // plain arguments sets no message by itself and then shows the usage alone.
    if (!args.OnlyKnown({"--resources", "--content"}) || args.plain.size() != 1) {
        if (!args.error.empty()) std::cerr << "kavrin-tools check: " << args.error << "\n";
        return Usage(std::cerr, 2);
    }
    const std::filesystem::path target = args.plain[0];
    // Both tests are needed: a folder whose name ends in .kavrin is still checked as content, and
    // a path that does not exist also goes on to CheckContent.
    if (target.extension() == ".kavrin" && std::filesystem::is_regular_file(target)) return CheckPack(args, target);
    kavrin::tools::CheckOptions options;
    options.contentDir = args.plain[0];
    // Left empty when the option is not given; CheckContent receives it so, while CheckPack works
    // out the folder itself.
    options.resourcesDir = args.Get("--resources");
    kavrin::tools::Report report = kavrin::tools::CheckContent(options);
    report.Print(std::cout);
    report.PrintNotes(std::cout);
    std::cout.flush();
    // The totals line is printed only when there is something to count, so a run without errors or
    // warnings ends without one.
    if (report.errorCount() + report.warningCount() > 0)
        std::cerr << report.errorCount() << " error(s), " << report.warningCount() << " warning(s)\n";
    return report.hasErrors() ? 1 : 0;
}

int Dump(Args& args) {
    // A missing value makes OnlyKnown fail as well, so `dump f.json --as` stops here with its
    // message instead of falling back on the file's name.
    if (!args.OnlyKnown({"--as"}) || args.plain.size() != 1) {
        if (!args.error.empty()) std::cerr << "kavrin-tools dump: " << args.error << "\n";
        return Usage(std::cerr, 2);
    }
    auto kind = kavrin::tools::KindFromName(args.plain[0]);
    // The kind told from the file name stands unless --as names another. An unknown word is
    // refused rather than ignored, and the answer lists just the accepted words, not the whole
    // usage.
    if (std::string as = args.Get("--as"); !as.empty()) {
        auto k = kavrin::tools::KindFromWord(as);
        if (!k) {
            std::cerr << "kavrin-tools dump: --as takes adventure, catalogue, table or machine\n";
            return 2;
        }
        kind = *k;
    }
    return kavrin::tools::DumpFile(args.plain[0], kind, std::cout, std::cerr);
}

int New(Args& args) {
    // The tests run left to right and stop at the first that holds: a missing value is seen first,
    // and OnlyKnown, which may write args.error, runs only with exactly one plain argument. So
    // `new` with no ID shows the usage without a message.
    if (!args.error.empty() || args.plain.size() != 1 || !args.OnlyKnown({"--content"})) {
        if (!args.error.empty()) std::cerr << "kavrin-tools new: " << args.error << "\n";
        return Usage(std::cerr, 2);
    }
    std::string content = args.Get("--content");
    // A relative path: without --content the command works under the current directory, so it has
    // to be started from the folder that holds assets/.
    if (content.empty()) content = "assets/content";
    return kavrin::tools::NewAdventure({args.plain[0], content}, std::cout, std::cerr);
}

int Keys(Args& args) {
    // The same conditions as in New: exactly one adventure, no option but --content, and a value
    // for it.
    if (!args.error.empty() || args.plain.size() != 1 || !args.OnlyKnown({"--content"})) {
        if (!args.error.empty()) std::cerr << "kavrin-tools keys: " << args.error << "\n";
        return Usage(std::cerr, 2);
    }
    std::string content = args.Get("--content");
    if (content.empty()) content = "assets/content";
    // The braces fill KeysOptions by position, adventure then contentDir, so its fields must keep
    // that order; swapped, the call would still compile.
    return kavrin::tools::AddMissingKeys({args.plain[0], content}, std::cout, std::cerr);
}

}  // namespace

// Goes from the cheapest answers to the real work: the usage, the version and a command's help
// return before the arguments are parsed or the scenes registered. Then the arguments are split
// once and the command's name picks the function, whose result becomes the exit status of the
// process.
int main(int argc, char** argv) {
    if (argc < 2) return Usage(std::cerr, 2);
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") return Usage(std::cout, 0);
    if (command == "--version") {
#ifdef KAVRIN_VERSION
        std::cout << "kavrin-tools " << KAVRIN_VERSION << "\n";
#else
        std::cout << "kavrin-tools (development build)\n";
#endif
        return 0;
    }
    // Help is answered before the arguments are parsed, so it works with an incomplete command
    // line. A word that has no entry in kHelp falls through with its arguments and is refused as
    // unknown at the end.
    if (AsksHelp(argc, argv))
        for (const CommandHelp& h : kHelp)
            if (command == h.name) {
                std::cout << h.text;
                return 0;
            }
    Args args(argc, argv, 2);
    // Templates (machine and event screens) are registered by the scenes.
#ifdef KAVRIN_TOOLS_WITH_SCENES
    kavrin::scenes::RegisterAll();
#endif
    // Set before any command runs, so it holds for all of them.
    engine::Log::SetEcho(false);
    // Each known command returns from inside the try, and a standard exception it lets out ends as
    // one line on stderr and status 2. A new command needs its name here, in kHelp and in Usage,
    // under the same #ifdef in all three.
    try {
        if (command == "check") return Check(args);
        if (command == "dump") return Dump(args);
        if (command == "new") return New(args);
        if (command == "keys") return Keys(args);
        // These commands get the parsed pieces because Args lives in this file's unnamed namespace
        // and cannot be named elsewhere. args.error goes along unexamined: main has not looked at
        // it, so a missing value is for the command to handle.
        if (command == "deck") return kavrin::tools::DeckCommand(args.options, args.plain, args.error);
        if (command == "report") return kavrin::tools::ReportCommand(args.options, args.plain, args.error);
        if (command == "pack") return kavrin::tools::PackCommand(args.options, args.plain, args.error);
#ifdef KAVRIN_TOOLS_WITH_SCENES
#ifdef KAVRIN_TOOLS_WITH_GALLERY
        // With the gallery built in, play is also handed MakeScreenCamera. Without it
        // ScreenCamera.h is not included, so the name is not brought in and the call with three
        // arguments is used.
        if (command == "play")
            return kavrin::tools::PlayCommand(args.options, args.plain, args.error, kavrin::tools::MakeScreenCamera);
#else
        if (command == "play") return kavrin::tools::PlayCommand(args.options, args.plain, args.error);
#endif
#endif
#ifdef KAVRIN_TOOLS_WITH_GALLERY
        if (command == "gallery") return kavrin::tools::GalleryCommand(args.options, args.plain, args.error);
#endif
    } catch (const std::filesystem::filesystem_error& e) {
        // A folder that cannot be listed, a file that vanished while read, a path too long.
        std::cerr << "kavrin-tools " << command << ": cannot read " << e.path1().string() << ": " << e.code().message()
                  << "\n";
        // This handler has to stay ahead of the one below: filesystem_error derives from
        // std::exception, so the general handler would catch it first and the path would not be
        // picked out for the message. The status differs from the 1 that check gives for content
        // with errors.
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kavrin-tools " << command << ": " << e.what() << "\n";
        return 2;
    }
    // Reached only when no name matched, which includes play or gallery in a build without them.
    std::cerr << "kavrin-tools: unknown command \"" << command << "\"\n";
    return Usage(std::cerr, 2);
}
