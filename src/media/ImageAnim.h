#pragma once
// Plays a sprite sequence on the image of its object, on the pausable game
// clock: pausing the game freezes every animation, Pause() freezes one.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Nolvarine {
class InterruptibleCoroutine;
}

namespace kavrin {

class ImageAnim : public engine::Behaviour {
public:
    // The frames in order; a missing (null) frame hides the image.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float frameRate = 10;
    int startFrame = 0;
    bool autoPlay = false;
    bool loop = false;
    bool hideOnFinish = false;
    bool paused = false;
    bool changeSize = true;

    void Awake() override;
    void OnEnable() override;

    // Restarts from startFrame (a running play is stopped first).
    void Play();
    void Pause() { paused = true; }
    void Stop();

    int CurrentFrame() const { return _currentFrame; }
    // True once a play was started and until Stop(), also after a
    // non-looping play has reached its end.
    bool isPlaying() const { return _routine != nullptr; }
    engine::Image* image();

private:
    engine::Sequence coPlay();
    void Show(int index);
    engine::Ref<engine::Image> _img;
    std::shared_ptr<Nolvarine::InterruptibleCoroutine> _routine;
    int _currentFrame = 0;
};

}  // namespace kavrin
