#pragma once
// A component that shows the text of a key in the current locale and follows
// every change of its key or of the locale. Subclasses say where the text goes.
#include <functional>
#include <string>
#include <vector>

#include "ILocalizedText.h"
#include "engine/core/Object.h"

namespace Nolvarine {

using FormatHandler = std::function<std::string(const std::string&)>;

class LocalizedTextBase : public engine::Behaviour, public ILocalizedText {
public:
    std::string initialID;       // the key shown after creation
    std::string originalText;    // the text in the default locale
    std::string translatorText;  // the text in the translator locale
    FormatHandler formatHandler; // applied to every text before it is shown
    engine::Ref<engine::Component> thisMesh;

    const std::string& ID() const { return _id; }
    void SetID(const std::string& id);  // refreshes the shown text at once

    // Shows the text of ID; a missing key shows the built-in text where the
    // locale allows it, else "??<initialID in lower case>??" so that missing
    // translations are visible on screen.
    void UpdateText();
    virtual void SetText(const std::string& text) {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    std::vector<LocalizationManager::Text> GetTexts() override;
    void OnLocaleChanged() override { UpdateText(); }
    bool useThisText() const override { return _useThisText; }
    void SetUseThisText(bool value) override { _useThisText = value; }

protected:
    // Subclasses take their display element here (called from Awake).
    virtual void FindDisplay() {}

private:
    std::string _id;
    bool _idSetByCode = false;
    bool _useThisText = false;
};

}  // namespace Nolvarine
