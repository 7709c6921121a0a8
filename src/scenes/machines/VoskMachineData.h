#pragma once
// The layout of a Vosk machine as its data file holds it
// (MachineData/<template name>.json among the resources). The card that shows
// the machine is drawn from the same file, so the screen and the card cannot
// differ. A file that is missing or broken is logged and reads as empty: the
// machine opens without what the file should have given it.
#include <memory>
#include <string>

#include "engine/json/JsonNode.h"

namespace kavrin::scenes {

std::unique_ptr<engine::JsonNode> LoadVoskMachineData(const std::string& templateName);

// Small readers over a data node: a member's number, text or array; the
// fallback when the member is absent or of another kind.
float DataNumber(const engine::JsonNode* node, const char* member, float fallback);
std::string DataText(const engine::JsonNode* node, const char* member, const std::string& fallback = {});
const engine::JsonNode* DataArray(const engine::JsonNode* node, const char* member);

}  // namespace kavrin::scenes
