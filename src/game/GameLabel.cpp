/*
 * Fills a caption from the string table by its key, and uses the fallback text when the key or its
 * translation is empty.
 */
#include "game/GameLabel.h"

#include "engine/ui/Text.h"
#include "game/GameText.h"

namespace kavrin {

void GameLabel::Refresh() {
    auto* t = GetComponent<engine::Text>();
    if (!t) return;
    std::string s = key.empty() ? std::string() : Tr(key);
    t->text = s.empty() ? fallback : s;
}

void GameLabel::RefreshAll(engine::GameObject* root) {
    if (!root) return;
    for (auto* l : root->GetComponentsInChildren<GameLabel>(true)) l->Refresh();
}

}  // namespace kavrin
