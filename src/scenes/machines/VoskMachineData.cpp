/*
 * Turns a machine's JSON resource into a node tree that the caller owns, and reads single members
 * out of it by name. A failed load gives null and the readers take null as an empty node, so
 * builders can pass the result straight on: DataNumber(nullptr, "x", 0) is 0. An array comes back
 * as a pointer into the tree and is good only while the tree lives.
 */
#include "scenes/machines/VoskMachineData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"

namespace kavrin::scenes {

std::unique_ptr<engine::JsonNode> LoadVoskMachineData(const std::string& templateName) {
    const std::string path = "MachineData/" + templateName;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("cannot load machine data : " + path);
        return nullptr;
    }
    engine::JsonDocument doc = engine::ParseJson(*text);
    // The readers look members up by name, so valid JSON whose root is an array is refused too.
    if (!doc.ok() || !doc.root || !doc.root->IsObject()) {
        engine::Log::Error("machine data " + path + " is not a JSON object" +
                           (doc.error ? ": " + doc.error->ToString() : std::string()));
        return nullptr;
    }
    // The root is a member of a local, which return does not move by itself, hence the explicit
    // move.
    return std::move(doc.root);
}

float DataNumber(const engine::JsonNode* node, const char* member, float fallback) {
    const engine::JsonNode* m = node ? node->Find(member) : nullptr;
    if (!m || m->type() != engine::JsonNode::Type::Number) return fallback;
    return static_cast<float>(m->Number());
}

std::string DataText(const engine::JsonNode* node, const char* member, const std::string& fallback) {
    const engine::JsonNode* m = node ? node->Find(member) : nullptr;
    if (!m || m->type() != engine::JsonNode::Type::String) return fallback;
    return m->Text();
}

const engine::JsonNode* DataArray(const engine::JsonNode* node, const char* member) {
    const engine::JsonNode* m = node ? node->Find(member) : nullptr;
    return m && m->IsArray() ? m : nullptr;
}

}  // namespace kavrin::scenes
