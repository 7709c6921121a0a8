#pragma once
// Implemented by every component that shows localized text, so that a locale
// change can refresh them all.
#include <vector>

#include "LocalizationManager.h"

namespace Nolvarine {

class ILocalizedText {
public:
    virtual ~ILocalizedText() = default;
    virtual std::vector<LocalizationManager::Text> GetTexts() = 0;
    virtual void OnLocaleChanged() = 0;
    virtual bool useThisText() const = 0;
    virtual void SetUseThisText(bool value) = 0;
};

}  // namespace Nolvarine
