#pragma once
// The coding machine: letter pairs typed from a keypad into a row of fields.
// OK is right when every field holds an accepted pair and no pair is used
// twice, in any order; a wrong row says which pair was refused, costs a
// minute and clears every field.
#include <string>
#include <vector>

#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace kavrin {

class MachineVosk_72 : public Machine {
public:
    engine::Ref<engine::CanvasGroup> banner;  // its first child slides in
    std::vector<engine::Ref<engine::Text>> outputs;
    std::vector<std::string> validCodes;
    std::vector<engine::Ref<engine::Button>> hintButtons;
    engine::Ref<engine::Text> verdict;  // why the last row was refused; hidden while typing

    void Start() override;
    void OnButton(std::string text);
    void OnButtonClear();
    void OnButtonValidate();
    void OnQuit();

    int step() const { return _step; }

private:
    static constexpr size_t kCodeLength = 2;
    void Reset();
    bool FieldValid(size_t index) const;
    void Tell(size_t index);
    engine::Text* Field(size_t index) const;
    engine::Sequence coIntro();
    engine::Sequence coError();

    int _step = 0;
};

}  // namespace kavrin
