/*
 * Shows the adventure's time mode and cue setting and passes the players' choices on to it until
 * the game starts. The adventure holds the real values; _shown and _shownCues only copy what was
 * last drawn. Update compares the two and calls Refresh when they differ, so a change made
 * elsewhere reaches the widgets as well.
 */
#include "game/TimeModeSheet.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "media/SoundBank.h"

namespace kavrin {

bool TimeModeSheet::IsOpen() const { return sheet && sheet->activeSelf(); }

void TimeModeSheet::Open() {
    Adventure* a = adventure.get();
    if (!sheet || !a || a->started()) return;
    SoundBank::Play("click");
    // Filled before it is made active, so the sheet appears with the current marks.
    Refresh();
    sheet->SetActive(true);
    // The keyboard's ring starts on the mode in use.
    for (const Option& o : options)
        if (o.mode == a->timeMode() && o.button) engine::KeyScope::SetFocus(o.button.get());
    engine::Engine::Get().MarkDirty();
}

void TimeModeSheet::Close() {
    if (!IsOpen()) return;
    SoundBank::Play("click");
    sheet->SetActive(false);
    // Tests the whole hierarchy, so the focus does not go to a button hidden by a parent.
    if (openButton && openButton->gameObject()->activeInHierarchy()) engine::KeyScope::SetFocus(openButton.get());
    engine::Engine::Get().MarkDirty();
}

void TimeModeSheet::Choose(TimeMode mode) {
    Adventure* a = adventure.get();
    if (!a || a->started()) return;
    SoundBank::Play("click");
    a->SetTimeMode(mode);
    Refresh();
}

void TimeModeSheet::OnCues(bool on) {
    Adventure* a = adventure.get();
    // A call with the value already held ends here, without a click or a redraw.
    if (!a || a->started() || a->timeCues() == on) return;
    SoundBank::Play("click");
    a->SetTimeCues(on);
    Refresh();
}

// The tables come in after the screen is built: the words follow them.
void TimeModeSheet::RefreshLabel() {
    if (!openLabel) return;
    const std::string line = time_mode::ModeLine(_shown);
    // Update comes through here repeatedly, so a redraw is asked for only when the words change.
    if (openLabel->text != line) {
        openLabel->text = line;
        engine::Engine::Get().MarkDirty();
    }
}

void TimeModeSheet::Refresh() {
    Adventure* a = adventure.get();
    if (!a) return;
    _shown = a->timeMode();
    _shownCues = a->timeCues();
    _refreshed = true;
    RefreshLabel();
    for (const Option& o : options) {
        const bool chosen = o.mode == _shown;
        if (o.mark) o.mark->SetActive(chosen);
        if (o.button)
            if (auto* img = o.button->GetComponent<engine::Image>()) img->color.a = chosen ? 1.0f : 0.55f;
    }
    if (cuesRow) cuesRow->SetActive(time_mode::CuesOffered(_shown));
    // Set without notifying, so that showing the stored value is not taken for a press.
    if (cues && cues->isOn() != _shownCues) cues->SetIsOnWithoutNotify(_shownCues);
    engine::Engine::Get().MarkDirty();
}

void TimeModeSheet::Update() {
    Adventure* a = adventure.get();
    // The game's time is chosen before it starts; a resumed game has its own.
    const bool choosing = a && !a->started() && !a->endCode();
    if (openButton && openButton->gameObject()->activeSelf() != choosing) {
        openButton->gameObject()->SetActive(choosing);
        engine::Engine::Get().MarkDirty();
    }
    // Not through Close(), which would play the click and move the focus though nobody pressed
    // anything.
    if (!choosing && IsOpen()) sheet->SetActive(false);
    // _refreshed forces the first fill even when the adventure's values equal the initial copies.
    if (a && (!_refreshed || a->timeMode() != _shown || a->timeCues() != _shownCues)) Refresh();
    else if (choosing) RefreshLabel();
}

}  // namespace kavrin
