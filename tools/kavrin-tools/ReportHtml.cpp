// The report as a page of its own: headline figures, then charts drawn here
// as inline SVG (a box for the middle half of the groups, a tick for the
// median, whiskers to the quickest and the slowest), then the tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "ReportOutput.h"

namespace kavrin::tools {

namespace {

// Makes text fit for element content and for quoted attributes. It works byte by byte in one pass,
// so the ampersand of an entity just written is not escaped again. Control characters, line breaks
// and tabs included, become question marks. The loop variable must stay unsigned: as a signed
// char, the bytes of a UTF-8 letter would be negative, fall below 0x20 and turn into question
// marks too.
std::string Esc(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c < 0x20 ? '?' : static_cast<char>(c);
        }
    }
    return out;
}

// One decimal is enough for pixel positions and keeps the page small: 110 becomes "110.0".
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// One row of BoxChart, with the label left of the axis. When spread.n is 0, only the label and the
// note are drawn.
struct Box {
    std::string label;
    Spread spread;
    std::string note;  // printed right of the chart
};

// A rounded-up scale in minutes for the axis.
double AxisEnd(double seconds) {
    // At least one minute, so the result is never 0 and the charts can divide by it.
    const double minutes = std::max(1.0, std::ceil(seconds / 60));
    // Takes the first step that covers the time in at most eight parts. For 754 seconds, minutes
    // is 13; a step of 1 reaches only 8, a step of 2 reaches 16, so the end is 13 rounded up to a
    // multiple of 2, 14 minutes or 840 seconds.
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0})
        if (minutes <= step * 8) return std::ceil(minutes / step) * step * 60;
    // Past eight hours the end is a multiple of two hours: 500 minutes become 600.
    return std::ceil(minutes / 120) * 120 * 60;
}

// Draws one row per Box on a shared time axis. No rows give an empty string, so the caller can
// append the result without leaving an empty figure on the page.
std::string BoxChart(const std::string& title, const std::vector<Box>& rows) {
    if (rows.empty()) return {};
    double top = 0;
    // The slowest value of all the rows sets the scale, so no whisker runs past the axis and the
    // rows can be compared with each other.
    for (const Box& b : rows) top = std::max(top, b.spread.max);
    const double end = AxisEnd(top);
    const int left = 110, width = 560, right = 200, rowH = 26, head = 34;
    // The extra 30 pixels hold the axis labels under the last row; three rows give 34 + 78 + 30 =
    // 142.
    const int height = head + rowH * static_cast<int>(rows.size()) + 30;
    // Maps seconds to pixels: 0 lands on 110, the end of the axis on 670.
    auto x = [&](double s) { return left + s / end * width; };
    std::ostringstream svg;
    svg << "<figure><figcaption>" << Esc(title) << "</figcaption>\n<svg role=\"img\" width=\"" << left + width + right
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << left + width + right << " " << height << "\">\n";
    // Up to eight minutes there is a grid line for each minute; beyond that the axis is cut into
    // eight equal parts, so an end of 840 seconds gives a line every 105 seconds.
    const double step = end / 60 <= 8 ? 60 : end / 8;
    // The half second of slack keeps the last line when repeated adding of the step lands a hair
    // above the end.
    for (double s = 0; s <= end + 0.5; s += step) {
        svg << "<line x1=\"" << Num(x(s)) << "\" y1=\"" << head - 6 << "\" x2=\"" << Num(x(s)) << "\" y2=\"" << height - 24
            << "\" class=\"grid\"/><text x=\"" << Num(x(s)) << "\" y=\"" << height - 8 << "\" class=\"axis\">"
            << Clock(s) << "</text>\n";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Box& b = rows[i];
        const double y = head + rowH * static_cast<double>(i);
        const double mid = y + rowH / 2.0;
        svg << "<text x=\"" << left - 10 << "\" y=\"" << Num(mid + 5) << "\" class=\"label\">" << Esc(b.label) << "</text>\n";
        // A spread without values has no quartiles to draw, so its row stays empty between label
        // and note.
        if (b.spread.n > 0) {
            const Spread& s = b.spread;
            // SVG paints in document order, so the whisker comes first, the box covers its middle
            // and the median tick goes on top.
            svg << "<line x1=\"" << Num(x(s.min)) << "\" y1=\"" << Num(mid) << "\" x2=\"" << Num(x(s.max)) << "\" y2=\""
                << Num(mid) << "\" class=\"whisker\"/>\n";
            // A single game, or equal quartiles, would give a box of no width; two pixels keep it
            // visible and leave something to point at for the tooltip.
            svg << "<rect x=\"" << Num(x(s.p25)) << "\" y=\"" << Num(y + 5) << "\" width=\""
                << Num(std::max(2.0, x(s.p75) - x(s.p25))) << "\" height=\"" << rowH - 10 << "\" class=\"box\"><title>"
                << Esc(b.label) << ": median " << Clock(s.median) << ", middle half " << Clock(s.p25) << " to "
                << Clock(s.p75) << ", " << s.n << (s.n == 1 ? " game" : " games") << "</title></rect>\n";
            svg << "<line x1=\"" << Num(x(s.median)) << "\" y1=\"" << Num(y + 3) << "\" x2=\"" << Num(x(s.median))
                << "\" y2=\"" << Num(y + rowH - 3) << "\" class=\"median\"/>\n";
        }
        // The note column starts 12 pixels right of the axis and repeats the median as text, so
        // the figure can be read without the tooltip.
        svg << "<text x=\"" << left + width + 12 << "\" y=\"" << Num(mid + 5) << "\" class=\"note\">"
            << Esc(b.spread.n ? Clock(b.spread.median) + "  " + b.note : b.note) << "</text>\n";
    }
    svg << "</svg></figure>\n";
    return svg.str();
}

