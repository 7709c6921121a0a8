/*
 * Compares the locale with the listed languages by plain equality; hideIfNotLocalized only matters
 * once a non-empty list lacks it.
 */
#include "content/AdventureOffer.h"

#include <algorithm>

#include "content/AdventureCfg.h"

namespace kavrin {

AdventureOffer OfferOf(const AdventureCfg& cfg, const std::string& locale) {
    if (!cfg.languages || cfg.languages->empty() ||
        std::find(cfg.languages->begin(), cfg.languages->end(), locale) != cfg.languages->end())
        return AdventureOffer::Playable;
    return cfg.hideIfNotLocalized ? AdventureOffer::Hidden : AdventureOffer::Soon;
}

}  // namespace kavrin
