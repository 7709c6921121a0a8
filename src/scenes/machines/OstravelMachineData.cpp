/*
 * Loads a machine's JSON data and turns its members into plain ints, strings and lists.
 * LoadMachineData gives the root object or null, and the readers after it accept a null node, so a
 * builder can pass the result straight on and get fallbacks or empty lists. RosterSigns uses those
 * readers to join two lists of the door's data by token.
 */
#include "scenes/machines/OstravelMachineData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonReader.h"

namespace kavrin::scenes::ostravel {

std::shared_ptr<const engine::JsonNode> LoadMachineData(const std::string& templateName) {
    const std::string path = "MachineData/" + templateName;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("cannot load machine data : " + path);
        return nullptr;
    }
    engine::JsonDocument doc = engine::ParseJson(*text);
    if (!doc.ok() || !doc.root || !doc.root->IsObject()) {
        engine::Log::Error("machine data " + path + " is not a JSON object" +
                           (doc.error ? ": " + doc.error->ToString() : std::string()));
        return nullptr;
    }
    // The root moves out of the parse result, so the tree outlives doc and is held by the returned
    // pointer.
    return std::shared_ptr<const engine::JsonNode>(std::move(doc.root));
}

namespace {

bool ParseInt(const engine::JsonNode* n, int& out) {
    if (!n || n->type() != engine::JsonNode::Type::Number) return false;
    const std::string& s = n->Text();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed: "12" passes, but "3.5" stops at the point and is refused,
    // as is a number too large for int.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int IntAt(const engine::JsonNode* node, const char* member, int fallback) {
    int v = 0;
    return node && ParseInt(node->Find(member), v) ? v : fallback;
}

std::vector<int> IntsAt(const engine::JsonNode* node, const char* member) {
    std::vector<int> out;
    const engine::JsonNode* a = node ? node->Find(member) : nullptr;
    if (!a || !a->IsArray()) return out;
    for (int i = 0; i < a->Count(); ++i) {
        int v = 0;
        // Entries that are not ints are dropped and later ones move up: [4, "x", 6] gives {4, 6}.
        if (ParseInt(a->At(i), v)) out.push_back(v);
    }
    return out;
}

std::vector<std::string> TextsAt(const engine::JsonNode* node, const char* member) {
    std::vector<std::string> out;
    const engine::JsonNode* a = node ? node->Find(member) : nullptr;
    if (!a || !a->IsArray()) return out;
    for (int i = 0; i < a->Count(); ++i)
        if (a->At(i)->type() == engine::JsonNode::Type::String) out.push_back(a->At(i)->Text());
    return out;
}

std::string TextAt(const engine::JsonNode* node, const char* member) {
    const engine::JsonNode* n = node ? node->Find(member) : nullptr;
    return n && n->type() == engine::JsonNode::Type::String ? n->Text() : std::string();
}

std::vector<int> RosterSigns(const engine::JsonNode* door) {
    std::vector<int> out;
    const std::vector<int> board = IntsAt(door, "board");
    const engine::JsonNode* roster = door ? door->Find("roster") : nullptr;
    if (!roster || !roster->IsArray()) return out;
    for (int i = 0; i < roster->Count(); ++i) {
        const int token = IntAt(roster->At(i), "token", -1);
        int hook = -1;
        // The scan does not stop at a match, so the last of two equal tokens wins. With board {7,
        // 3, 5} and tokens 5, 9, 7 the result is {2, -1, 0}.
        for (size_t h = 0; h < board.size(); ++h)
            if (board[h] == token) hook = static_cast<int>(h);
        out.push_back(hook);
    }
    return out;
}

}  // namespace kavrin::scenes::ostravel
