/*
 * Supplies the tables that describe the machine records and their enum to the binder, and the
 * palette that switch colours are looked up in. Every table is a function-local static, built on
 * the first call and handed out by const reference, so the order in which source files are
 * initialised doesn't matter.
 */
#include "MachineForm.h"

#include "Binder.h"

namespace kavrin {

// The unnamed parameter only selects the overload. Numbers here repeat the enum's own, so a new
// kind has to be added in both places.
const EnumInfo& DescribeEnum(MachineFormKind) {
    static const EnumInfo info{"MachineFormKind", {{"Standard", 0}, {"ToggleSolutions", 1}, {"Keypad", 2}}};
    return info;
}

const RecordInfo& MachineFormToggle::Fields() {
    using Self = MachineFormToggle;
    // A field added to the struct needs a row here too, or the table won't mention it.
    static const RecordInfo info{"MachineFormToggle", {
        KAVRIN_FIELD(caption),
        KAVRIN_FIELD(requiredValue),
        KAVRIN_FIELD(resetValue),
        KAVRIN_FIELD(solutionIndex),
        KAVRIN_FIELD(startValue),
        KAVRIN_FIELD(colour),
        KAVRIN_FIELD(mark),
    }};
    return info;
}

const std::vector<MachineFormColour>& MachineFormColours() {
    // Kept equal to the palette of scripts/gen-cards.py (a test compares them).
    static const std::vector<MachineFormColour> colours = {
        {"blue", 58, 104, 190},   {"red", 196, 58, 48},     {"green", 64, 150, 74},   {"yellow", 236, 196, 40},
        {"white", 244, 240, 230}, {"black", 24, 22, 20},    {"grey", 130, 130, 128},  {"gold", 232, 182, 64},
        {"brown", 120, 80, 44},   {"cream", 246, 234, 212}, {"ice", 200, 226, 240},   {"rust", 150, 70, 40},
    };
    return colours;
}

// The match is exact and case-sensitive: "red" is found, "Red" and an empty name give null. The
// result points into the static palette, so it stays valid and must not be freed.
const MachineFormColour* FindMachineFormColour(const std::string& name) {
    for (const MachineFormColour& c : MachineFormColours())
        if (name == c.name) return &c;
    return nullptr;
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
