#pragma once
// A loading screen: a picture that loops through its sprites, or shows the
// load's progress, while the loader changes scenes behind it, and that may
// fade itself in and out with its own alpha animation.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Nolvarine {

class AlphaGameObjectAnimation;

class LoadingScreen : public engine::Behaviour {
public:
    bool standardFadeIn = false;
    bool standardFadeOut = false;
    bool alphaFadeIn = false;
    bool alphaFadeOut = false;
    float minTime = 2;
    std::shared_ptr<AlphaGameObjectAnimation> alphaAnim;
    // What shows the sprites: a world sprite, or an image on the screen's canvas.
    engine::Ref<engine::SpriteRenderer> thisRenderer;
    engine::Ref<engine::Image> thisImage;
    std::vector<std::shared_ptr<engine::Sprite>> progressSprites;
    bool fromProgress = false;
    float frameRate = 0.1f;

    static LoadingScreen* instance();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Sequence coOnFadeOut(float time);
    engine::Sequence coOnFadeIn(float time);
    // Progress 0 shows sprite 0, anything up to 1/count sprite 1, and 1 the last.
    void UpdateProgress(float progress);
    // The sprite on screen, -1 when none.
    int shownSprite() const { return _shown; }

private:
    engine::Sequence coLoop();
    void Show(int index);
    bool HasDisplay() const;
    static engine::Ref<LoadingScreen> _instance;
    int _shown = -1;
};

}  // namespace Nolvarine