// Bars of counts per row, side by side (hints and wrong codes per card).
std::string CountChart(const std::string& title, const std::vector<std::string>& labels,
                       const std::vector<std::vector<int>>& counts, const std::vector<std::string>& series) {
    // The three lists belong together: counts needs one row per label, in the same order, and the
    // columns of a row follow series. A row may be shorter than series, but counts may not be
    // shorter than labels.
    if (labels.empty()) return {};
    // Starts at 1 rather than 0, so that a chart of nothing but zeros does not divide by zero
    // below.
    int top = 1;
    for (const auto& row : counts)
        for (int c : row) top = std::max(top, c);
    const int left = 110, width = 420, head = 34;
    const double barH = 11;
    // The row grows with the number of series: four bars take 44 pixels plus a gap of 10, a single
    // bar 21 in all.
    const int rowH = static_cast<int>(barH * static_cast<double>(std::max<size_t>(1, series.size()))) + 10;
    const int height = head + rowH * static_cast<int>(labels.size()) + 16;
    std::ostringstream svg;
    svg << "<figure><figcaption>" << Esc(title) << "</figcaption>\n<svg role=\"img\" width=\"" << left + width + 160
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << left + width + 160 << " " << height << "\">\n";
    // The legend gives each series 150 pixels. The classes s0 to s3 are coloured in the style
    // sheet of ReportHtml, so a fifth series would need a colour there and a wider picture.
    for (size_t k = 0; k < series.size(); ++k)
        svg << "<rect x=\"" << left + 150 * k << "\" y=\"8\" width=\"14\" height=\"14\" class=\"s" << k << "\"/><text x=\""
            << left + 150 * k + 20 << "\" y=\"20\" class=\"axis start\">" << Esc(series[k]) << "</text>\n";
    for (size_t i = 0; i < labels.size(); ++i) {
        const double y = head + rowH * static_cast<double>(i);
        svg << "<text x=\"" << left - 10 << "\" y=\"" << Num(y + rowH / 2.0 + 4) << "\" class=\"label\">" << Esc(labels[i])
            << "</text>\n";
        for (size_t k = 0; k < series.size() && k < counts[i].size(); ++k) {
            const int c = counts[i][k];
            // Bars are scaled to the largest count in the whole chart: with a top of 12, a count
            // of 3 is 105 of the 420 pixels.
            const double w = static_cast<double>(c) / top * width;
            // A small count beside a large one still shows: 3 out of 1000 would be 1.3 pixels and
            // is drawn as 2. A count of zero keeps a width of 0.
            svg << "<rect x=\"" << left << "\" y=\"" << Num(y + 3 + barH * static_cast<double>(k)) << "\" width=\""
                << Num(std::max(c ? 2.0 : 0.0, w)) << "\" height=\"" << Num(barH - 1) << "\" class=\"s" << k
                << "\"><title>" << Esc(labels[i] + ": " + std::to_string(c) + " " + series[k]) << "</title></rect>\n";
            // The number stands at the end of its bar; zeros get none, which keeps sparse rows
            // readable.
            if (c)
                svg << "<text x=\"" << Num(left + w + 6) << "\" y=\"" << Num(y + 3 + barH * (static_cast<double>(k) + 0.85))
                    << "\" class=\"axis start small\">" << c << "</text>\n";
        }
    }
    svg << "</svg></figure>\n";
    return svg.str();
}

