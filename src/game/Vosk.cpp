#include "game/Vosk.h"

#include "game/Adventure.h"
#include "game/GameText.h"
#include "game/NumberInput.h"

namespace kavrin {

Adventure* Vosk::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void Vosk::Start() {
    Adventure* a = adventure();
    if (!a || !a->ui.numberInput) return;
    engine::Ref<Vosk> self(this);
    engine::Ref<NumberInput> keypad = a->ui.numberInput;
    a->ui.numberInput->OnValidateCode.push_back([self, keypad](CodeCfg* code, std::string& errorMsg) -> CodeCfg* {
        // A template that is gone refuses nothing.
        if (!self) return code;
        return self->ValidateCode(code, keypad ? keypad->current() : std::string(), errorMsg);
    });
}

CodeCfg* Vosk::ValidateCode(CodeCfg* code, const std::string& typed, std::string& errorMsg) {
    if (!code) return code;
    if (code->number == kGeneratorCode) {
        errorMsg = Tr("code_1_typed");
        return nullptr;
    }
    // The keypad turned today's date into the log box's code: show what was typed.
    if (code->number == kDateCode && !typed.empty() && typed != "8471") {
        int value = 0;
        for (char c : typed) {
            if (c < '0' || c > '9') return code;
            value = value * 10 + (c - '0');
        }
        return DateVersion(*code, value);
    }
    return code;
}

// The same result under the number the players typed (its text tells of the
// date). The game's own code counts as taken, for the save.
CodeCfg* Vosk::DateVersion(CodeCfg& code, int typed) {
    auto c = std::make_unique<CodeCfg>(code);
    c->number = typed;
    c->SetMessageIDOverride("code_" + std::to_string(code.number));  // keys go by number
    code.SetUsed(true);
    _substitutes.push_back(std::move(c));
    return _substitutes.back().get();
}

}  // namespace kavrin
