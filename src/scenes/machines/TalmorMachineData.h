#pragma once
// The layouts of Talmor's maze and bells, read from their data files
// (MachineData/Machine_Talmor_88 and _92). The card pictures are drawn from
// the same files, so what the players hold and what the screen shows cannot
// drift apart. A file that is missing or broken is logged and read as empty.
#include <string>
#include <vector>

#include "scenes/Builder.h"

namespace kavrin::scenes::talmor {

// A word a machine says when an attempt goes wrong: a panel with one line
// of the adventure's text, hidden until the machine shows it.
engine::GameObject* MakeNotice(engine::GameObject* parent, const std::string& name, const Place& place,
                               engine::Color background, const std::string& key, const std::string& fallback,
                               int fontSize);

struct MazeCrossing {
    std::string name;
    float x = 0, y = 0;  // in grid steps, x to the right, y up
};

struct MazeData {
    float unit = 240;  // one grid step, in panel units
    float forwardSpeed = 100;
    float rotationDuration = 1;
    std::vector<MazeCrossing> crossings;
    std::vector<std::pair<std::string, std::string>> links;
    std::string entrance, exit;
};

struct BellData {
    std::string mark;  // the sign cast on the bell
    float pitch = 1;
    float size = 1;  // 1 for the biggest bell
};

struct BellsData {
    int columns = 2;
    std::vector<BellData> bells;  // in reading order
    std::vector<int> sequence;    // the hymn, by bell index
    float wrongPause = 2.5f;      // seconds of silence that end an attempt
};

MazeData LoadMaze(const std::string& resource = "MachineData/Machine_Talmor_88");
BellsData LoadBells(const std::string& resource = "MachineData/Machine_Talmor_92");

}  // namespace kavrin::scenes::talmor
