#pragma once
// Ostravel's machines keep their layout (the galleries' grid, the door's
// signs, the levers' pipes, the gate's locks) in MachineData/<template>.json,
// the same file their cards are drawn from, so that the screen and the card
// cannot tell different stories.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class JsonNode;
}

namespace kavrin::scenes::ostravel {

// The parsed file, or null with the reason in the log (missing, not JSON).
std::shared_ptr<const engine::JsonNode> LoadMachineData(const std::string& templateName);

// Members read leniently: a wrong type or a missing member gives the fallback.
int IntAt(const engine::JsonNode* node, const char* member, int fallback);
std::vector<int> IntsAt(const engine::JsonNode* node, const char* member);
std::vector<std::string> TextsAt(const engine::JsonNode* node, const char* member);
std::string TextAt(const engine::JsonNode* node, const char* member);

// The door's signs read in the roster's order: for each miner, the index of
// the hook that holds his token (-1 when no hook does). The symbol door wants
// this sequence and the adit's chalk shows its first sign.
std::vector<int> RosterSigns(const engine::JsonNode* door);

}  // namespace kavrin::scenes::ostravel
