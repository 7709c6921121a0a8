/*
 * Switches a part's whole object, sibling components included, on or off; null does nothing.
 */
#include "toolkit/Shown.h"

#include "engine/core/Object.h"

namespace Nolvarine {

void SetShown(const engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

}  // namespace Nolvarine
