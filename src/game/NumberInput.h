#pragma once
// The one keypad every card number enters the game through, opened in code,
// hint or machine mode. Adventure components may hook into each mode to
// replace or refuse what was found.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace kavrin {

class Adventure;
struct CodeCfg;
struct HintCfg;
struct MachineCfg;

class NumberInput : public engine::Behaviour {
public:
    enum class InputType { Code = 0, Hint = 1, Machine = 2 };

    // A validator gets the record found and a shared error text (empty when
    // absent); it returns the record to use, or null to refuse. A substitute
    // record is owned by the validator and must outlive the display.
    using CodeValidator = std::function<CodeCfg*(CodeCfg* code, std::string& errorMsg)>;
    using HintValidator = std::function<HintCfg*(HintCfg* hint, std::string& errorMsg)>;
    using MachineValidator = std::function<bool(MachineCfg* machine, std::string& errorMsg)>;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> modeText;  // optional: names the mode the keypad is in
    InputType type = InputType::Code;
    // Chains: run in the order of adding, sharing one errorMsg; the last result counts.
    std::vector<CodeValidator> OnValidateCode;
    std::vector<HintValidator> OnValidateHint;
    std::vector<MachineValidator> OnValidateMachine;

    // Buttons.
    void OnNumber(int digit);
    void OnClear();
    void OnOk();
    void OnQuit();

    // True when the four digits read as today's day and month, in either order.
    static bool IsToday(const std::string& text);
    // The local calendar date used by IsToday (tests replace it).
    static std::function<std::tm()> today;

    const std::string& current() const { return _text; }

    void Awake() override;
    void OnEnable() override;

private:
    void ValidateCode();
    void ValidateHint();
    void ValidateMachine();
    void SetText(std::string t);
    void Alert(const std::string& key);
    void Hide();
    Adventure* adventure();

    std::string _text;
    engine::Ref<Adventure> _adventure;
};

}  // namespace kavrin
