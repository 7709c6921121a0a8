#pragma once
// The menu's "Our games" tab: the exports, the chart of time used per
// adventure, and the list of every game played.
#include "engine/core/Object.h"
#include "scenes/Builder.h"

namespace kavrin {
class HistoryView;
class Menu;
}  // namespace kavrin

namespace kavrin::scenes {

HistoryView* BuildHistoryView(engine::GameObject* parent, const Place& place, engine::Ref<Menu> menu);

}  // namespace kavrin::scenes