// Each finished game as a dot on the time it took.
std::string FinishStrip(const AdventureReport& r) {
    if (r.finishTimes.empty()) return {};
    // The scale comes from finishTime while the dots come from finishTimes, so both must describe
    // the same games, or dots could fall outside the axis.
    const double end = AxisEnd(r.finishTime.max);
    const int left = 20, width = 660, height = 70;
    auto x = [&](double s) { return left + s / end * width; };
    std::ostringstream svg;
    svg << "<figure><figcaption>Time to finish, one dot a game (idle stretches left out)</figcaption>\n"
        << "<svg role=\"img\" width=\"" << left * 2 + width << "\" height=\"" << height << "\">\n";
    const double step = end / 60 <= 8 ? 60 : end / 8;
    for (double s = 0; s <= end + 0.5; s += step)
        svg << "<line x1=\"" << Num(x(s)) << "\" y1=\"10\" x2=\"" << Num(x(s)) << "\" y2=\"44\" class=\"grid\"/><text x=\""
            << Num(x(s)) << "\" y=\"62\" class=\"axis\">" << Clock(s) << "</text>\n";
    // The dots share one height and may overlap; their partly transparent fill in the style sheet
    // makes a cluster look darker.
    for (double t : r.finishTimes)
        svg << "<circle cx=\"" << Num(x(t)) << "\" cy=\"27\" r=\"6\" class=\"dot\"><title>" << Clock(t) << "</title></circle>\n";
    // Drawn last so that the dots do not hide it.
    svg << "<line x1=\"" << Num(x(r.finishTime.median)) << "\" y1=\"12\" x2=\"" << Num(x(r.finishTime.median))
        << "\" y2=\"42\" class=\"median\"/>\n</svg></figure>\n";
    return svg.str();
}

// Escapes headings and cells itself, so callers pass plain text; text escaped beforehand would
// show its entities. Nothing checks that a row has as many cells as head, so each caller must keep
// the two in step. Without rows even the heading is left out.
std::string Table(const std::string& title, const std::vector<std::string>& head,
                  const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return {};
    std::ostringstream t;
    t << "<h3>" << Esc(title) << "</h3>\n<table><tr>";
    for (const auto& h : head) t << "<th>" << Esc(h) << "</th>";
    t << "</tr>\n";
    for (const auto& row : rows) {
        t << "<tr>";
        for (const auto& cell : row) t << "<td>" << Esc(cell) << "</td>";
        t << "</tr>\n";
    }
    t << "</table>\n";
    return t.str();
}

