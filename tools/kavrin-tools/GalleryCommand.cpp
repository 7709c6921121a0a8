/*
 * Draws the chosen screen states in child processes, one for each pair of size and language, and
 * gathers the results into one HTML sheet. GalleryCommand checks the options, lists the states and
 * queues the jobs. StartChild forks a process that draws its pictures and writes a report, and
 * Collect reads that report once waitpid has returned the child. The two sides share nothing but
 * the report file, whose path ReportFile builds for both. A job that stopped short goes back into
 * the queue once, and WriteSheet runs after the last child is done.
 */
#include "GalleryCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DataFolders.h"
#include "LayoutCheck.h"
#include "ScreenTour.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// One picture of one state. An empty `problem` means the state was reached; either a problem or a
// finding marks the picture in the sheet. `file` is a bare name, relative to the output folder
// where index.html also lies.
struct Shot {
    std::string state, locale, size, file, problem;
    std::vector<std::string> findings;
};

// Empty items are dropped: "a,,b," gives a and b, and "," gives an empty list. Spaces are kept as
// part of an item.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Works for element text and for attributes in double quotes. Going character by character keeps
// the & of a replacement from being replaced again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The order comes from `states`, `sizes` and `locales`, not from `shots`, which is searched again
// for each combination. A state without shots still gets its heading.
void WriteSheet(const fs::path& file, const std::vector<ScreenState>& states, const std::vector<std::string>& locales,
                const std::vector<ScreenSize>& sizes, const std::vector<Shot>& shots) {
    std::ofstream out(file);
    out << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Screens</title>\n"
           "<style>body{background:#1a1410;color:#eee;font:14px sans-serif}h2{margin:24px 0 6px}"
           "figure{display:inline-block;margin:4px;vertical-align:top}figcaption{font-size:12px;color:#bbb}"
           "img{border:1px solid #555}.bad{outline:3px solid #e44}.note{color:#f88;font-size:11px;max-width:320px}"
           "nav a{color:#fc8;margin-right:8px}</style></head><body>\n<h1>Every screen</h1>\n<nav>";
    for (const auto& s : states) out << "<a href=\"#" << s.name << "\">" << s.name << "</a>";
    out << "</nav>\n";
    for (const auto& s : states) {
        out << "<h2 id=\"" << s.name << "\">" << s.name << "</h2>\n";
        for (const auto& size : sizes) {
            out << "<div>";
            for (const auto& locale : locales)
                for (const Shot& shot : shots) {
                    if (shot.state != s.name || shot.locale != locale || shot.size != size.Name()) continue;
                    bool bad = !shot.problem.empty() || !shot.findings.empty();
                    // Wide screens get the wider thumbnail: 1280x800 is shown 300 pixels wide,
                    // 540x960 and any square size 160. The height is left to the browser, so the
                    // proportions stay.
                    int w = size.width > size.height ? 300 : 160;
                    out << "<figure><a href=\"" << Escape(shot.file) << "\"><img loading=\"lazy\" width=\"" << w << "\" src=\""
                        << Escape(shot.file) << "\"" << (bad ? " class=\"bad\"" : "") << "></a><figcaption>" << locale << " "
                        << size.Name() << "</figcaption>";
                    if (!shot.problem.empty()) out << "<div class=\"note\">not reached: " << Escape(shot.problem) << "</div>";
                    for (const auto& f : shot.findings) out << "<div class=\"note\">" << Escape(f) << "</div>";
                    out << "</figure>";
                }
            out << "</div>\n";
        }
    }
    out << "</body></html>\n";
}

// Draws one size in one language and returns its shots through a file the
// child writes: one line per picture, fields separated by tabs.
fs::path ReportFile(const fs::path& outDir, const ScreenSize& size, const std::string& locale) {
    // Parent and child each work out this path by themselves, so it must depend on size and
    // language alone. Children drawing different pairs at the same time write to different files.
    return outDir / (".shots_" + locale + "_" + size.Name());
}

// The look of the settings the pictures are drawn in.
struct GalleryLook {
    int textPercent = 100;
    bool highContrast = false;
};

