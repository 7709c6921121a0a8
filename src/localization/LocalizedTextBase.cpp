/*
 * Turns a key into shown text. Changes of key or locale end in UpdateText, which asks the manager
 * first, then the built-in texts, and passes the result to the subclass through SetText.
 */
#include "LocalizedTextBase.h"

#include "LocaleGlobals.h"

namespace Nolvarine {

namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

void LocalizedTextBase::SetID(const std::string& id) {
    // Tells Start that the key was chosen by code, so initialID must not replace it.
    _idSetByCode = true;
    _id = id;
    UpdateText();
}

void LocalizedTextBase::Awake() {
    // The display is looked up first because UpdateText below already writes to it.
    FindDisplay();
    _id = initialID;
    UpdateText();
}

void LocalizedTextBase::OnEnable() { UpdateText(); }

// A builder that fills initialID after adding the component to a live object
// has missed Awake; take the key now unless code chose one since.
void LocalizedTextBase::Start() {
    if (!_idSetByCode && _id != initialID) {
        _id = initialID;
        UpdateText();
    }
}

void LocalizedTextBase::UpdateText() {
    if (_id.empty()) {
        SetText("");
        return;
    }
    std::optional<std::string> text = LocalizationManager::instance()[_id];
    if (!text) {
        std::string current = LocaleGlobals::locale();
        if (!originalText.empty() && current == LocaleGlobals::defaultLocale())
            text = originalText;
        else if (!translatorText.empty() && current == LocaleGlobals::translatorLocale())
            text = translatorText;
        else
            text = "??" + Lower(initialID) + "??";
    }
    SetText(formatHandler ? formatHandler(*text) : *text);
}

std::vector<LocalizationManager::Text> LocalizedTextBase::GetTexts() {
    if (initialID.empty()) return {};
    return {{initialID, originalText, translatorText}};
}

}  // namespace Nolvarine