// A dash stands for no values, so that an empty spread is not mistaken for a time of zero.
std::string Median(const Spread& s) { return s.n ? Clock(s.median) : "-"; }
std::string Middle(const Spread& s) { return s.n ? Clock(s.p25) + " to " + Clock(s.p75) : "-"; }
// Codes are shown with four digits and leading zeros: 7 becomes "0007". The remainder drops higher
// digits, so 12345 would read "2345".
std::string Code(int code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", code % 10000);
    return buf;
}

// Builds one adventure's part of the page: the figures, the charts, then the tables. The charts
// leave out rows with nothing to draw, while the tables list every card, code and machine of the
// report, so a row can be missing above and present below.
std::string Section(const AdventureReport& r) {
    std::ostringstream h;
    // Adding half of plays before the division rounds to the nearest whole number: 2 of 3 gives
    // (200 + 1) / 3 = 67. No plays give 0 instead of a division by zero.
    const int percent = r.plays ? (r.finished * 100 + r.plays / 2) / r.plays : 0;
    h << "<section>\n<h2>" << Esc(r.adventure.empty() ? "(no adventure named)" : r.adventure) << "</h2>\n";
    h << "<div class=\"figures\"><div><b>" << r.plays << "</b>" << (r.plays == 1 ? "play" : "plays") << "</div><div><b>"
      << percent << " %</b>finished (" << r.finished << ")</div><div><b>" << Median(r.finishTime)
      << "</b>median time to finish</div><div><b>" << Middle(r.finishTime) << "</b>middle half</div><div><b>"
      << r.idleStretches << "</b>idle stretches left out (" << Clock(r.idleLeftOut) << ")</div><div><b>" << r.pauses
      << "</b>pauses, " << Clock(r.paused) << " in all</div></div>\n";
    if (!r.hasDeck) h << "<p class=\"note\">No deck was found for this adventure: codes are timed from the start of the game.</p>\n";
    h << FinishStrip(r);

    std::vector<Box> cards;
    std::vector<std::string> cardLabels;
    std::vector<std::vector<int>> cardCounts;
    for (const CardRow& c : r.cards) {
        if (c.time.n) cards.push_back({"card " + std::to_string(c.card), c.time, std::to_string(c.time.n) + " of " + std::to_string(c.games)});
        // The label and its counts are pushed together, which keeps the two lists in step for
        // CountChart. The four counts must stay in the order of the series names passed below,
        // since only the position ties a bar to its legend.
        if (c.firstHints + c.secondHints + c.answers + c.wrongCodes > 0) {
            cardLabels.push_back("card " + std::to_string(c.card));
            cardCounts.push_back({c.firstHints, c.secondHints, c.answers, c.wrongCodes});
        }
    }
    h << BoxChart("Time per card, from the card taken to all it shows solved", cards);
    h << CountChart("Hints and wrong codes per card (games that asked; codes typed)", cardLabels, cardCounts,
                    {"first hints", "second hints", "answers", "wrong codes"});
    std::vector<Box> codes;
    for (const CodeRow& c : r.codes)
        if (c.sinceCard.n) codes.push_back({"code " + Code(c.code), c.sinceCard, c.card ? "card " + std::to_string(c.card) : ""});
    h << BoxChart("Time per code, from its card taken to the code typed", codes);
    std::vector<Box> machines;
    for (const MachineRow& m : r.machines)
        if (m.toSolve.n) machines.push_back({"machine " + std::to_string(m.machine), m.toSolve, std::to_string(m.failures) + " failures"});
    h << BoxChart("Time per machine, first opened to solved", machines);
    std::vector<std::string> stopLabels;
    std::vector<std::vector<int>> stopCounts;
    for (const AbandonRow& a : r.abandoned) {
        stopLabels.push_back(a.where);
        // One count per stop, so the chart has a single series and each row a single bar.
        stopCounts.push_back({a.games});
    }
    h << CountChart("Where games that were not finished stopped", stopLabels, stopCounts, {"games"});

    std::vector<std::vector<std::string>> rows;
    for (const CardRow& c : r.cards)
        rows.push_back({std::to_string(c.card), std::to_string(c.games), Median(c.time), Middle(c.time),
                        std::to_string(c.firstHints), std::to_string(c.secondHints), std::to_string(c.answers),
                        std::to_string(c.wrongCodes)});
    h << Table("Cards", {"card", "games", "median time", "middle half", "first hints", "second hints", "answers", "wrong codes"}, rows);
    // The same list serves all three tables; without clearing it the card rows would appear again
    // under the codes.
    rows.clear();
    for (const CodeRow& c : r.codes)
        rows.push_back({Code(c.code), c.card ? std::to_string(c.card) : "-", std::to_string(c.at.n), Median(c.sinceCard),
                        Middle(c.sinceCard), Median(c.at), std::to_string(c.traps)});
    h << Table("Codes", {"code", "card", "games", "since its card", "middle half", "from the start", "traps"}, rows);
    if (r.unattributedWrongCodes)
        h << "<p class=\"note\">" << r.unattributedWrongCodes << " wrong codes were near no open card's code.</p>\n";
    rows.clear();
    for (const MachineRow& m : r.machines)
        rows.push_back({std::to_string(m.machine), std::to_string(m.games), std::to_string(m.opens),
                        std::to_string(m.failures), std::to_string(m.solved), Median(m.toSolve)});
    h << Table("Machines", {"machine", "games", "opened", "failures", "solved", "time to solve"}, rows);
    h << "</section>\n";
    return h.str();
}

}  // namespace