// Starts the child; -1 when no process could be made.
pid_t StartChild(const ScreenSize& size, const std::string& locale, const std::vector<ScreenState>& states,
                 const fs::path& content, const fs::path& resources, const fs::path& outDir, const GalleryLook& look) {
    const fs::path report = ReportFile(outDir, size, locale);
    // The child inherits a copy of the stream buffers. Text still waiting in them would otherwise
    // be printed twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    // The parent leaves here, with the child's id or -1. Everything below runs in the child alone
    // and ends in _exit, so the child never returns into the caller's loop.
    if (pid != 0) return pid;
    {
        // Declared outside the inner block because the exit code needs it after that block has
        // closed. _exit runs no destructors, so the closing brace is what closes the report and
        // destroys the driver and both backends.
        int bad = 0;
        {
            engine::SdlOptions so;
            so.width = size.width;
            so.height = size.height;
            so.hidden = true;
            so.audio = false;
            engine::SdlBackend sdl(so);
            // Collect takes any exit code above 1 as a job that stopped short, so a failed start
            // is tried once more.
            if (!sdl.Init()) ::_exit(3);
            // The headless backend steps the virtual clock; the desktop renderer only draws.
            engine::HeadlessBackend clock(size.width, size.height, engine::Screen::dpi);
            ScreenDriver driver(clock, content, resources);
            driver.SetLook(look.textPercent, look.highContrast);
            std::ofstream out(report, std::ios::trunc);
            for (const ScreenState& state : states) {
                const std::string file = state.name + "_" + locale + "_" + size.Name() + ".png";
                std::string problem;
                {
                    engine::LogCapture quiet;
                    problem = driver.Enter(state, locale, size);
                }
                // Three fixed fields come first, then one for each finding. An empty problem still
                // leaves its tab, so the findings begin at the fourth field in either case. A
                // state that was not reached is still drawn and reported.
                std::string line = state.name + "\t" + file + "\t" + problem;
                for (const auto& f : CheckLayout()) line += "\t" + f.Describe();
                // In the contrast look every text is held to the contrast rule, from the pixels drawn.
                if (look.highContrast)
                    for (const auto& f : CheckContrast([&sdl] { return DrawnPixels(sdl); })) line += "\t" + f.Describe();
                engine::Canvas::ForceUpdateCanvases();
                sdl.Invalidate();
                sdl.Render();
                // A picture that cannot be written is only counted, so the remaining states are
                // still drawn; the count becomes exit code 1.
                if (!sdl.SaveScreenshot((outDir / file).string())) ++bad;
                for (char& c : line)
                    if (c == '\n') c = ' ';
                // Written after the picture and flushed at once: should the child die on a later
                // state, the lines of the finished ones are already in the file.
                out << line << "\n";
                out.flush();
            }
            // Tells a complete report from one cut off between two states. Without this line
            // Collect returns false whatever the exit code is.
            out << "#end\n";
            driver.Leave();
        }
        std::cout.flush();
        ::_exit(bad > 0 ? 1 : 0);
    }
    return pid;
}

// Reads what a finished child drew; true when it drew every state.
bool Collect(int status, const ScreenSize& size, const std::string& locale, const fs::path& outDir,
             std::vector<Shot>& shots, int& failures) {
    const fs::path report = ReportFile(outDir, size, locale);
    std::ifstream in(report);
    bool ended = false;
    for (std::string line; std::getline(in, line);) {
        // A report that could not be opened gives no lines at all, so `ended` stays false and the
        // job counts as stopped short.
        if (line == "#end") {
            ended = true;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream ls(line);
        // getline yields no field after a trailing tab: a line "name, tab, file, tab" gives two
        // fields, not three. Filling up to three keeps fields[2] and begin() + 3 within range.
        for (std::string f; std::getline(ls, f, '\t');) fields.push_back(f);
        while (fields.size() < 3) fields.emplace_back();
        Shot shot{fields[0], locale, size.Name(), fields[1], fields[2], {fields.begin() + 3, fields.end()}};
        if (!shot.problem.empty()) std::cerr << shot.file << ": not reached: " << shot.problem << "\n";
        shots.push_back(std::move(shot));
    }
    std::error_code ec;
    fs::remove(report, ec);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) ++failures;  // a picture that could not be written
    // Exit code 1 still counts as complete: those pictures are not drawn again, though the failure
    // has been counted. Code 3 or death by a signal gives false.
    return ended && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// The adventures of the content folder that the app's own tour leaves out.
std::vector<std::string> OtherAdventures(const fs::path& content) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::vector<std::string>& samples = SampleAdventureIDs();
    // With `ec`, a GameData folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(content / "GameData", ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        if (name == "Locale" || !entry.is_directory(kind) || std::find(samples.begin(), samples.end(), name) != samples.end())
            continue;
        // A folder counts only when it holds a file of its own name, as in GameData/abc/abc.json.
        if (fs::is_regular_file(entry.path() / (name + ".json"), kind)) out.push_back(name);
    }
    // The directory is listed in no particular order; sorting keeps the sheet's order the same
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns 2, the code GalleryCommand also gives for folders, adventures or filters it cannot work
// with, so callers can return the result directly.
int Usage(const std::string& error) {
    if (!error.empty()) std::cerr << "kavrin-tools gallery: " << error << "\n";
    std::cerr << "usage: kavrin-tools gallery OUTDIR [--content DIR] [--resources DIR] [--locales A,B] "
                 "[--sizes 540x960,1280x800] [--adventure ID,..] [--only TEXT] [--jobs N] [--look large|contrast|large,contrast]\n";
    return 2;
}

}  // namespace

