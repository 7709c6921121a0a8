#pragma once
// A standard machine written as content: "GameData/{ID}/Machines/{name}.json"
// describes one of the three general machines (switches and counters checked
// against their required values, switches that pick one of the machine's
// solutions, a keypad that opens any code the adventure knows) with its
// texts and picture. The game registers it as the template "Machines/{name}"
// when the adventure starts, built by the same builders as the machines
// written in code, so both look the same.
#include <optional>
#include <string>
#include <vector>

#include "Record.h"

namespace kavrin {

enum class MachineFormKind : int { Standard = 0, ToggleSolutions = 1, Keypad = 2 };
const EnumInfo& DescribeEnum(MachineFormKind);

struct MachineFormToggle {
    std::string caption;         // a short label under the switch (a letter, a number)
    bool requiredValue = false;  // Standard: the state asked for at OK
    bool resetValue = false;     // Standard: the state after clearing
    int solutionIndex = -1;      // ToggleSolutions: the solution it stands for; -1 none
    bool startValue = false;     // ToggleSolutions: the state when the machine opens
    // A switch of a coloured wire, cable or lamp: its colour by name (one of
    // MachineFormColours) and a short mark drawn on it, so that a player who
    // cannot tell the colours apart still matches the switch with its card.
    std::string colour;  // empty: a plain switch
    std::string mark;

    static const RecordInfo& Fields();
};

// The colours a switch can carry: the names and shades the card pictures are
// drawn with, so that a machine and its card show one and the same red.
struct MachineFormColour {
    const char* name;
    unsigned char r, g, b;
};
const std::vector<MachineFormColour>& MachineFormColours();
const MachineFormColour* FindMachineFormColour(const std::string& name);

struct MachineFormCounter {
    std::string requiredValue;  // the exact text asked for at OK
    std::string resetValue = "0";
    int increment = 1;

    static const RecordInfo& Fields();
};

struct MachineFormCfg {
    MachineFormKind kind = MachineFormKind::Standard;
    std::string title;    // string-table key of the title bar
    std::string text;     // string-table key of the instructions line; empty: none
    std::string picture;  // a picture in the adventure's Machines/ folder; empty: none
    bool showHelp = false;    // Standard: the "machine01_help" alert at start
    bool throwError = true;   // ToggleSolutions: a wrong OK costs a minute
    int hintButtons = 0;      // 0 to 3 card-hint buttons along the bottom edge
    std::optional<std::vector<MachineFormToggle>> toggles;
    std::optional<std::vector<MachineFormCounter>> labels;

    static const RecordInfo& Fields();
};

// Limits the builder keeps to, so that every control fits the screen.
inline constexpr int kMachineFormMaxToggles = 6;
inline constexpr int kMachineFormMaxLabels = 3;
inline constexpr int kMachineFormMaxHintButtons = 3;

// The folder of an adventure's data-form machines, under its content folder.
inline constexpr const char* kMachineFormFolder = "Machines";

}  // namespace kavrin
