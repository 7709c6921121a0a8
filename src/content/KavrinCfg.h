#pragma once
// The catalogue file GameData/Kavrin.json: the boxes, in order.
#include "BoxCfg.h"
#include "ContentTypes.h"
#include "Record.h"

namespace kavrin {

struct KavrinCfg {
    List<BoxCfg> boxes;  // empty when the file has none

    static const RecordInfo& Fields();
};

}  // namespace kavrin
