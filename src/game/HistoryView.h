#pragma once
// The menu's "Our games": every finished or abandoned game, newest first
// (date, adventure, mode, team, time used or overtime, stars, hints, wrong
// codes), a chart of the time used per adventure play after play, and the
// export of the whole history as CSV and JSON, and of the playtest file
// where the players keep one. Read from the history each time it is shown.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin {

struct HistoryEntry;

class HistoryView : public engine::Behaviour {
public:
    struct Row {
        std::string title;   // the adventure, in the players' language
        std::string when;    // date, mode, team
        std::string detail;  // how it went
        int stars = 0;       // 0: not finished
        bool finished = false;
    };
    struct ChartRow {
        std::string title;
        std::vector<double> times;       // playing time of each play, oldest first
        std::vector<bool> finished;
        std::string note;                // the best finished time
    };
    // The newest games shown as rows (the export holds every one).
    static constexpr size_t kShownRows = 100;
    // The plays of an adventure the chart shows (its latest ones).
    static constexpr size_t kChartPlays = 24;
    static constexpr size_t kChartRows = 5;

    // Wired by the scene builder.
    engine::Ref<engine::RectTransform> list;   // the rows go here
    engine::Ref<engine::RectTransform> chart;  // the chart's rows go here
    engine::Ref<engine::Text> emptyText, noteText, statusText;
    engine::Ref<engine::GameObject> chartRoot, exportPlaytest;
    std::function<void(engine::RectTransform* list, const Row& row)> makeRow;
    std::function<void(engine::RectTransform* chart, const ChartRow& row, double longest)> makeChartRow;
    // Places the list under a chart of that many rows (none: no chart).
    std::function<void(size_t chartRows)> layOut;
    // The adventure's title as the menu shows it (its folder when unknown).
    std::function<std::string(const std::string& folder)> titleOf;

    // Reads the history and shows it.
    void Show();
    void OnExportCsv();
    void OnExportJson();
    void OnExportPlaytest();

    const std::vector<Row>& rows() const { return _rows; }
    const std::vector<ChartRow>& chartRows() const { return _chart; }

    // What a row says of a game.
    Row RowOf(const HistoryEntry& game) const;

    void OnEnable() override;

private:
    void Export(const std::string& name, const std::string& bytes, const std::string& type);
    std::string Title(const std::string& folder) const;

    std::vector<Row> _rows;
    std::vector<ChartRow> _chart;
    std::string _note;  // what became of a history that could not be read (for this menu)
};

}  // namespace kavrin
