/*
 * Collects up to four digits and, on OK, looks the number up in the current adventure as a code, a
 * hint or a machine, depending on the mode. What is found passes through the adventure's
 * validators, which may refuse it or, for codes and hints, replace it, and then goes to the screen
 * that shows it. Codes and hints close the keypad once they have been looked up; a machine number
 * that fails clears the digits and leaves it open for another try. The digits live in _text, and
 * SetText keeps the label in step with them.
 */
#include "game/NumberInput.h"

#include <chrono>

#include "content/AdventureCfg.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/GameText.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/MachineHost.h"
#include "localization/LocaleGlobals.h"
#include "media/SoundBank.h"

namespace kavrin {

std::function<std::tm()> NumberInput::today = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
};

// Looked up on first use and kept; while none is found, each call tries again.
Adventure* NumberInput::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void NumberInput::Awake() { adventure(); }

// The mode's name is set only here, so type has to be chosen before the keypad is enabled. Both
// arrays are indexed by InputType and must keep its order.
void NumberInput::OnEnable() {
    SetText("");
    if (modeText) {
        static const char* const keys[] = {"ui_code", "ui_hint", "ui_machine"};
        static const char* const fallbacks[] = {"Code", "Hint", "Machine"};
        const int i = static_cast<int>(type);
        const std::string t = Tr(keys[i]);
        modeText->text = t.empty() ? fallbacks[i] : t;
    }
}

void NumberInput::SetText(std::string t) {
    _text = std::move(t);
    if (text) text->text = _text;
}

void NumberInput::Alert(const std::string& message) {
    if (Adventure* a = adventure(); a && a->alertDialog()) a->alertDialog()->Show(message);
}

void NumberInput::Hide() { gameObject()->SetActive(false); }

void NumberInput::OnNumber(int digit) {
    SoundBank::Play("click");
    // Hint and machine numbers are plain numbers: "07" is card 7. Codes keep
    // their leading zeros, as printed.
    if (type != InputType::Code && _text == "0") SetText("");
    // A fifth digit is refused and the four already there stay. The limit also keeps the number
    // small enough for std::stoi.
    if (_text.size() >= 4) {
        Alert(Tr("need_4_digits"));
        return;
    }
    SetText(_text + static_cast<char>('0' + digit));
}

void NumberInput::OnClear() {
    SoundBank::Play("click");
    SetText("");
}

void NumberInput::OnQuit() {
    SoundBank::Play("click");
    Hide();
}

void NumberInput::OnOk() {
    switch (type) {
    case InputType::Code: ValidateCode(); break;
    case InputType::Hint: ValidateHint(); break;
    case InputType::Machine: ValidateMachine(); break;
    }
}

// Splits after the second digit: "1403" gives 14 and 3, which matches 14 March. "0304" matches
// both 3 April and 4 March. Anything under three characters would leave no second number.
bool NumberInput::IsToday(const std::string& digits) {
    if (digits.size() < 3) return false;
    int a = 0, b = 0;
    try {
        a = std::stoi(digits.substr(0, 2));
        b = std::stoi(digits.substr(2));
    } catch (const std::exception&) {
        return false;
    }
    const std::tm t = today();
    // tm_mon counts from 0, hence the 1 added.
    const int day = t.tm_mday, month = t.tm_mon + 1;
    return (a == day && b == month) || (b == day && a == month);
}

