/*
 * Lays out the UI trees. ForceUpdateCanvases gathers the root canvases of the active and the kept
 * scene, fits each one to the screen, then walks its tree from parent to child. Sizes flow
 * downwards, so a root has to be placed before its tree is updated.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TreeWalk.h"

namespace engine {
namespace {

void CollectRoots(Scene* scene, std::vector<Canvas*>& out) {
    if (!scene) return;
    std::vector<Canvas*> found;
    for (auto& root : scene->rootObjects()) CollectActive(root.get(), found);
    for (Canvas* c : found)
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
}

// Sizes the canvas in its own units so that, once scaled, it covers the screen: at 1920 x 1080
// with scale 2 it is 960 x 540, centred on (960, 540). World space canvases keep the placement
// they were given.
void PlaceRootCanvas(Canvas& c) {
    if (c.renderMode == RenderMode::WorldSpace) return;
    // Runs first because it sets the scaleFactor read below.
    if (auto* scaler = c.GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
    auto* rt = dynamic_cast<RectTransform*>(c.transform());
    if (!rt) return;
    // A zero or negative factor counts as 1, which also keeps the divisions below valid.
    float s = c.scaleFactor > 0 ? c.scaleFactor : 1;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    rt->localPosition = {w * 0.5f, h * 0.5f, 0};
    rt->localScale = {s, s, 1};
    rt->localRotation = Quaternion(1, 0, 0, 0);
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {w / s, h / s};
}

void UpdateNode(GameObject* go) {
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) rt->SyncLayout();
    // One pass over the components, no allocation: this runs every frame.
    ContentSizeFitter* fitter = nullptr;
    // An object may carry more than one layout (its shape for the screen and
    // a fit to its contents): each runs, in the order they were added.
    constexpr int kMaxLayouts = 4;
    LayoutGroup* layouts[kMaxLayouts];
    int count = 0;
    for (auto& c : go->components()) {
        Component* p = c.get();
        if (auto* f = dynamic_cast<ContentSizeFitter*>(p)) fitter = f;
        else if (auto* l = dynamic_cast<LayoutGroup*>(p)) {
            // Layouts beyond the fourth on one object are not run.
            if (count < kMaxLayouts) layouts[count++] = l;
        } else if (auto* s = dynamic_cast<Selectable*>(p)) s->UpdateLook();
    }
    // The fitter runs before the object's own layouts, and both before the children are visited.
    // Inactive children are skipped with their whole sub-tree.
    if (fitter && fitter->enabled()) fitter->SetLayout();
    for (int i = 0; i < count; ++i)
        if (layouts[i]->enabled()) layouts[i]->SetLayout();
    for (auto& ch : go->children())
        if (ch->activeSelf()) UpdateNode(ch.get());
}

}  // namespace

void Canvas::OnAttach() { gameObject()->AddComponent<RectTransform>(); }

void Canvas::Awake() {}

// Disabled canvases above do not count, so a canvas nested in a disabled one acts as a root.
bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Keeps climbing past the first match, so the topmost enabled canvas wins; with none above, it is
// this canvas.
Canvas* Canvas::rootCanvas() const {
    Canvas* best = const_cast<Canvas*>(this);
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) best = c;
    return best;
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> out;
    CollectRoots(SceneManager::GetActiveScene(), out);
    Scene* kept = SceneManager::DontDestroyScene();
    // The two may be the same scene, whose canvases would then be listed twice.
    if (kept != SceneManager::GetActiveScene()) CollectRoots(kept, out);
    // Stable, so canvases with equal sortingOrder keep the order they were collected in, the
    // active scene's before the kept ones.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInOrder()) {
        PlaceRootCanvas(*c);
        UpdateNode(c->gameObject());
    }
}

}  // namespace engine
