#pragma once
// The tower bells: each touch rings one bell and makes it glow for the
// length of its sound; the last touches forming the melody solve the machine.
// Wrong touches cost nothing: the players simply play on.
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

    void Start() override;
    void OnBell(int index);
    void OnSuccess();
    void OnQuit();

    const std::vector<int>& indices() const { return _indices; }

private:
    engine::Sequence coSuccess();
    std::vector<int> _indices;
};

}  // namespace kavrin
