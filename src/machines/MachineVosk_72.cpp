/*
 * Takes key presses into the fields of `outputs` one after another and judges the row only on
 * validation. `_step` is the shared cursor: OnButton moves it on as a field fills, OnButtonClear
 * moves it back, Reset returns it to the first field. OnButtonValidate stops at the first field
 * FieldValid refuses, has Tell explain it and lets coError clear the row.
 */
#include "machines/MachineVosk_72.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameText.h"
#include "machines/MachineScreen.h"
#include "toolkit/Tween.h"

namespace kavrin {

void MachineVosk_72::Start() {
    SetupCardHintButtons(hintButtons, true);
    Reset();
    StartCoroutine(coIntro().Named("MachineVosk_72.coIntro"));
}

engine::Text* MachineVosk_72::Field(size_t index) const {
    return index < outputs.size() ? outputs[index].get() : nullptr;
}

void MachineVosk_72::Reset() {
    _step = 0;
    for (auto& t : outputs)
        if (t) t->text.clear();
}

engine::Sequence MachineVosk_72::coIntro() {
    engine::Ref<engine::CanvasGroup> group = banner;
    engine::Ref<engine::RectTransform> slide;
    if (banner && banner->transform()->childCount() > 0)
        slide = dynamic_cast<engine::RectTransform*>(banner->transform()->GetChild(0));
    // The banner comes in from the right by one width while it fades in.
    return Nolvarine::Tween::coTween(
        0.75f,
        [group, slide](float k) {
            if (slide) {
                // At k = 0 the anchors span 1 to 2, just past the right edge; at 0.25 they span
                // 0.75 to 1.75, and at 1 they fill the parent.
                slide->anchorMin = {1 - k, 0};
                slide->anchorMax = {2 - k, 1};
            }
            if (group) group->alpha = k;
        },
        &Nolvarine::Tween::easeOutCubic);
}

void MachineVosk_72::OnButton(std::string text) {
    engine::Text* field = Field(static_cast<size_t>(_step));
    if (!field || field->text.size() >= kCodeLength) return;
    if (verdict) verdict->gameObject()->SetActive(false);
    PlayAudio();
    field->text += text;
    // The cursor stays on the last field once that is full. With two fields, A B C D leaves
    // `_step` at 1, and a fifth key returns above before any sound.
    if (field->text.size() >= kCodeLength && static_cast<size_t>(_step) + 1 < outputs.size()) ++_step;
}

void MachineVosk_72::OnButtonClear() {
    PlayAudio();
    engine::Text* field = Field(static_cast<size_t>(_step));
    if (!field) return;
    if (!field->text.empty()) {
        field->text.clear();
        return;
    }
    // An already empty field sends the clear back one: with AB in field 0 and nothing in field 1,
    // AB is emptied and typing resumes there.
    if (_step == 0) return;
    --_step;
    if (engine::Text* previous = Field(static_cast<size_t>(_step))) previous->text.clear();
}

// Both copies of a repeated code fail, since each finds the other; a null field counts as an empty
// code.
bool MachineVosk_72::FieldValid(size_t index) const {
    const std::string& code = outputs[index] ? outputs[index]->text : std::string();
    if (std::find(validCodes.begin(), validCodes.end(), code) == validCodes.end()) return false;
    for (size_t j = 0; j < outputs.size(); ++j)
        if (j != index && outputs[j] && outputs[j]->text == code) return false;
    return true;
}

void MachineVosk_72::OnButtonValidate() {
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (FieldValid(i)) continue;
        Tell(i);
        StartCoroutine(coError().Named("MachineVosk_72.coError"));
        return;
    }
    if (verdict) verdict->gameObject()->SetActive(false);
    if (_screen) _screen->ShowSolution(0, std::string());
}

// The first refused field, named: a pair tonight's key lacks (a burnt one
// too), or one typed twice.
void MachineVosk_72::Tell(size_t index) {
    if (!verdict) return;
    const std::string code = outputs[index] ? outputs[index]->text : std::string();
    // FieldValid refuses for two reasons only, so a refused code that is in the list must be a
    // duplicate.
    const bool known = std::find(validCodes.begin(), validCodes.end(), code) != validCodes.end();
    verdict->text = known ? Tr("ui_machine_72_twice") : Tr("ui_machine_72_wrong") + (code.empty() ? "" : " " + code);
    verdict->gameObject()->SetActive(true);
}

engine::Sequence MachineVosk_72::coError() {
    engine::Coroutine error = MachineError();
    co_yield error;
    Reset();
}

void MachineVosk_72::OnQuit() { Quit(); }

}  // namespace kavrin
