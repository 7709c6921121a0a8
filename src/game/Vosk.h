#pragma once
// The keypad rules of the adventure "Vosk", the polar station. Placed by the
// adventure's template; it hooks into the keypad's code check.
//
// - Code 1 is what the generator shows when it starts: typed on the keypad it
//   opens nothing (a word says why, no minute is lost), so the generator
//   cannot be skipped by typing 0001.
// - Today's date, which the game turns into code 8471, is shown under the
//   date the players typed, not under a number they never typed.
#include <memory>
#include <string>
#include <vector>

#include "content/AdventureCfg.h"
#include "engine/core/Object.h"

namespace kavrin {

class Adventure;

class Vosk : public engine::Behaviour {
public:
    static constexpr int kGeneratorCode = 1;
    static constexpr int kDateCode = 8471;

    // The code to show instead of `code`, or null with `errorMsg` set.
    // `typed` is what the players typed on the keypad.
    CodeCfg* ValidateCode(CodeCfg* code, const std::string& typed, std::string& errorMsg);

    void Start() override;

private:
    CodeCfg* DateVersion(CodeCfg& code, int typed);
    Adventure* adventure();

    engine::Ref<Adventure> _adventure;
    // Substitutes live until the scene ends: the card may still show one.
    std::vector<std::unique_ptr<CodeCfg>> _substitutes;
};

}  // namespace kavrin