void NumberInput::ValidateCode() {
    Adventure* a = adventure();
    if (!a || !a->cfg) return;
    if (_text.size() != 4) {
        SoundBank::Play("click");
        Alert(Tr("need_4_digits"));
        return;
    }
    AdventureCfg& cfg = *a->cfg;
    // The number loses its leading zeros ("0042" is looked up as 42), while WrongCode is given the
    // text as typed.
    int n = std::stoi(_text);
    const std::string locale = Nolvarine::LocaleGlobals::locale();
    if (cfg.number == 7 && IsToday(_text)) n = 8471;
    // Some codes lead to another record depending on the day, the time or the language. Five-digit
    // numbers such as 75672 cannot be typed on this keypad, so they do not clash with an entered
    // code. The time is tested before the language and wins when both apply.
    if (cfg.number == 3 && n == 7567) {
        if (a->time() <= -900)
            n = 75672;
        else if (locale == "Russian")
            n = 75671;
    }
    if (cfg.number == 7 && locale == "Dutch" && n == 5049) n = 50491;

    CodeCfg* code = cfg.GetCode(n, false);
    CodeScreen* screen = a->codeScreen();
    if (code && !OnValidateCode.empty()) {
        std::string errorMsg;
        CodeCfg* result = nullptr;
        // Each validator is given the record first found, not the result of the one before it, and
        // the last result decides: a null from the last one refuses even if an earlier one
        // accepted.
        for (auto& v : OnValidateCode)
            if (v) result = v(code, errorMsg);
        if (!result) {
            if (!errorMsg.empty())
                Alert(errorMsg);
            else if (screen)
                screen->WrongCode(_text);
            Hide();
            return;
        }
        code = result;
    }
    if (!code) {
        if (screen) screen->WrongCode(_text);
        Hide();
        return;
    }
    if (code->type == CodeType::Event) {
        // An Event code whose event does not exist would hand on nothing and
        // leave the players wondering: it reads as a wrong code instead.
        EventCfg* ev = cfg.GetEvent(code->eventNumber);
        if (ev && a->eventScreen())
            a->eventScreen()->ShowEvent(ev, true);
        else if (screen)
            screen->WrongCode(_text);
    } else if (screen) {
        screen->ShowCode(code);
    }
    Hide();
}

void NumberInput::ValidateHint() {
    Adventure* a = adventure();
    if (!a || !a->cfg) return;
    if (_text.empty()) {
        SoundBank::Play("click");
        Alert(Tr("number_empty"));
        return;
    }
    const int n = std::stoi(_text);
    HintCfg* hint = a->cfg->GetHint(n, false);
    if (hint && !OnValidateHint.empty()) {
        std::string errorMsg;
        HintCfg* result = nullptr;
        for (auto& v : OnValidateHint)
            if (v) result = v(hint, errorMsg);
        // Only a refusal with a message ends here. A silent one leaves hint null and is reported
        // below as not found.
        if (!result && !errorMsg.empty()) {
            Alert(errorMsg);
            Hide();
            return;
        }
        hint = result;
    }
    if (!hint) {
        SoundBank::Play("click");
        Alert(Format(Tr("hint_not_found"), {std::to_string(n)}));
        Hide();
        return;
    }
    // A hint counts once towards the total and enters the list once, however often it is opened,
    // while RecordHint runs every time. After a replacement, it is the substitute that is marked
    // and counted.
    if (!hint->Used()) {
        hint->SetUsed(true);
        a->setRequestedHintCount(a->requestedHintCount() + 1);
        if (a->hintList()) a->hintList()->AddHint(hint->number);
    }
    a->RecordHint(hint->number, 1);
    if (a->hintScreen()) a->hintScreen()->Show(hint);
    if (a->ui.buttonHintList) a->ui.buttonHintList->interactable = true;
    Hide();
}

void NumberInput::ValidateMachine() {
    Adventure* a = adventure();
    if (!a || !a->cfg) return;
    SoundBank::Play("click");
    if (_text.empty()) {
        Alert(Tr("number_empty"));
        return;
    }
    const int n = std::stoi(_text);
    MachineCfg* machine = a->cfg->GetMachine(n);
    if (machine && !OnValidateMachine.empty()) {
        std::string errorMsg;
        bool ok = false;
        for (auto& v : OnValidateMachine)
            if (v) ok = v(machine, errorMsg);
        if (!ok) {
            if (!errorMsg.empty()) {
                Alert(errorMsg);
                SetText("");
                return;
            }
            // Refused without a message, the machine is treated as if the number did not exist.
            machine = nullptr;
        }
    }
    if (machine) {
        if (a->cfg->number == 8 && machine->number == 12 && a->eventNumber() != -1) {
            // A machine the story keeps shut says why in the story's words
            // where the adventure has them.
            Alert(TrOr("machine_" + std::to_string(machine->number) + "_locked", "dont_touch"));
        } else {
            if (MachineHost* host = a->machineHost()) host->OpenMachine(machine);
        }
        Hide();
        return;
    }
    // Reached only when no machine was found or it was silently refused: for these numbers of
    // adventure 2 the players read a message of its own instead of "not found".
    if (a->cfg->number == 2 && (n == 15 || n == 21 || n == 26 || n == 38))
        Alert(Tr("special_machine"));
    else
        Alert(Format(Tr("machine_not_found"), {std::to_string(n)}));
    SetText("");
}

}  // namespace kavrin
