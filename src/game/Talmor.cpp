/*
 * Hooks a check into the number input that lets an entered code through or swaps it for a
 * substitute with the same number. Start registers the callback; each call looks up which
 * unlocking codes are used, then decides by the two number lists. Code 403 is settled first, from
 * a flag that lasts between calls. Substitutes belong to this object, so a returned pointer must
 * not outlive it.
 */
#include "game/Talmor.h"

#include <algorithm>

#include "content/AdventureCfg.h"
#include "game/Adventure.h"
#include "game/NumberInput.h"

namespace kavrin {

namespace {
bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }
}  // namespace

Adventure* Talmor::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

void Talmor::Start() {
    Adventure* a = adventure();
    if (!a || !a->ui.numberInput) return;
    engine::Ref<Talmor> self(this);
    a->ui.numberInput->OnValidateCode.push_back([self](CodeCfg* code, std::string& errorMsg) -> CodeCfg* {
        // A template that is gone refuses nothing.
        if (!self) return code;
        return self->ValidateCode(code, errorMsg);
    });
}

bool Talmor::Taken(int number) const {
    Adventure* a = _adventure.get();
    if (!a || !a->cfg) return false;
    const CodeCfg* c = a->cfg->GetCode(number, false);
    return c && c->Used();
}

CodeCfg* Talmor::ErrorVersion(const CodeCfg& code) {
    auto c = std::make_unique<CodeCfg>();
    c->number = code.number;
    c->type = CodeType::Penal;
    c->extraNumber = -1;
    c->SetMessageIDOverride(std::string("code_error"));
    // Held by pointer, so earlier substitutes keep their address when the vector grows.
    _substitutes.push_back(std::move(c));
    return _substitutes.back().get();
}

CodeCfg* Talmor::EarlyVersion(const CodeCfg& code) {
    auto c = std::make_unique<CodeCfg>();
    c->number = code.number;
    c->type = CodeType::Early;
    c->extraNumber = 0;
    _substitutes.push_back(std::move(c));
    return _substitutes.back().get();
}

CodeCfg* Talmor::ValidateCode(CodeCfg* code, std::string& errorMsg) {
    errorMsg.clear();
    if (!code) return nullptr;
    // Fills the cached adventure; Taken reads only the cache and would answer false without it.
    adventure();
    const bool u202 = Taken(202);
    const bool u3813 = Taken(3813) || Taken(3873);
    const int n = code->number;

    if (n == 403) {
        if (_code403Ready) return code;
        return u202 ? EarlyVersion(*code) : ErrorVersion(*code);
    }
    // Any code but 403 uses up the permission: 303, 12, 403 ends in a substitute, while 303, 403,
    // 403 passes twice.
    _code403Ready = false;
    const bool in0202 = Contains(codes0202, n);
    const bool in3813 = Contains(codes3813, n);
    if (!in0202 && !in3813) return code;
    if (in0202 && !in3813) {
        if (!u202) return ErrorVersion(*code);
        if (n == 303) _code403Ready = true;
        return code;
    }
    if (!in0202) return u3813 ? code : ErrorVersion(*code);
    if (!u202) return ErrorVersion(*code);
    // In both lists: without 202 an error, with 202 alone early, with both the code itself.
    return u3813 ? code : EarlyVersion(*code);
}

}  // namespace kavrin
