/*
 * Builds the history page and connects it to a HistoryView, which is given the places to fill and
 * the functions to fill them with. The view hands its data to MakeGameRow and MakeChartRow, which
 * turn a row into panels and texts and keep no state of their own. Titles are read from the menu's
 * adventure buttons, and the export buttons call back into the view. The game list lies below the
 * chart, and `layOut` moves its top edge to suit the number of chart rows.
 */
#include "scenes/frontend/HistoryPanel.h"

#include <string>

#include "frontend/Menu.h"
#include "game/HistoryView.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {
namespace {

using engine::Ref;

constexpr float kWidth = 960;
constexpr float kRowHeight = 170;
constexpr float kChartRowHeight = 76;
constexpr float kChartTitle = 330;  // the adventure's name, left of its plays
constexpr float kChartNote = 170;   // its best time, right of them
constexpr float kTop = 230;  // the exports and their words, over the chart

// The three lines stack inside the 170 units of the card: title 10 to 66, date 66 to 110, detail
// 112 to 158. The title stops 280 units short of the right edge, and the leftmost star reaches 20
// + 4 * 48 + 44 = 256, so they do not meet.
void MakeGameRow(engine::RectTransform* list, const HistoryView::Row& r) {
    engine::Image* card = MakePanel(list->gameObject(), "Game", Place::Center({kWidth, kRowHeight}), look::kEmber);
    card->raycastTarget = false;
    engine::GameObject* go = card->gameObject();
    MakePanel(go, "Edge", Place::Left(8), r.finished ? look::kAmber : look::kMuted)->raycastTarget = false;
    engine::Text* title = MakeText(go, "Title", r.title, 40, Place{{0, 1}, {1, 1}, {0, 1}, {30, -10}, {-310, 56}},
                                   look::kCream, engine::TextAnchor::MiddleLeft);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 30;
    title->resizeTextMaxSize = 40;
    // Five places, the stars won filled (a game left before its end has none).
    for (int i = 0; i < 5 && r.finished; ++i) {
        // With 3 stars, places 0 to 2 are filled and 3 and 4 are empty. The offset counts back
        // from the right edge, so the filled ones stand on the left.
        const bool won = i < r.stars;
        MakeImage(go, "Star", won ? "Icons/star_full" : "Icons/star_empty",
                  Place::Anchored({1, 1}, {44, 44}, {-20 - 48.0f * static_cast<float>(4 - i), -16}),
                  won ? look::kAmber : look::kMuted)
            ->raycastTarget = false;
    }
    engine::Text* when = MakeText(go, "When", r.when, 32, Place{{0, 1}, {1, 1}, {0, 1}, {30, -66}, {-50, 44}},
                                  look::kMuted, engine::TextAnchor::MiddleLeft);
    when->resizeTextForBestFit = true;
    when->resizeTextMinSize = 30;
    when->resizeTextMaxSize = 32;
    engine::Text* detail = MakeText(go, "Detail", r.detail, 32, Place{{0, 1}, {1, 1}, {0, 1}, {30, -112}, {-50, 46}},
                                    look::kCream, engine::TextAnchor::MiddleLeft);
    detail->resizeTextForBestFit = true;
    detail->resizeTextMinSize = 30;
    detail->resizeTextMaxSize = 32;
}

// One adventure: its title, a column for each play as tall as the time it
// took (a game given up is a narrow one), and its best time.
void MakeChartRow(engine::RectTransform* chart, const HistoryView::ChartRow& r, double longest) {
    engine::RectTransform* row = MakeRect(chart->gameObject(), "Adventure", Place::Center({kWidth, kChartRowHeight}));
    engine::GameObject* go = row->gameObject();
    engine::Text* title = MakeText(go, "Title", r.title, 30, Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kChartTitle, 0}},
                                   look::kCream, engine::TextAnchor::MiddleLeft);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 30;
    title->resizeTextMaxSize = 30;
    engine::Text* note = MakeText(go, "Best", r.note, 30, Place{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kChartNote, 0}},
                                  look::kMuted, engine::TextAnchor::MiddleRight);
    note->resizeTextForBestFit = true;
    note->resizeTextMinSize = 30;
    note->resizeTextMaxSize = 30;
    // What the two side columns leave: 960 - 330 - 170 - 20 = 440 units, with a gap of 10 on
    // either side.
    engine::Image* area = MakePanel(go, "Plays", Place{{0, 0}, {1, 1}, {0, 0.5f}, {kChartTitle + 10, 0},
                                                       {-(kChartTitle + kChartNote + 20), -10}},
                                    {1, 1, 1, 0.04f});
    area->raycastTarget = false;
    // Slots are fractions of the area, sized for kChartPlays plays whatever the row holds, so
    // columns line up from one adventure to the next. More times than that would run out past the
    // right edge.
    const float slot = 1.0f / static_cast<float>(HistoryView::kChartPlays);
    for (size_t i = 0; i < r.times.size(); ++i) {
        const float x = slot * static_cast<float>(i);
        // Height as a share of the longest time: with a longest of 600, a play of 150 gets 0.25,
        // and one of 12 would get 0.02 but is raised to 0.06 so that it stays visible. `longest`
        // must not be smaller than a time in the row, or the column rises out of the area.
        const float h = static_cast<float>(std::max(0.06, r.times[i] / longest));
        // A finished play fills 1 - 2 * 0.12 = 76% of its slot, one given up 28%. `finished` is
        // read with the index of `times`, so it needs an entry for each time.
        const float inset = r.finished[i] ? 0.12f : 0.36f;
        engine::Image* bar = MakePanel(area->gameObject(), "Play",
                                       Place{{x + slot * inset, 0}, {x + slot * (1 - inset), h}, {0.5f, 0}, {0, 0}, {0, 0}},
                                       r.finished[i] ? look::kAmber : look::kMuted);
        bar->raycastTarget = false;
    }
}

