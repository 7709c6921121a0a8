/*
 * Turns the maze and bells data files into plain structs for the machine builders, and makes the
 * hidden notice panel both machines use. Each loader first gets a parsed document whose root is
 * known to be an object, then copies fields out one by one. A missing or mistyped number or name
 * falls back to a default instead of failing the load, while list entries of the wrong shape are
 * skipped. Nothing is shared between calls, so every load reads its resource again.
 */
#include "scenes/machines/TalmorMachineData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes::talmor {

namespace {

// A returned document has a non-null object as its root, which is why the loaders dereference it
// unchecked. Failures are logged here, so callers just return their defaults.
std::optional<engine::JsonDocument> Read(const std::string& resource) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Log::Error("machine data " + resource + " is missing");
        return std::nullopt;
    }
    engine::JsonDocument doc = engine::ParseJson(*text);
    if (!doc.ok() || !doc.root || !doc.root->IsObject()) {
        engine::Log::Error("machine data " + resource + " cannot be read: " +
                           (doc.error ? doc.error->ToString() : std::string("not an object")));
        return std::nullopt;
    }
    return doc;
}

// The fallback also covers a number of the wrong type: "unit": "240" in quotes is a string, so the
// default is used.
float NumberOr(const engine::JsonNode& obj, const char* name, float fallback) {
    const engine::JsonNode* n = obj.Find(name);
    if (!n || n->type() != engine::JsonNode::Type::Number) return fallback;
    const double v = n->Number();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

std::string TextOr(const engine::JsonNode& obj, const char* name) {
    const engine::JsonNode* n = obj.Find(name);
    return n && n->type() == engine::JsonNode::Type::String ? n->Text() : std::string();
}

}  // namespace

// Panel and label both stay out of raycasts, so a shown notice takes no touches meant for what
// lies under it. The returned object is inactive; the machine holds it and decides when it
// appears.
engine::GameObject* MakeNotice(engine::GameObject* parent, const std::string& name, const Place& place,
                               engine::Color background, const std::string& key, const std::string& fallback,
                               int fontSize) {
    engine::Image* panel = MakePanel(parent, name, place, background);
    panel->raycastTarget = false;
    machine_look::MakeLabel(panel->gameObject(), "Text", key, fallback, fontSize, Place::Fill(18),
                            machine_look::kAccent)
        ->raycastTarget = false;
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

MazeData LoadMaze(const std::string& resource) {
    MazeData m;
    std::optional<engine::JsonDocument> doc = Read(resource);
    if (!doc) return m;
    const engine::JsonNode& root = *doc->root;
    // Passing the field's own value as fallback keeps the defaults in one place, the struct.
    m.unit = NumberOr(root, "unit", m.unit);
    m.forwardSpeed = NumberOr(root, "forwardSpeed", m.forwardSpeed);
    m.rotationDuration = NumberOr(root, "rotationDuration", m.rotationDuration);
    if (const engine::JsonNode* list = root.Find("crossings"); list && list->IsArray())
        for (int i = 0; i < list->Count(); ++i) {
            const engine::JsonNode* c = list->At(i);
            // Links, entrance and exit refer to crossings by name, so one without a name could
            // never be reached.
            if (!c->IsObject() || TextOr(*c, "name").empty()) continue;
            m.crossings.push_back({TextOr(*c, "name"), NumberOr(*c, "x", 0), NumberOr(*c, "y", 0)});
        }
    if (const engine::JsonNode* list = root.Find("links"); list && list->IsArray())
        for (int i = 0; i < list->Count(); ++i) {
            const engine::JsonNode* l = list->At(i);
            // Only the pair's shape is checked here; BuildMaze drops links whose names match no
            // crossing.
            if (!l->IsArray() || l->Count() != 2) continue;
            m.links.emplace_back(l->At(0)->Text(), l->At(1)->Text());
        }
    m.entrance = TextOr(root, "entrance");
    m.exit = TextOr(root, "exit");
    return m;
}

BellsData LoadBells(const std::string& resource) {
    BellsData b;
    std::optional<engine::JsonDocument> doc = Read(resource);
    if (!doc) return b;
    const engine::JsonNode& root = *doc->root;
    // The builder divides by the column count, so it must be at least 1: 2.9 is cut to 2, and 0 or
    // -3 becomes 1.
    b.columns = std::max(1, static_cast<int>(NumberOr(root, "columns", 2)));
    b.wrongPause = NumberOr(root, "wrongPause", b.wrongPause);
    if (const engine::JsonNode* list = root.Find("bells"); list && list->IsArray())
        for (int i = 0; i < list->Count(); ++i) {
            const engine::JsonNode* n = list->At(i);
            if (!n->IsObject()) continue;
            b.bells.push_back({TextOr(*n, "mark"), NumberOr(*n, "pitch", 1), NumberOr(*n, "size", 1)});
        }
    // Must follow the bells, since each note is checked against how many were kept.
    if (const engine::JsonNode* list = root.Find("sequence"); list && list->IsArray())
        for (int i = 0; i < list->Count(); ++i) {
            const int index = static_cast<int>(list->At(i)->Number());
            // A note naming no bell could never be played: the hymn would be
            // unsolvable, so such a file is reported rather than obeyed.
            if (index < 0 || index >= static_cast<int>(b.bells.size())) {
                engine::Log::Error("machine data " + resource + ": the hymn names bell " + list->At(i)->Text() +
                                   ", which the frame does not hold");
                // One bad note discards the whole hymn, not just itself: with three bells, 0, 2, 3
                // fails at 3 and leaves the sequence empty, though the bells remain.
                b.sequence.clear();
                break;
            }
            b.sequence.push_back(index);
        }
    return b;
}

}  // namespace kavrin::scenes::talmor
