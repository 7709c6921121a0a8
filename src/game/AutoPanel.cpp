#include "game/AutoPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace kavrin {

namespace {

bool IsOpen(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// `go`, or its ancestor that shares a parent with `sibling`.
engine::Transform* BesideOf(engine::GameObject* go, const engine::GameObject* sibling) {
    const engine::Transform* parent = sibling->transform()->parent();
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->parent() == parent) return t;
    return nullptr;
}

}  // namespace

engine::GameObject* AutoPanel::panel() const { return IsOpen(_panel.get()) ? _panel.get() : nullptr; }

void AutoPanel::Opened(engine::GameObject* panel, double now) {
    EndGrace();
    _panel = panel;
    _open.clear();
    if (!panel) return;
    engine::CanvasGroup* group = panel->GetComponent<engine::CanvasGroup>();
    if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    _group = group;
    _groupWasBlocking = group->blocksRaycasts;
    // Not blocking, the panel takes no press and its keys go to the screen
    // under it (a key scope that lets presses through takes no keys).
    group->blocksRaycasts = false;
    _inGrace = true;
    _graceEnds = now + kGrace;
    engine::Engine::Get().NextChangeIn(kGrace);
}

void AutoPanel::EndGrace() {
    if (_inGrace && _group) _group->blocksRaycasts = _groupWasBlocking;
    _inGrace = false;
}

void AutoPanel::Step(double now, const std::vector<engine::GameObject*>& playerPanels) {
    engine::GameObject* up = panel();
    if (!up) {
        EndGrace();
        _panel = nullptr;
        _open.clear();
        return;
    }
    // Opened by the players since the last look: in front of the panel.
    std::vector<engine::Ref<engine::GameObject>> open;
    for (engine::GameObject* p : playerPanels) {
        if (!IsOpen(p) || p == up) continue;
        open.emplace_back(p);
        const bool before = std::any_of(_open.begin(), _open.end(), [p](const auto& r) { return r.get() == p; });
        if (before) continue;
        engine::Transform* t = BesideOf(p, up);
        if (t && t->GetSiblingIndex() < up->transform()->GetSiblingIndex()) {
            t->SetAsLastSibling();
            engine::Engine::Get().MarkDirty();
        }
    }
    _open = std::move(open);
    if (_inGrace && now >= _graceEnds) EndGrace();
    if (_inGrace) engine::Engine::Get().NextChangeIn(std::max(0.0, _graceEnds - now));
}

}  // namespace kavrin
