#pragma once
// Shows a localized key on a user-interface text element of the same object.
#include "LocalizedTextBase.h"
#include "engine/ui/Text.h"

namespace Nolvarine {

class LocalizedText : public LocalizedTextBase {
public:
    engine::Ref<engine::Text> thisText;
    void SetText(const std::string& text) override;

protected:
    void FindDisplay() override;
};

}  // namespace Nolvarine
