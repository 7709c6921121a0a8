/*
 * Start picks one step from 0 to 4, shows its text and records it in the adventure's flags and
 * strings, so the next opening can tell new progress from old. Reached reads that progress from
 * machine 92 and three codes. The stored step is used only when no unrecorded milestone is found.
 */
#include "machines/MachineTalmor_99.h"

#include <charconv>

#include "content/AdventureCfg.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/GameText.h"

namespace kavrin {

namespace {

std::string StepFlag(int step) { return "step_" + std::to_string(step); }

bool Reached(AdventureCfg& cfg, int milestone) {
    switch (milestone) {
    case 0: return true;
    case 1: {
        MachineCfg* m = cfg.GetMachine(92);
        return m && m->Succeeded();
    }
    case 2:
    case 3:
    case 4: {
        static const int codes[] = {202, 604, 802};
        CodeCfg* c = cfg.GetCode(codes[milestone - 2], false);
        return c && c->Used();
    }
    default: return false;
    }
}

}  // namespace

void MachineTalmor_99::Start() {
    if (_adventure && _adventure->cfg) {
        Adventure& a = *_adventure;
        int step = -1;
        // The lowest unrecorded milestone wins, so several reached at once are shown one per
        // opening.
        for (int i = 1; i <= 4 && step < 0; ++i)
            if (Reached(*a.cfg, i) && !a.HasFlag(StepFlag(i))) step = i;
        if (step < 0) {
            const std::string last = a.GetString(kLastStepKey, "0");
            int n = 0;
            auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), n);
            // The whole string must be a number from 0 to 4: "3" gives 3, while "3x" and "7" fall
            // back to 0.
            step = ec == std::errc() && end == last.data() + last.size() && n >= 0 && n <= 4 ? n : 0;
        }
        // Text keys count from 1, so step 0 reads machine_99_step_1.
        if (message) message->text = Tr("machine_99_step_" + std::to_string(step + 1));
        if (step != 0) {
            a.SetFlag(StepFlag(step), true);
            a.SetString(kLastStepKey, std::to_string(step));
            if (step == 4) a.PlayMusic("Mercure", MusicType::Loop);
        }
    }
    SetupCardHintButtons(hintButtons, true);
}

void MachineTalmor_99::OnQuit() { Quit(); }

}  // namespace kavrin