// Puts the page together with its styles inline. The class names in the style sheet are the ones
// the chart functions and Section write, so a rename has to happen in both places. Of sources only
// the number is used; the file names do not appear on the page.
std::string ReportHtml(const std::vector<AdventureReport>& reports, const std::vector<std::string>& sources) {
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Playtest report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:24px auto;max-width:960px;color:#2b211a;background:#fbf7f0}\n"
         "h1{color:#8a4b12}h2{border-bottom:3px solid #d9822b;padding-bottom:4px}\n"
         ".figures{display:flex;flex-wrap:wrap;gap:12px}.figures div{background:#fff;border:1px solid #e6d9c6;"
         "border-radius:6px;padding:8px 12px;min-width:120px}.figures b{display:block;font-size:1.5em;color:#8a4b12}\n"
         "figure{margin:18px 0}figcaption{font-weight:bold;margin-bottom:4px}\n"
         "svg text{font-size:13px;fill:#2b211a}.label{text-anchor:end}.axis{text-anchor:middle;fill:#6d5d4f}"
         ".start{text-anchor:start}.small{font-size:10px}.note{fill:#6d5d4f}\n"
         ".grid{stroke:#e6d9c6}.whisker{stroke:#6d5d4f;stroke-width:2}.box{fill:#f2b66d;stroke:#8a4b12}"
         ".median{stroke:#2b211a;stroke-width:3}.dot{fill:#d9822b;fill-opacity:.7;stroke:#8a4b12}\n"
         ".s0{fill:#f2b66d}.s1{fill:#d9822b}.s2{fill:#8a4b12}.s3{fill:#b33a3a}\n"
         "table{border-collapse:collapse;margin:8px 0 16px}th,td{border:1px solid #e6d9c6;padding:3px 8px;text-align:right}"
         "th{background:#f4ead9}p.note{color:#6d5d4f}\n"
         "</style></head><body>\n<h1>Playtest report</h1>\n";
    // The ten minutes are fixed wording, not read from the reports, so this sentence must follow
    // any change to the idle limit.
    h << "<p>From " << sources.size() << (sources.size() == 1 ? " file" : " files")
      << ". Times are playing time with idle stretches (over ten minutes without a touch) left out; pauses are "
         "counted apart. A box holds the middle half of the groups, its tick the median; the whiskers reach the "
         "quickest and the slowest.</p>\n";
    // Without reports the page is still complete HTML and says so in one line.
    if (reports.empty()) h << "<p>No game in these files.</p>\n";
    for (const AdventureReport& r : reports) h << Section(r);
    h << "</body></html>\n";
    return h.str();
}

}  // namespace kavrin::tools
