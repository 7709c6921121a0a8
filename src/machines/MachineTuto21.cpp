/*
 * Digits gather as text in codeText, which is the only store of the entry. OnOk turns that text
 * into a number and looks it up in the adventure; a known code opens its card and closes the
 * machine, and an unknown one is penalised and erased.
 */
#include "machines/MachineTuto21.h"

#include <charconv>

#include "content/AdventureCfg.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "media/SoundBank.h"

namespace kavrin {

void MachineTuto21::Start() {
    if (!hintButtons.empty()) SetupCardHintButtons(hintButtons, true);
    OnClear();
}

void MachineTuto21::OnClear() {
    SoundBank::Play("click");
    if (codeText) codeText->text.clear();
}

void MachineTuto21::OnNumber(int number) {
    SoundBank::Play("click");
    // The length is tested before adding, so a fourth single digit still fits and a fifth is
    // dropped.
    if (!codeText || codeText->text.size() > 3) return;
    codeText->text += std::to_string(number);
}

void MachineTuto21::OnOk() {
    if (!codeText || codeText->text.empty()) return;
    const std::string& s = codeText->text;
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    CodeCfg* code = nullptr;
    // The whole text must parse. Leading zeros vanish: "0042" looks up code 42.
    if (ec == std::errc() && end == s.data() + s.size() && _adventure && _adventure->cfg)
        code = _adventure->cfg->GetCode(n, false);
    if (code) {
        if (CodeScreen* card = _adventure->codeScreen()) card->ShowCode(code);
        OnQuit();
        return;
    }
    MachineError();
    OnClear();
}

void MachineTuto21::OnQuit() { Quit(); }

}  // namespace kavrin
