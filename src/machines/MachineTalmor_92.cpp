/*
 * Rings bells and listens for a melody in the order of the touches. OnBell plays and lights the
 * bell, appends its index to _indices and compares the tail of that list with `sequence`; a match
 * sets _solved and leads through coSuccess to the solution. Otherwise coWatchTune is started
 * afresh, and it judges the tune only when no further touch comes in time.
 */
#include "machines/MachineTalmor_92.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "machines/MachineScreen.h"
#include "toolkit/Globals.h"
#include "toolkit/Tween.h"

namespace kavrin {

namespace {

engine::Sequence Glow(engine::Ref<engine::CanvasGroup> g, float from, float to, float time) {
    return Nolvarine::Tween::coTweenLerp<float>(
        time, from, to, [g](float a) { if (g) g->alpha = a; }, &Nolvarine::Tween::easeInOutCubic);
}

}  // namespace

void MachineTalmor_92::Start() { SetupCardHintButtons(hintButtons, true); }

void MachineTalmor_92::OnBell(int index) {
    if (index < 0 || index >= static_cast<int>(bells.size())) return;
    const Bell& bell = bells[static_cast<size_t>(index)];
    if (_audio) {
        _audio->clip = bell.sound;
        _audio->pitch = bell.pitch;
    }
    const float half = bell.sound ? bell.sound->length / 2 : 0;
    std::vector<engine::Sequence> glow;
    glow.push_back(Glow(bell.group, 0, 1, half));
    glow.push_back(Glow(bell.group, 1, 0, half));
    StartCoroutine(Nolvarine::Globals::coSequence(std::move(glow)).Named("MachineTalmor_92.glow"));
    PlayAudio();

    // A new touch is part of a new tune: the last verdict goes.
    if (wrongNotice) wrongNotice->SetActive(false);
    StopCoroutine(_watch);
    _indices.push_back(index);
    if (_solved || sequence.empty()) return;
    // Only the tail counts: for a hymn of 0, 2, 1 the touches 1, 0, 2, 1 solve it. The size test
    // comes first, as the iterator arithmetic would otherwise reach before the start of the list.
    if (_indices.size() >= sequence.size() &&
        std::equal(sequence.begin(), sequence.end(), _indices.end() - static_cast<long>(sequence.size()))) {
        _solved = true;
        StartCoroutine(coSuccess().Named("MachineTalmor_92.coSuccess"));
        return;
    }
    // The tune is judged once the bell has died away and the players pause.
    const float ring = bell.sound && bell.pitch > 0 ? bell.sound->length / bell.pitch : 0;
    // A 3 second clip at pitch 1.5 rings for 2 seconds, and a wrongPause of 2.5 makes the wait
    // 4.5.
    _watch = StartCoroutine(coWatchTune(ring + wrongPause).Named("MachineTalmor_92.coWatchTune"));
}

// Tries that are too short stay in the list and add up: with a hymn of five notes, three touches,
// a pause and three more are judged as six.
engine::Sequence MachineTalmor_92::coWatchTune(float wait) {
    co_yield engine::WaitForSeconds(wait);
    // Fewer touches than the hymn has notes is trying the bells out, not a tune.
    if (_indices.size() < sequence.size()) co_return;
    _indices.clear();
    PlayClip(wrongSound);
    if (wrongNotice) wrongNotice->SetActive(true);
}

engine::Sequence MachineTalmor_92::coSuccess() {
    if (buttonsRoot) buttonsRoot->interactable = false;
    co_yield engine::WaitForSeconds(1.0f);
    OnSuccess();
}

void MachineTalmor_92::OnSuccess() {
    if (_screen) _screen->ShowSolution(0, std::string());
}

void MachineTalmor_92::OnQuit() { Quit(); }

}  // namespace kavrin
