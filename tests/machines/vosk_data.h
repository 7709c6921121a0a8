#pragma once
// Vosk's machine data files and deck, read the way the card drawings read
// them, so a test can compare what a machine built with what its card shows.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/JsonReader.h"
#include "support/GameFixture.h"

namespace machinetest {

inline engine::JsonDocument ReadSourceJson(const std::string& relative) {
    std::ifstream in(gametest::SourceRoot() / relative);
    std::ostringstream ss;
    ss << in.rdbuf();
    return engine::ParseJson(ss.str());
}

inline engine::JsonDocument VoskMachineData(const std::string& name) {
    return ReadSourceJson("assets/resources/MachineData/" + name + ".json");
}

// The deck's card `number`, or null.
inline const engine::JsonNode* VoskCard(const engine::JsonDocument& deck, int number) {
    const engine::JsonNode* cards = deck.root ? deck.root->Find("cards") : nullptr;
    for (int i = 0; cards && i < cards->Count(); ++i)
        if (static_cast<int>(cards->At(i)->Find("number")->Number()) == number) return cards->At(i);
    return nullptr;
}

// The data file an art item of the card is drawn from ("" when none).
inline std::string VoskArtData(const engine::JsonNode* card) {
    const engine::JsonNode* items = card ? card->Find("art")->Find("items") : nullptr;
    for (int i = 0; items && i < items->Count(); ++i)
        if (const engine::JsonNode* d = items->At(i)->Find("data")) return d->Text();
    return "";
}

}  // namespace machinetest
