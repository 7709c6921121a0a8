/*
 * Turns the saved history into list rows and a chart, and sends its exports to the platform. Show
 * loads the history each time the view is enabled, sorts it by date, and from that one order
 * derives both the rows and each adventure's play times. The drawing is left to the callbacks
 * wired in from outside, so an unset callback or reference simply leaves its part out. The exports
 * work on what is stored at that moment rather than on the rows on screen.
 */
#include "game/HistoryView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameText.h"
#include "game/History.h"
#include "game/TimeMode.h"
#include "game/VictoryScreen.h"
#include "platform/Analytics.h"
#include "platform/FileExport.h"

namespace kavrin {

namespace {

// A key that yields no text falls back to the English wording given here, so a missing translation
// never leaves a label blank.
std::string TextOr(const std::string& key, const std::string& fallback) {
    const std::string t = Tr(key);
    return t.empty() ? fallback : t;
}

// Goes from the last child to the first: each one is gone at once, and counting upwards would skip
// the child that moves into the freed index.
void Clear(engine::RectTransform* parent) {
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
}

// The day of the export in its name: "kavrin-history-2025-03-14.csv".
std::string Stamp() { return History::DateText(Timeline::wallClock()).substr(0, 10); }

}  // namespace

void HistoryView::OnEnable() { Show(); }

std::string HistoryView::Title(const std::string& folder) const {
    const std::string t = titleOf ? titleOf(folder) : std::string();
    return t.empty() ? folder : t;
}

HistoryView::Row HistoryView::RowOf(const HistoryEntry& g) const {
    Row r;
    r.title = Title(g.adventure);
    r.when = History::DateText(g.Date());
    if (!g.timeline.mode.empty()) {
        // The table's time in the players' language (a name it does not know, as written).
        const auto mode = time_mode::Parse(g.timeline.mode);
        r.when += " \u00b7 " + (mode ? time_mode::ShownName(*mode) : g.timeline.mode);
    }
    // Empty parts are left out together with their separator, so a game without mode or team shows
    // its date alone.
    if (!g.timeline.team.empty()) r.when += " \u00b7 " + g.timeline.team;
    r.finished = g.outcome == HistoryEntry::kFinished;
    r.stars = r.finished ? g.stars : 0;
    const std::string used = VictoryScreen::TimeText(g.elapsed);
    // Overtime is told only for finished games. With timeLeft at -90 the text gives 90 seconds of
    // overtime; exactly 0 still counts as finished in time.
    if (!r.finished)
        r.detail = Format(TextOr("ui_history_left_after", "Left after {0}"), {used});
    else if (g.timeLeft < 0)
        r.detail = Format(TextOr("ui_history_overtime", "Finished in {0}, {1} of overtime"),
                          {used, VictoryScreen::TimeText(-g.timeLeft)});
    else
        r.detail = Format(TextOr("ui_history_finished_in", "Finished in {0}"), {used});
    r.detail += " \u00b7 " + Format(TextOr("ui_history_hints_codes", "hints {0}, wrong codes {1}"),
                                    {std::to_string(g.hints), std::to_string(g.wrongCodes)});
    return r;
}

void HistoryView::Show() {
    History::Loaded h = History::Load();
    // A load that meets no trouble leaves _note alone. Once the broken file is set aside the next
    // load finds nothing wrong, and the message would otherwise vanish the second time the menu is
    // shown.
    if (!h.setAside.empty())
        _note = Format(TextOr("ui_history_set_aside", "Your earlier history could not be read: it is kept as {0}."), {h.setAside});
    else if (h.failed)
        _note = TextOr("ui_history_unreadable", "Your history could not be read: it is left as it is.");
    std::vector<HistoryEntry>& games = h.games;
    // Everything below relies on this oldest-first order: the rows are read from the back, the
    // chart's times are appended as they come, and trimming drops from the front. Games with equal
    // dates keep their stored order.
    std::stable_sort(games.begin(), games.end(), [](const HistoryEntry& a, const HistoryEntry& b) { return a.Date() < b.Date(); });

    _rows.clear();
    for (auto it = games.rbegin(); it != games.rend() && _rows.size() < kShownRows; ++it) _rows.push_back(RowOf(*it));

    // The chart: the adventures played most, each play's time in order.
    std::map<std::string, ChartRow> byAdventure;
    // Kept apart from the chart rows, so that the best time covers all finished plays, even those
    // trimmed from the chart further down.
    std::map<std::string, double> best;
    for (const HistoryEntry& g : games) {
        ChartRow& row = byAdventure[g.adventure];
        row.times.push_back(g.elapsed);
        row.finished.push_back(g.outcome == HistoryEntry::kFinished);
        // The count test must come first, since best[...] on a missing key would insert 0, which
        // no playing time could beat.
        if (g.outcome == HistoryEntry::kFinished && (!best.count(g.adventure) || g.elapsed < best[g.adventure]))
            best[g.adventure] = g.elapsed;
    }
    _chart.clear();
    for (auto& [folder, row] : byAdventure) {
        row.title = Title(folder);
        if (best.count(folder))
            row.note = Format(TextOr("ui_history_best", "best {0}"), {VictoryScreen::TimeText(best[folder])});
        // Both vectors are cut by the same amount, because the index ties a time to its finished
        // flag. With 30 plays the first 6 go and the latest 24 stay.
        if (row.times.size() > kChartPlays) {
            row.times.erase(row.times.begin(), row.times.end() - static_cast<long>(kChartPlays));
            row.finished.erase(row.finished.begin(), row.finished.end() - static_cast<long>(kChartPlays));
        }
        _chart.push_back(row);
    }
    // Sorted by the trimmed counts, so 30 plays and 24 plays tie at 24; ties stay in the map's
    // folder order.
    std::stable_sort(_chart.begin(), _chart.end(),
                     [](const ChartRow& a, const ChartRow& b) { return a.times.size() > b.times.size(); });
    if (_chart.size() > kChartRows) _chart.resize(kChartRows);
    // One scale for all chart rows, so their times compare with each other. It starts at 1 so that
    // it cannot be zero when every time is.
    double longest = 1;
    for (const ChartRow& r : _chart)
        for (double t : r.times) longest = std::max(longest, t);

    // Emptied before the rows are made, otherwise each showing would add to the rows of the last.
    Clear(list.get());
    Clear(chart.get());
    if (makeRow && list)
        for (const Row& r : _rows) makeRow(list.get(), r);
    if (makeChartRow && chart)
        for (const ChartRow& r : _chart) makeChartRow(chart.get(), r, longest);
    if (chartRoot) chartRoot->SetActive(!_chart.empty());
    if (layOut) layOut(_chart.size());
    if (emptyText) {
        emptyText->gameObject()->SetActive(games.empty());
        emptyText->text = TextOr("ui_history_empty", "No game yet. Every game you finish, or give up for a new one, is kept here.");
    }
    // Works on a copy: appending to _note itself would repeat the line about the newest games at
    // each showing.
    std::string note = _note;
    if (games.size() > _rows.size())
        note += (note.empty() ? "" : "\n") +
                Format(TextOr("ui_history_newest", "The newest {0} of {1} games are listed; the export holds them all."),
                       {std::to_string(_rows.size()), std::to_string(games.size())});
    if (noteText) {
        noteText->text = note;
        noteText->gameObject()->SetActive(!note.empty());
    }
    // The error code overload reports a path that cannot be examined as false instead of throwing.
    std::error_code ec;
    if (exportPlaytest) exportPlaytest->SetActive(std::filesystem::is_regular_file(platform::FileAnalytics().path(), ec));
}

// The outcome comes back as text and is told by its prefix, whose length is what substr skips: 7
// for "saved: ", 12 for "downloaded: ". So "saved: /home/a/x.csv" is shown as folder /home/a and
// file x.csv. A report with neither prefix counts as not saved.
void HistoryView::Export(const std::string& name, const std::string& bytes, const std::string& type) {
    const std::string report = platform::FileExport::Export(name, bytes, type);
    std::string shown;
    if (report.rfind("saved: ", 0) == 0) {
        const std::filesystem::path file(report.substr(7));
        shown = Format(TextOr("ui_history_saved", "Saved in {0} as {1}"), {file.parent_path().string(), file.filename().string()});
    } else if (report.rfind("downloaded: ", 0) == 0) {
        shown = Format(TextOr("ui_history_downloaded", "Downloaded as {0}"), {report.substr(12)});
    } else {
        shown = TextOr("ui_history_not_saved", "The file could not be saved.");
    }
    if (statusText) statusText->text = shown;
}

void HistoryView::OnExportCsv() { Export("kavrin-history-" + Stamp() + ".csv", History::ToCsv(History::Load().games), "text/csv"); }

void HistoryView::OnExportJson() {
    Export("kavrin-history-" + Stamp() + ".json", History::ToJson(History::Load().games), "application/json");
}

void HistoryView::OnExportPlaytest() {
    std::ifstream in(platform::FileAnalytics().path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Export("kavrin-playtest-" + Stamp() + ".jsonl", bytes, "application/x-ndjson");
}

}  // namespace kavrin
