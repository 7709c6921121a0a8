/*
 * Steps a frame counter in a coroutine and shows the matching sprite. Play replaces the running
 * routine with a new one, coPlay advances the counter by pausable time, and Show puts the frame on
 * the image. The image is looked up again on demand if Awake has not found it.
 */
#include "media/ImageAnim.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "toolkit/InterruptibleCoroutine.h"
#include "toolkit/PausableTime.h"

namespace kavrin {

void ImageAnim::Awake() { _img = GetComponent<engine::Image>(); }

engine::Image* ImageAnim::image() {
    if (!_img) _img = GetComponent<engine::Image>();
    return _img.get();
}

void ImageAnim::OnEnable() {
    if (autoPlay) Play();
}

void ImageAnim::Play() {
    // A pause left from an earlier play would otherwise hold the new one at its start frame.
    paused = false;
    if (_routine) _routine->Stop();
    _routine = std::make_shared<Nolvarine::InterruptibleCoroutine>();
    _routine->Start(this, coPlay());
}

void ImageAnim::Stop() {
    if (_routine) _routine->Stop();
    _routine.reset();
}

// An index outside the frames counts as a missing frame.
void ImageAnim::Show(int index) {
    _currentFrame = index;
    engine::Image* img = image();
    if (!img) return;
    std::shared_ptr<engine::Sprite> s;
    if (index >= 0 && index < static_cast<int>(sprites.size())) s = sprites[static_cast<size_t>(index)];
    img->sprite = s;
    img->SetEnabled(s != nullptr);
}

// Frame k stays while the counter lies in (k - 1, k].
engine::Sequence ImageAnim::coPlay() {
    float c = static_cast<float>(startFrame);
    Show(startFrame);
    engine::Image* img = image();
    // The size is taken once, from the start frame; later frames are drawn at that size.
    if (changeSize && img && img->sprite) img->SetNativeSize();
    while (true) {
        if (!enabled()) co_return;
        if (!paused) {
            const int count = static_cast<int>(sprites.size());
            // At 10 frames per second and 0.05 s per tick, c runs 0, 0.5, 1, 1.5 and the index 0,
            // 1, 1, 2.
            int index = static_cast<int>(std::ceil(c));
            if (index >= count || count == 0) {
                // An empty list ends even a looping play, which also keeps the modulo below from
                // dividing by zero.
                if (!loop || count == 0) {
                    if (hideOnFinish && image()) image()->SetEnabled(false);
                    co_return;
                }
                // With four frames, c = 3.2 rounds up to 4 and wraps to frame 0.
                index %= count;
            }
            if (index != _currentFrame) Show(index);
            c += Nolvarine::PausableTime::deltaTime() * frameRate;
        }
        co_yield nullptr;
    }
}

}  // namespace kavrin
