#pragma once
// The code rules of the adventure "Talmor": some codes only count once
// another code has been taken, and code 403 only right after code 303.
// Placed by the adventure's template; it hooks into the keypad's code check.
#include <memory>
#include <string>
#include <vector>

#include "content/AdventureCfg.h"
#include "engine/core/Object.h"

namespace kavrin {

class Adventure;

class Talmor : public engine::Behaviour {
public:
    std::vector<int> codes0202;  // need code 202 taken first
    std::vector<int> codes3813;  // need code 3813 or 3873 taken first

    // The code to show instead of `code` (itself, its error version or its
    // early version); errorMsg is set to absent.
    CodeCfg* ValidateCode(CodeCfg* code, std::string& errorMsg);

    bool code403Ready() const { return _code403Ready; }

    void Start() override;

private:
    bool Taken(int number) const;
    CodeCfg* ErrorVersion(const CodeCfg& code);
    CodeCfg* EarlyVersion(const CodeCfg& code);
    Adventure* adventure();

    engine::Ref<Adventure> _adventure;
    bool _code403Ready = false;
    // Substitutes live until the scene ends: the card may still show one.
    std::vector<std::unique_ptr<CodeCfg>> _substitutes;
};

}  // namespace kavrin
