#pragma once
// "Our game" on the victory screen: the group's timeline drawn over the
// playing time, from the first play to the End. Three lanes, each with its
// own mark so that no colour alone tells them apart: what moved the story on
// (codes and machines solved), the hints asked, and what cost minutes
// (wrong codes, traps, the penalty button, a machine's wrong answer, the
// countdown's zero). Behind them, the acts of the story where the adventure
// names them, each from the moment its code or machine was first solved.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kavrin {

struct AdventureCfg;
class Timeline;

class StoryStrip : public engine::LayoutGroup {
public:
    enum class Lane { Progress, Hints, Setbacks };
    struct Mark {
        Lane lane;
        double at;  // 0 (the first play) to 1 (the end)
    };
    struct Act {
        std::string title;  // as the players read it
        double from, to;    // parts of the strip
    };

    // Wired by the scene builder: the lanes' area, the axis texts, and the
    // makers of what is drawn (a mark in a lane; an act's band with its title).
    engine::Ref<engine::RectTransform> lanes;
    engine::Ref<engine::Text> startText, endText;
    std::function<void(engine::RectTransform* lanes, Lane lane, double at)> makeMark;
    // The act's band returns the text that names it.
    std::function<engine::Text*(engine::RectTransform* lanes, const Act& act, int index)> makeAct;

    // Draws the game that ended at playing time `end`.
    void Show(const Timeline& timeline, const AdventureCfg& cfg, double end);

    // What the timeline gives, without drawing.
    static std::vector<Mark> MarksOf(const Timeline& timeline, double end);
    // The acts reached, in the order they began; `title` is the act's key.
    static std::vector<Act> ActsOf(const Timeline& timeline, const AdventureCfg& cfg, double end);

    const std::vector<Mark>& marks() const { return _marks; }
    const std::vector<Act>& acts() const { return _acts; }

    // Each act's band says its title where it has room, else its number:
    // decided again whenever the screen is laid out (a turn, a resize).
    void SetLayout() override;
    engine::Vector2 PreferredSize() const override { return {0, 0}; }

private:
    std::vector<Mark> _marks;
    std::vector<Act> _acts;
    std::vector<engine::Ref<engine::Text>> _titles;  // one an act
};

}  // namespace kavrin
