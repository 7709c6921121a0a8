/*
 * Builds the table that tells the binder which box fields a file may set, once on first call, then
 * shared.
 */
#include "BoxCfg.h"

#include "Binder.h"

namespace kavrin {

const RecordInfo& BoxCfg::Fields() {
    using Self = BoxCfg;
    static const RecordInfo info{"BoxCfg", {
        KAVRIN_FIELD(visible),
        KAVRIN_FIELD(hideIfNotLocalized),
        KAVRIN_FIELD(languages),
        KAVRIN_FIELD(soonLanguages),
        KAVRIN_FIELD(ID),
        KAVRIN_FIELD(displayName),
        KAVRIN_FIELD(adventures),
    }};
    return info;
}

}  // namespace kavrin
