#pragma once
// The tower bells: each touch rings one bell and makes it glow for the
// length of its sound; the last touches forming the hymn solve the machine.
// A tune that is not the hymn (at least as many bells as the hymn has notes,
// then a pause) is answered by a jarring sound and a word, and the next
// touches start a fresh tune. Wrong tunes cost no time.
#include <memory>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class AudioClip;
class CanvasGroup;
}  // namespace engine

namespace kavrin {

class MachineTalmor_92 : public Machine {
public:
    struct Bell {
        std::shared_ptr<engine::AudioClip> sound;
        float pitch = 1;
        engine::Ref<engine::CanvasGroup> group;  // the bell's glow
    };

    std::vector<Bell> bells;
    std::vector<int> sequence;  // the melody, by bell index
    engine::Ref<engine::CanvasGroup> buttonsRoot;
    std::vector<engine::Ref<engine::Button>> hintButtons;
    // The answer to a wrong tune: said after `wrongPause` seconds of silence.
    engine::Ref<engine::GameObject> wrongNotice;
    std::shared_ptr<engine::AudioClip> wrongSound;
    float wrongPause = 2.5f;

    void Start() override;
    void OnBell(int index);
    void OnSuccess();
    void OnQuit();

    const std::vector<int>& indices() const { return _indices; }

private:
    engine::Sequence coSuccess();
    engine::Sequence coWatchTune(float wait);
    std::vector<int> _indices;
    engine::Coroutine _watch;  // waits for the pause that ends a tune
    bool _solved = false;
};

}  // namespace kavrin
