/*
 * Shows one of progressSprites on a world sprite, a canvas image or both. Without fromProgress,
 * enabling the object starts a timed loop through the sprites; with it, the picture follows the
 * calls to UpdateProgress. Both routes end in Show, while the two fade sequences touch only alpha.
 * instance() gives the screen that woke last, until that one is destroyed.
 */
#include "toolkit/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "toolkit/AlphaGameObjectAnimation.h"
#include "toolkit/Globals.h"
#include "toolkit/ImageColorAnimator.h"
#include "toolkit/SpriteColorAnimator.h"
#include "toolkit/Tween.h"

namespace Nolvarine {

engine::Ref<LoadingScreen> LoadingScreen::_instance;

LoadingScreen* LoadingScreen::instance() { return _instance.get(); }

void LoadingScreen::Awake() {
    _instance = this;
    if (!thisRenderer) thisRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!thisImage) thisImage = GetComponentInChildren<engine::Image>(true);
    alphaAnim = std::make_shared<AlphaGameObjectAnimation>(
        gameObject(), AlphaGameObjectAnimation::Animators{SpriteColorAnimator::Default(), ImageColorAnimator::Default()});
}

void LoadingScreen::OnEnable() {
    // coLoop takes its index modulo the sprite count, so it must not start with an empty list.
    if (!fromProgress && HasDisplay() && !progressSprites.empty()) StartCoroutine(coLoop());
}

void LoadingScreen::OnDestroy() {
    // A newer screen may have taken the slot in its own Awake; an older one then leaves it alone.
    if (_instance.get() == this) _instance = nullptr;
}

bool LoadingScreen::HasDisplay() const { return thisRenderer || thisImage; }

void LoadingScreen::Show(int index) {
    if (index < 0 || index >= static_cast<int>(progressSprites.size())) return;
    _shown = index;
    if (thisRenderer) thisRenderer->sprite = progressSprites[static_cast<size_t>(index)];
    if (thisImage) thisImage->sprite = progressSprites[static_cast<size_t>(index)];
}

engine::Sequence LoadingScreen::coLoop() {
    int i = 0;
    Show(0);
    // A rate of 0 or less would never move on: the first sprite stays.
    if (frameRate <= 0) co_return;
    while (enabled()) {
        co_yield engine::WaitForSeconds(1.0f / frameRate);
        i = (i + 1) % static_cast<int>(progressSprites.size());
        Show(i);
    }
}

// Alpha rises from 0 to 1, so the screen itself appears during this phase, which is why
// alphaFadeIn is the flag tested.
engine::Sequence LoadingScreen::coOnFadeOut(float time) {
    if (!alphaFadeIn) return Globals::coNull();
    return Tween::coTweenLerp(time, &Tween::easeOutCubic, alphaAnim->Make(0, 1));
}

engine::Sequence LoadingScreen::coOnFadeIn(float time) {
    if (!alphaFadeOut) return Globals::coNull();
    return Tween::coTweenLerp(time, &Tween::easeInCubic, alphaAnim->Make(1, 0));
}

void LoadingScreen::UpdateProgress(float progress) {
    if (!fromProgress || !HasDisplay() || progressSprites.empty()) return;
    const int count = static_cast<int>(progressSprites.size());
    // With 4 sprites, 0.3 gives ceil(1.2) = 2, and 1 gives 4, which is stepped back to 3.
    int i = static_cast<int>(std::ceil(static_cast<float>(count) * progress));
    if (i == count) --i;
    Show(std::clamp(i, 0, count - 1));
}

}  // namespace Nolvarine
