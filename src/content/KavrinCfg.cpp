/*
 * Describes the catalogue's single field in a table built on first use.
 */
#include "KavrinCfg.h"

#include "Binder.h"

namespace kavrin {

const RecordInfo& KavrinCfg::Fields() {
    using Self = KavrinCfg;
    static const RecordInfo info{"KavrinCfg", {
        KAVRIN_FIELD(boxes),
    }};
    return info;
}

}  // namespace kavrin
