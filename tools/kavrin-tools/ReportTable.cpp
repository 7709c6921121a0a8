// The report as a table for the terminal.
#include <cstdarg>
#include <cstdio>
#include <ostream>

#include "Diagnostics.h"
#include "ReportOutput.h"

namespace kavrin::tools {

namespace {

// Joined by a bare hyphen to stay narrow, since the column it goes into is 13 characters wide.
std::string Middle(const Spread& s) { return s.n ? Clock(s.p25) + "-" + Clock(s.p75) : "-"; }
std::string Median(const Spread& s) { return s.n ? Clock(s.median) : "-"; }

// The attribute lets the compiler check the arguments against the format, which is the first
// parameter with its values from the second on. It sits on a separate declaration because GCC does
// not accept it on a definition.
std::string Row(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats one line of a table. Text must be passed as a C string, never as a std::string. A line
// over 511 characters is cut off, its line break included, but does not overrun the buffer.
std::string Row(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// Rounds to the nearest whole number: 1 of 3 gives (100 + 1) / 3 = 33. A whole of 0 gives 0.
int Percent(int part, int whole) { return whole ? (part * 100 + whole / 2) / whole : 0; }

}  // namespace

void PrintReportTable(const std::vector<AdventureReport>& reports, std::ostream& out) {
    for (const AdventureReport& r : reports) {
        // The name can come from a sent file, so control characters are escaped before it reaches
        // the terminal.
        const std::string name = EscapeControls(r.adventure.empty() ? "(no adventure named)" : r.adventure);
        out << name << ": " << r.plays << (r.plays == 1 ? " play, " : " plays, ") << r.finished << " finished ("
            << Percent(r.finished, r.plays) << " %)";
        // Without a finished time there is no median or range to print, and the line ends after
        // the percentage.
        if (r.finishTime.n)
            out << ", time to finish " << Clock(r.finishTime.median) << " (middle half " << Middle(r.finishTime) << ", "
                << Clock(r.finishTime.min) << " to " << Clock(r.finishTime.max) << ")";
        out << "\n";
        out << "  idle stretches left out: " << r.idleStretches << " (" << Clock(r.idleLeftOut) << "); pauses: " << r.pauses
            << " (" << r.idlePauses << " over ten minutes), " << Clock(r.paused) << " paused\n";
        if (!r.hasDeck) out << "  no deck for " << name << ": codes are timed from the start of the game\n";

        if (!r.cards.empty()) {
            // The widths here and in the row format below must match column by column, or the
            // headings drift away from their figures.
            out << Row("  %-10s %6s %8s %13s %5s %5s %7s %6s\n", "card", "games", "time", "middle half", "hint1",
                       "hint2", "answer", "wrong");
            for (const CardRow& c : r.cards)
                out << Row("  %-10d %6d %8s %13s %5d %5d %7d %6d\n", c.card, c.games, Median(c.time).c_str(),
                           Middle(c.time).c_str(), c.firstHints, c.secondHints, c.answers, c.wrongCodes);
        }
        if (!r.codes.empty()) {
            out << Row("  %-10s %6s %6s %11s %13s %11s %6s\n", "code", "card", "games", "since card", "middle half",
                       "from start", "traps");
            for (const CodeRow& c : r.codes) {
                char code[16];
                // Formatted as text first, so the leading zeros survive and the code lines up to
                // the left like its heading.
                std::snprintf(code, sizeof code, "%04d", c.code % 10000);
                // The temporary strings behind these pointers live until the whole statement ends,
                // so they are still valid while Row copies them.
                out << Row("  %-10s %6s %6d %11s %13s %11s %6d\n", code, c.card ? std::to_string(c.card).c_str() : "-",
                           c.at.n, Median(c.sinceCard).c_str(), Middle(c.sinceCard).c_str(), Median(c.at).c_str(), c.traps);
            }
        }
        if (r.unattributedWrongCodes)
            out << "  wrong codes not near any open card's code: " << r.unattributedWrongCodes << "\n";
        if (!r.machines.empty()) {
            out << Row("  %-10s %6s %6s %9s %7s %14s\n", "machine", "games", "opens", "failures", "solved", "time to solve");
            for (const MachineRow& m : r.machines)
                out << Row("  %-10d %6d %6d %9d %7d %14s\n", m.machine, m.games, m.opens, m.failures, m.solved,
                           Median(m.toSolve).c_str());
        }
        // With a single game the median is that game's own time, so the word is added only for two
        // or more.
        for (const AbandonRow& a : r.abandoned)
            out << "  not finished " << a.where << ": " << a.games << (a.games == 1 ? " game" : " games") << ", at "
                << Clock(a.at.median) << (a.games > 1 ? " (median)" : "") << "\n";
        // A blank line parts one adventure from the next.
        out << "\n";
    }
}

}  // namespace kavrin::tools