int GalleryCommand(const std::vector<std::pair<std::string, std::string>>& options, const std::vector<std::string>& plain,
                   const std::string& argumentError) {
    fs::path content, resources;
    std::vector<std::string> locales = OfferedLocales();
    std::vector<ScreenSize> sizes = GallerySizes();
    std::string only;
    GalleryLook look;
    std::vector<std::string> adventures;  // empty: the app's screens and every adventure
    // Drawing is single-threaded: a few processes at once use the machine.
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    // One core is left free, within 1 to 4 processes: 16 cores give 4, 3 cores give 2, one core
    // gives 1. Should sysconf fail with -1, the result is 1 as well.
    int jobs = static_cast<int>(std::clamp(cores - 1, 1L, 4L));
    // Errors are gathered here and told once after the loop; of several bad options the last one
    // is named.
    std::string error = argumentError;
    for (const auto& [name, value] : options) {
        if (name == "--content") content = value;
        else if (name == "--resources") resources = value;
        else if (name == "--locales") locales = SplitList(value);
        else if (name == "--only") only = value;
        else if (name == "--look") {
            // The settings' looks: the largest text size, high contrast, or both.
            const std::vector<std::string> parts = SplitList(value);
            if (parts.empty()) error = "--look takes large, contrast or large,contrast";
            for (const std::string& part : parts) {
                if (part == "large") look.textPercent = 160;
                else if (part == "contrast") look.highContrast = true;
                else error = "--look takes large, contrast or large,contrast";
            }
        }
        else if (name == "--adventure") {
            // The names become parts of a path below GameData, so separators and the two dot names
            // are refused.
            adventures = SplitList(value);
            for (const std::string& a : adventures)
                if (a.empty() || a.size() > 200 || a.find_first_of("/\\") != std::string::npos || a == "." || a == "..")
                    error = "--adventure takes adventure folder names under GameData/";
        }
        else if (name == "--jobs") {
            // atoi gives 0 for a value that does not start with a number, and the range check then
            // refuses it.
            jobs = std::atoi(value.c_str());
            if (jobs < 1 || jobs > 64) error = "--jobs takes 1 to 64";
        }
        else if (name == "--sizes") {
            sizes.clear();
            for (const auto& s : SplitList(value)) {
                int w = 0, h = 0;
                char x = 0;
                std::istringstream in(s);
                // "540x960" reads as 540, 'x', 960. "540*960" fails on the letter and "50x960" on
                // the lower bound of 100. The bad size is still added, but the error ends the
                // command before it is used.
                if (!(in >> w >> x >> h) || x != 'x' || w < 100 || h < 100 || w > 4096 || h > 4096) error = "bad size " + s;
                sizes.push_back({w, h});
            }
        } else error = "unknown option " + name;
    }
    if (plain.size() != 1) error = error.empty() ? "one output folder is needed" : error;
    if (!error.empty()) return Usage(error);
    {
        std::string c = content.string(), r = resources.string();
        if (!FindDataFolders("gallery", c, r, std::cerr)) return 2;
        content = c;
        resources = r;
    }
    const fs::path outDir = plain[0];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "kavrin-tools gallery: cannot create " << outDir.string() << ": " << ec.message() << "\n";
        return 2;
    }

    // No window and no sound card needed: GL draws into an offscreen surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<ScreenState> all;
    if (adventures.empty()) {
        // The app's own screens with the samples, then every other adventure of the folder.
        all = ListScreenStates();
        // Filling the same list lets the loop below serve both cases. With --adventure given, the
        // app's own screens are left out.
        adventures = OtherAdventures(content);
    } else {
        for (const std::string& a : adventures)
            if (!fs::is_regular_file(content / "GameData" / a / (a + ".json"), ec)) {
                std::cerr << "kavrin-tools gallery: no adventure " << a << " in " << (content / "GameData").string() << "\n";
                return 2;
            }
    }
    for (const std::string& a : adventures)
        for (ScreenState& st : ListAdventureStates(content, a)) all.push_back(std::move(st));
    std::vector<ScreenState> states;
    // --only is a plain, case-sensitive search for a part of the state's name.
    for (auto& s : all)
        if (only.empty() || s.name.find(only) != std::string::npos) states.push_back(std::move(s));
    if (states.empty()) {
        std::cerr << "kavrin-tools gallery: --only \"" << only << "\" matches none of the " << all.size()
                  << " states (their names are such as " << all.front().name << ", " << all.back().name
                  << "); nothing drawn\n";
        return 2;
    }
    std::vector<Shot> shots;
    auto started = std::chrono::steady_clock::now();
    int failures = 0;
    // Each size and language is drawn by a process of its own: a fresh
    // renderer every time, a few at once, and should one of them stop short,
    // the others' pictures stand and that one is drawn again once.
    struct Job { ScreenSize size; std::string locale; int attempt; };
    std::vector<Job> queue;
    for (const ScreenSize& size : sizes)
        for (const std::string& locale : locales) queue.push_back({size, locale, 0});
    std::map<pid_t, Job> running;
    std::map<std::string, std::vector<Shot>> drawn;  // by size and language, in the sheet's order
    size_t next = 0;
    while (next < queue.size() || !running.empty()) {
        while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
            // The reference holds only because nothing is added to `queue` while it is in use; a
            // later push_back may move the elements. `running` therefore keeps a copy.
            const Job& j = queue[next++];
            pid_t pid = StartChild(j.size, j.locale, states, content, resources, outDir, look);
            if (pid < 0) {
                std::cerr << "kavrin-tools gallery: cannot start a drawing process\n";
                ++failures;
                continue;
            }
            running[pid] = j;
        }
        int status = 0;
        // Waits for whichever child ends first, so its place is filled again on the next round.
        pid_t pid = ::waitpid(-1, &status, 0);
        // No child is left to wait for, for instance when none of the last ones could be started.
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        Job j = it->second;
        running.erase(it);
        // Fresh for each attempt: when a job is drawn again, the shots of its first attempt are
        // dropped, so no picture is listed twice.
        std::vector<Shot> part;
        if (Collect(status, j.size, j.locale, outDir, part, failures)) {
            drawn[j.size.Name() + "/" + j.locale] = std::move(part);
        } else if (j.attempt == 0) {
            std::cerr << "kavrin-tools gallery: the " << j.locale << " " << j.size.Name() << " pictures stopped short; drawing them again\n";
            queue.push_back({j.size, j.locale, 1});
        } else {
            std::cerr << "kavrin-tools gallery: the " << j.locale << " " << j.size.Name() << " pictures stopped short\n";
            // After the second attempt the pictures that were finished are kept, and the run
            // counts as failed.
            drawn[j.size.Name() + "/" + j.locale] = std::move(part);
            ++failures;
        }
    }
    // Children finish in any order, so the shots are put in the order of the options here. A pair
    // whose process never started gives an empty list.
    for (const ScreenSize& size : sizes)
        for (const std::string& locale : locales)
            for (Shot& shot : drawn[size.Name() + "/" + locale]) shots.push_back(std::move(shot));
    WriteSheet(outDir / "index.html", states, locales, sizes, shots);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int flagged = 0;
    // A picture counts once however many findings it has, and one that was not reached counts too.
    for (const Shot& s : shots) flagged += s.findings.empty() && s.problem.empty() ? 0 : 1;
    std::cout << shots.size() << " pictures in " << static_cast<int>(seconds) << " s, " << flagged
              << " with layout findings: " << (outDir / "index.html").string() << "\n";
    // Layout findings and states not reached leave the result at 0. Pictures not written,
    // processes not started and jobs that stopped short twice make it 1.
    return failures > 0 ? 1 : 0;
}

}  // namespace kavrin::tools
