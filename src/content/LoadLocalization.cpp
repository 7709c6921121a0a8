/*
 * Tells the binder which JSON members fill a string table; the description is built once, on first
 * use.
 */
#include "LoadLocalization.h"

#include "Binder.h"

namespace Nolvarine {

const kavrin::RecordInfo& LoadLocalization::Fields() {
    using Self = LoadLocalization;
    static const kavrin::RecordInfo info{"LoadLocalization", {
        KAVRIN_FIELD(language),
        KAVRIN_FIELD(localizations),
    }};
    return info;
}

}  // namespace Nolvarine
