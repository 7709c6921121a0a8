#pragma once
// A full-screen colour over everything a camera and the canvases show. The
// colour shown is Lerp(_lastFadeColor, _targetColor, _currentPos); each frame
// (after the sequences) it is drawn and the fade advances by the game delta.
// It is drawn on an overlay canvas of its own, sorted above every screen, so
// it covers the interface as well as the world.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
}

namespace Nolvarine {

class CameraFade : public engine::Behaviour {
public:
    // Screens above the fade (a loading screen) sort one higher.
    static constexpr int kSortingOrder = 32100;

    // Duration scales with the change of opacity: |c.a - shown.a| * time.
    void FadeOut(float time, engine::Color color);
    // Back to the colour's transparent version over `time` × opacity change.
    void FadeIn(float time);
    // `count` times: out to the colour in time/2, back in time/2.
    void Flash(float time, engine::Color color, int count);
    bool FadeCompleted() const { return _currentPos >= 1; }
    engine::Color CurrentColor() const;
    // True while the overlay is on screen.
    bool drawing() const;

    bool pause = false;
    engine::Color _lastFadeColor{0, 0, 0, 0};
    float _time = 0;
    engine::Color _targetColor{0, 0, 0, 0};
    float _currentPos = 0;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Sequence coFlash(float time, engine::Color color, int count);
    void EnsureOverlay();
    engine::Ref<engine::Image> _overlay;
};

}  // namespace Nolvarine
