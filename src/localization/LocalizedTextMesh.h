#pragma once
// Shows a localized key on a 3-D text mesh of the same object.
#include "LocalizedTextBase.h"
#include "engine/render/TextMesh.h"

namespace Nolvarine {

class LocalizedTextMesh : public LocalizedTextBase {
public:
    engine::Ref<engine::TextMesh> thisText;
    void SetText(const std::string& text) override;

protected:
    void FindDisplay() override;
};

}  // namespace Nolvarine
