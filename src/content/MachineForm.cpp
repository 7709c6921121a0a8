/*
 * Holds the tables through which a machine file is bound: one for the kind's names and one for
 * each record. Each is a function-local static, built on the first call and returned by reference
 * afterwards, so callers may keep the reference.
 */
#include "MachineForm.h"

#include "Binder.h"

namespace kavrin {

// The argument's value is ignored; its type selects the overload. The numbers here must match
// those of the enum in the header.
const EnumInfo& DescribeEnum(MachineFormKind) {
    static const EnumInfo info{"MachineFormKind", {{"Standard", 0}, {"ToggleSolutions", 1}, {"Keypad", 2}}};
    return info;
}

const RecordInfo& MachineFormToggle::Fields() {
    using Self = MachineFormToggle;
    static const RecordInfo info{"MachineFormToggle", {
        KAVRIN_FIELD(caption),
        KAVRIN_FIELD(requiredValue),
        KAVRIN_FIELD(resetValue),
        KAVRIN_FIELD(solutionIndex),
        KAVRIN_FIELD(startValue),
    }};
    return info;
}

const RecordInfo& MachineFormCounter::Fields() {
    using Self = MachineFormCounter;
    static const RecordInfo info{"MachineFormCounter", {
        KAVRIN_FIELD(requiredValue),
        KAVRIN_FIELD(resetValue),
        KAVRIN_FIELD(increment),
    }};
    return info;
}

const RecordInfo& MachineFormCfg::Fields() {
    using Self = MachineFormCfg;
    static const RecordInfo info{"MachineFormCfg", {
        KAVRIN_FIELD(kind),
        KAVRIN_FIELD(title),
        KAVRIN_FIELD(text),
        KAVRIN_FIELD(picture),
        KAVRIN_FIELD(showHelp),
        KAVRIN_FIELD(throwError),
        KAVRIN_FIELD(hintButtons),
        KAVRIN_FIELD(toggles),
        KAVRIN_FIELD(labels),
    }};
    return info;
}

}  // namespace kavrin
