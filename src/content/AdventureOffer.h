#pragma once
// Where an adventure can be played: one rule for the menu's list, the boxes
// and the authors' tools, so all of them always say the same. An adventure is offered in a language
// its configuration lists (no list, or an empty one: every language);
// elsewhere it is shown greyed as coming soon, or, when it asks to be hidden
// where it is not translated, not shown at all.
#include <string>

namespace kavrin {

struct AdventureCfg;

enum class AdventureOffer { Playable, Soon, Hidden };

AdventureOffer OfferOf(const AdventureCfg& cfg, const std::string& locale);

}  // namespace kavrin
