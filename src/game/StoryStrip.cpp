/*
 * Turns a game's timeline into a strip of act bands and event marks, with positions stored as
 * fractions from 0 to 1 of the game's length. Show computes both, clears the lane area and has the
 * makeAct and makeMark callbacks draw them. SetLayout then fits the act titles to the width of the
 * area, so it has work only after Show.
 */
#include "game/StoryStrip.h"

#include <algorithm>

#include "content/AdventureCfg.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameText.h"
#include "game/Timeline.h"
#include "game/VictoryScreen.h"

namespace kavrin {

namespace {

// For example, 30 of 120 gives 0.25. Times past the end are held at 1, and a game of no length
// puts everything at 0.
double Part(double t, double end) { return end > 0 ? std::clamp(t / end, 0.0, 1.0) : 0; }

// A code typed as its variant (75671 for 7567 in another language) is that code.
bool IsCode(int typed, int code) { return typed == code || (typed > 9999 && typed / 10 == code); }

}  // namespace

std::vector<StoryStrip::Mark> StoryStrip::MarksOf(const Timeline& timeline, double end) {
    using Kind = TimelineEntry::Kind;
    std::vector<Mark> marks;
    for (const TimelineEntry& e : timeline.entries()) {
        const double at = Part(e.t, end);
        // A trap code is a setback only if it cost minutes; a trap without cost and kinds not
        // named here leave no mark.
        switch (e.kind) {
        case Kind::Code:
            if (e.result == "right")
                marks.push_back({Lane::Progress, at});
            else if (e.result == "wrong" || (e.result == "trap" && e.minutes > 0))
                marks.push_back({Lane::Setbacks, at});
            break;
        case Kind::Solved: marks.push_back({Lane::Progress, at}); break;
        case Kind::Hint: marks.push_back({Lane::Hints, at}); break;
        case Kind::Penalty:
        case Kind::Failed:
        case Kind::TimeOver: marks.push_back({Lane::Setbacks, at}); break;
        default: break;
        }
    }
    return marks;
}

std::vector<StoryStrip::Act> StoryStrip::ActsOf(const Timeline& timeline, const AdventureCfg& cfg, double end) {
    std::vector<Act> acts;
    if (!cfg.acts) return acts;
    for (const ActCfg& a : *cfg.acts) {
        // -1 means not reached. An act with neither code nor machine opens the game at 0; others
        // begin at the first matching entry, and an act never reached is left out.
        double from = -1;
        if (a.code == 0 && a.machine == 0) from = 0;
        for (const TimelineEntry& e : timeline.entries()) {
            if (from >= 0) break;
            const bool code = a.code != 0 && e.kind == TimelineEntry::Kind::Code && e.result == "right" && IsCode(e.number, a.code);
            const bool machine = a.machine != 0 && e.kind == TimelineEntry::Kind::Solved && e.number == a.machine;
            if (code || machine) from = e.t;
        }
        if (from >= 0) acts.push_back({a.title, Part(from, end), 1});
    }
    std::stable_sort(acts.begin(), acts.end(), [](const Act& x, const Act& y) { return x.from < y.from; });
    // Each act ends where the next begins, and the last keeps its end of 1: starts of 0, 0.25 and
    // 0.6 give ends of 0.25, 0.6 and 1.
    for (size_t i = 0; i + 1 < acts.size(); ++i) acts[i].to = acts[i + 1].from;
    return acts;
}

void StoryStrip::Show(const Timeline& timeline, const AdventureCfg& cfg, double end) {
    _marks = MarksOf(timeline, end);
    _acts = ActsOf(timeline, cfg, end);
    for (Act& a : _acts) {
        const std::string text = Tr(a.title);
        a.title = text.empty() ? a.title : text;
    }
    if (startText) startText->text = VictoryScreen::TimeText(0);
    if (endText) endText->text = VictoryScreen::TimeText(end);
    engine::RectTransform* area = lanes.get();
    if (!area) return;
    // Drawn anew each time: what a previous game drew goes first.
    for (int i = area->childCount() - 1; i >= 0; --i) engine::Object::DestroyImmediate(area->GetChild(i)->gameObject());
    // Filled in the order of _acts, as SetLayout pairs the two by index.
    _titles.clear();
    if (makeAct)
        for (size_t i = 0; i < _acts.size(); ++i) _titles.emplace_back(makeAct(area, _acts[i], static_cast<int>(i)));
    if (makeMark)
        for (const Mark& m : _marks) makeMark(area, m.lane, m.at);
}

void StoryStrip::SetLayout() {
    if (!lanes) return;
    const float width = lanes->rect().width;
    for (size_t i = 0; i < _titles.size() && i < _acts.size(); ++i) {
        engine::Text* t = _titles[i].get();
        if (!t) continue;
        // The band less the text's own margins.
        const float room = width * static_cast<float>(_acts[i].to - _acts[i].from) - 24;
        // The full title is tried afresh on each layout, then the act's number, then nothing. At
        // width 400 a band from 0.25 to 0.6 leaves 140 - 24 = 116 for the text.
        t->text = _acts[i].title;
        if (t->preferredWidth() > room) t->text = std::to_string(i + 1);
        if (t->preferredWidth() > room) t->text.clear();
    }
}

}  // namespace kavrin
