/*
 * Offers its lines to the manager as fall-back texts from the moment it is enabled until it is
 * disabled or destroyed. The manager reads the lines at each lookup, so later edits to them count
 * at once.
 */
#include "LocalizedLibrary.h"

namespace Nolvarine {

void LocalizedLibrary::OnEnable() { LocalizationManager::instance().RegisterDefaultLocalizations(this); }

void LocalizedLibrary::OnDisable() { LocalizationManager::instance().UnregisterDefaultLocalizations(this); }

void LocalizedLibrary::OnDestroy() { LocalizationManager::instance().UnregisterDefaultLocalizations(this); }

std::vector<LocalizationManager::Text> LocalizedLibrary::GetTexts() {
    std::vector<LocalizationManager::Text> out;
    for (const LocalizedLine& l : localizedLines) out.push_back({l.ID, l.originalText, l.translatorText});
    return out;
}

}  // namespace Nolvarine