engine::Button* ExportButton(engine::GameObject* parent, const std::string& name, const std::string& key,
                             const std::string& fallback, std::function<void()> onClick, const Place& place) {
    ButtonLook l;
    l.background = look::kEmberLight;
    l.labelColor = look::kCream;
    engine::Button* b = MakeButton(parent, name, "", std::move(onClick), place, l);
    engine::Text* t = look::MakeLocalizedText(b->gameObject(), "Text", key, fallback, 34, Place::Fill(10), look::kCream,
                                              engine::TextAnchor::MiddleCenter);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 30;
    t->resizeTextMaxSize = 34;
    return b;
}

}  // namespace

HistoryView* BuildHistoryView(engine::GameObject* parent, const Place& place, Ref<Menu> menu) {
    engine::RectTransform* area = MakeRect(parent, "History", place);
    engine::GameObject* root = area->gameObject();
    auto* view = root->AddComponent<HistoryView>();
    Ref<HistoryView> v(view);
    // Gives the title as the menu shows it at the moment of the call. An entry without a title
    // text is passed over, and the folder name is returned when the menu is gone or has no match.
    view->titleOf = [menu](const std::string& folder) -> std::string {
        if (menu)
            for (const Menu::AdventureButton& a : menu->adventures)
                if (a.adventureID == folder && a.titleText) return a.titleText->text;
        return folder;
    };
    view->makeRow = &MakeGameRow;
    view->makeChartRow = &MakeChartRow;

    ExportButton(root, "ExportCsv", "ui_history_export_csv", "Export CSV", [v] { if (v) v->OnExportCsv(); },
                 Place::Anchored({0, 1}, {290, 96}, {0, 0}));
    ExportButton(root, "ExportJson", "ui_history_export_json", "Export JSON", [v] { if (v) v->OnExportJson(); },
                 Place::Anchored({0, 1}, {290, 96}, {310, 0}));
    // Kept as a game object in the view, unlike the other two buttons. On a page 960 wide the left
    // pair ends at 600 and this one starts at 620.
    view->exportPlaytest = ExportButton(root, "ExportPlaytest", "ui_history_export_playtest", "Playtest file",
                                        [v] { if (v) v->OnExportPlaytest(); }, Place::Anchored({1, 1}, {340, 96}, {0, 0}))
                               ->gameObject();
    view->statusText = MakeText(root, "Status", "", 30, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -102}, {0, 60}}, look::kCream,
                                engine::TextAnchor::MiddleLeft);
    view->statusText->resizeTextForBestFit = true;
    view->statusText->resizeTextMinSize = 30;
    view->statusText->resizeTextMaxSize = 30;
    view->noteText = MakeText(root, "Note", "", 30, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -162}, {0, 64}}, look::kMuted,
                              engine::TextAnchor::MiddleLeft);
    view->noteText->resizeTextForBestFit = true;
    view->noteText->resizeTextMinSize = 30;
    view->noteText->resizeTextMaxSize = 30;

    const float chartHeight = 52 + kChartRowHeight * static_cast<float>(HistoryView::kChartRows);
    engine::RectTransform* chart = MakeRect(root, "Chart", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTop}, {0, chartHeight}});
    view->chartRoot = chart->gameObject();
    look::MakeLocalizedText(chart->gameObject(), "Title", "ui_history_chart", "Time used, play after play", 34,
                            Place::Top(48), look::kAmber);
    engine::RectTransform* rows = MakeRect(chart->gameObject(), "Rows", Place{{0, 0}, {1, 1}, {0.5f, 1}, {0, -52}, {0, -52}});
    // The layout group sets the positions of the rows, so the Place::Center in MakeChartRow
    // matters for its size and not for where the row ends up.
    auto* column = rows->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->childControlWidth = true;
    view->chart = rows;

    engine::ScrollRect* list = MakeScrollList(root, "Games", 16, Place{{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -kTop}});
    view->list = list->content;
    // Lies over the list's region: the offset and size leave 275 units free at the top, 45 below
    // kTop, and 115 at the foot.
    view->emptyText = look::MakeLocalizedText(root, "Empty", "ui_history_empty",
                                              "No game yet. Every game you finish, or give up for a new one, is kept here.",
                                              38, Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -80}, {-80, -kTop - 160}},
                                              look::kMuted, engine::TextAnchor::MiddleCenter);
    // The list starts right under the chart, as long as the chart is.
    Ref<engine::RectTransform> games(list->transform() ? dynamic_cast<engine::RectTransform*>(list->transform()) : nullptr);
    view->layOut = [games](size_t chartRows) {
        // With 4 chart rows the list starts at 230 + 52 + 304 + 16 = 602; with none, the chart's
        // title and gap drop out too and it starts at 230. The foot stays fixed, so the list gives
        // up or gains height at its top.
        const float top = kTop + (chartRows ? 52 + kChartRowHeight * static_cast<float>(chartRows) + 16 : 0.0f);
        if (games) Apply(games.get(), Place{{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -top}});
    };
    return view;
}

}  // namespace kavrin::scenes
