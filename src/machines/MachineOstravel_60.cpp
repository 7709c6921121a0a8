/*
 * Runs a guided sequence of three panels, then a digit lock. Start pauses the game music and
 * launches coRun, which shows each panel and waits in coWaitNext until OnButtonNext raises _next.
 * On the second panel OnButtonTestAnswer brings up the next control once all three voices were
 * tried. On the code panel OnButtonDigit fills the slots through _digitIndex, and OnButtonOk
 * either starts coError or resumes the music and shows the solution.
 */
#include "machines/MachineOstravel_60.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "machines/MachineScreen.h"
#include "toolkit/Globals.h"
#include "toolkit/Shown.h"
#include "toolkit/Tween.h"

namespace kavrin {

using Nolvarine::SetShown;

namespace {

using Nolvarine::Tween;

// Raw pointers in, so the calls inside sequences pass no temporaries with destructors.
engine::Sequence Fade(engine::CanvasGroup* group, float from, float to) {
    engine::Ref<engine::CanvasGroup> g(group);
    return Tween::coTweenLerp<float>(1.0f, from, to, [g](float a) { if (g) g->alpha = a; }, &Tween::easeInOutCubic);
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

MachineOstravel_60::IntroStep* MachineOstravel_60::Step(int i) {
    return i < static_cast<int>(steps.size()) ? &steps[static_cast<size_t>(i)] : nullptr;
}

void MachineOstravel_60::Start() {
    if (_adventure) _adventure->PauseMusic(true);
    if (main) main->SetActive(false);
    StartCoroutine(coRun().Named("MachineOstravel_60.coRun"));
}

// The flag is lowered as the wait ends, so one press releases one panel. It is not lowered on
// entry: a press that arrives before the wait begins ends that wait at once.
engine::Sequence MachineOstravel_60::coWaitNext() {
    while (!_next) co_yield nullptr;
    _next = false;
}

engine::Sequence MachineOstravel_60::coRun() {
    if (steps.size() < 3) co_return;  // a template without its three panels
    co_yield engine::WaitForSeconds(1.0f);

    // The phonograph appears; its next control comes once the text was read.
    SetShown(steps[0].group, true);
    co_yield Fade(steps[0].group.get(), 0, 1);
    co_yield engine::WaitForSeconds(3.0f);
    // One second of delay, one of fade and three of reading: the control appears about five
    // seconds after the start.
    SetShown(steps[0].buttonNext, true);
    co_yield coWaitNext();
    // Disabled before the fade-out, because a press during that second would raise _next again and
    // carry the players straight past the next panel's wait.
    SetInteractable(steps[0].buttonNext, false);
    co_yield Fade(steps[0].group.get(), 1, 0);
    SetShown(steps[0].group, false);

    // Listening: the next control is shown by the answers, once all were heard.
    SetShown(steps[1].group, true);
    co_yield Fade(steps[1].group.get(), 0, 1);
    co_yield coWaitNext();
    SetInteractable(steps[1].buttonNext, false);
    SetShown(buttonNext, false);
    co_yield Fade(steps[1].group.get(), 1, 0);
    SetShown(steps[1].group, false);

    SetShown(steps[2].group, true);
    co_yield Fade(steps[2].group.get(), 0, 1);
    co_yield engine::WaitForSeconds(2.0f);
    SetShown(steps[2].buttonNext, true);
    co_yield coWaitNext();
    SetInteractable(steps[2].buttonNext, false);
    co_yield Fade(steps[2].group.get(), 1, 0);
    SetShown(steps[2].group, false);

    // The code panel: its keypad slides up from below while it fades in.
    if (intro) intro->SetActive(false);
    if (main) main->SetActive(true);
    _inMain = true;
    engine::Vector2 home{0, 0};
    engine::Ref<engine::RectTransform> b = bottom;
    if (b) {
        home = b->anchoredPosition;
        // With a home of (0, 50) and a sizeDelta.y of 300 the keypad starts at (0, -250); `home`
        // is kept because the slide must end where the template placed it.
        b->anchoredPosition = home - engine::Vector2{0, b->sizeDelta.y};
    }
    engine::Ref<engine::CanvasGroup> mainGroup(main ? main->GetComponent<engine::CanvasGroup>() : nullptr);
    // The fade is awaited to its end, so the keypad slides only after it, and the two take two
    // seconds together.
    if (mainGroup) co_yield Fade(mainGroup.get(), 0, 1);
    if (b) {
        const engine::Vector2 from = b->anchoredPosition;
        engine::Sequence slide = Tween::coTweenLerp<engine::Vector2>(
            1.0f, from, home, [b](engine::Vector2 p) { if (b) b->anchoredPosition = p; }, &Tween::easeInOutCubic);
        co_yield std::move(slide);
    }
}

void MachineOstravel_60::OnButtonNext() {
    PlayClip(nextSound);
    _next = true;
}

void MachineOstravel_60::OnButtonTestAnswer(int index) {
    if (index < 0 || index >= static_cast<int>(answers.size()) || index >= 3) return;
    std::shared_ptr<engine::AudioClip> clip = answers[static_cast<size_t>(index)];
    PlayClip(clip);
    _answerTested[static_cast<size_t>(index)] = true;
    // The flags stay set, so order and repeats do not matter: presses of 2, 0, 2, 1 complete the
    // set at the fourth.
    if (!(_answerTested[0] && _answerTested[1] && _answerTested[2])) return;
    // The way on opens once the last voice has finished speaking.
    engine::Ref<engine::Button> next = steps.size() > 1 ? steps[1].buttonNext : engine::Ref<engine::Button>();
    std::vector<engine::Sequence> seq;
    seq.push_back(Nolvarine::Globals::coDelay(clip ? clip->length : 0));
    seq.push_back(Nolvarine::Globals::coLambda([next] { SetShown(next, true); }));
    StartCoroutine(Nolvarine::Globals::coSequence(std::move(seq)).Named("MachineOstravel_60.showNext"));
}

void MachineOstravel_60::OnButtonAnswer(int index) {
    if (index >= 0 && index < static_cast<int>(answers.size())) PlayClip(answers[static_cast<size_t>(index)]);
}

void MachineOstravel_60::OnButtonDigit(std::string text) {
    // Three presses at most are taken until a clear. The index advances even when no text exists
    // at that place: with two slots, a third press sounds but shows nothing.
    if (_digitIndex > 2) return;
    PlayClip(digitSound);
    if (_digitIndex < static_cast<int>(digits.size()) && digits[static_cast<size_t>(_digitIndex)].text)
        digits[static_cast<size_t>(_digitIndex)].text->text = text;
    ++_digitIndex;
}

void MachineOstravel_60::ClearDigits() {
    _digitIndex = 0;
    for (auto& d : digits)
        if (d.text) d.text->text.clear();
}

void MachineOstravel_60::OnClearCode() {
    PlayClip(digitSound);
    ClearDigits();
}

void MachineOstravel_60::OnButtonOk() {
    for (auto& d : digits) {
        // A slot without a text object reads as empty and so matches only an empty required value.
        const std::string shown = d.text ? d.text->text : std::string();
        if (shown != d.requiredValue) {
            StartCoroutine(coError().Named("MachineOstravel_60.coError"));
            return;
        }
    }
    if (_adventure) {
        _adventure->PlayMusic("Jupiter", MusicType::Loop);
        _adventure->PauseMusic(false);
    }
    if (_screen) _screen->ShowSolution(0, std::string());
}

engine::Sequence MachineOstravel_60::coError() {
    engine::Coroutine error = MachineError();
    co_yield error;
    // Cleared only after the error has run its course, so the wrong code stays readable meanwhile.
    ClearDigits();
}

void MachineOstravel_60::OnQuit() {
    Quit();
    if (_adventure) _adventure->PauseMusic(false);
}

}  // namespace kavrin
