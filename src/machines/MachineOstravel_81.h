#pragma once
// The symbol door: each key press shows its symbol in the next free slot;
// once every slot is filled the row is checked against the required one.
#include <vector>

#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace kavrin {

class MachineOstravel_81 : public Machine {
public:
    engine::Ref<engine::CanvasGroup> buttons;
    // Slot k's children are the symbols it can show, child i for key i.
    std::vector<engine::Ref<engine::Transform>> outputs;
    std::vector<int> sequence;
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Start() override;
    void OnButton(int index);
    void OnQuit();

    int step() const { return _step; }

private:
    void Reset();
    void FadeIn(engine::Image* img);
    engine::Sequence coButton(int index);

    std::vector<int> _steps;
    int _step = 0;
};

}  // namespace kavrin
