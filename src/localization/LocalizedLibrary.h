#pragma once
// Built-in lines placed in a scene: while enabled, they answer keys that the
// default locale's table lacks.
#include <string>
#include <vector>

#include "ILocalizedText.h"
#include "engine/core/Object.h"

namespace Nolvarine {

struct LocalizedLine {
    std::string ID;
    std::string originalText;
    std::string translatorText;
};

class LocalizedLibrary : public engine::Behaviour, public ILocalizedText {
public:
    std::vector<LocalizedLine> localizedLines;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::vector<LocalizationManager::Text> GetTexts() override;
    void OnLocaleChanged() override {}
    bool useThisText() const override { return _useThisText; }
    void SetUseThisText(bool value) override { _useThisText = value; }

private:
    bool _useThisText = false;
};

}  // namespace Nolvarine
