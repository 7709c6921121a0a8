#pragma once
// The locale settings of the app, a component on the engine template
// "LocaleInfos". The localization code registers the app's template itself
// (see LocaleInfos.cpp for its values) unless one is registered already.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Nolvarine {

class LocaleInfos : public engine::Behaviour {
public:
    std::vector<std::string> languages{"French", "English"};
    std::string defaultLocale = "French";
    std::string translatorLocale = "English";
    std::string patchVersion = "1.0";

    void Awake() override;  // survives scene changes

    // The record of the template, built once and kept (built again when the
    // kept one was destroyed); null when the template carries none.
    static LocaleInfos* instance();
    // Registers the app's "LocaleInfos" template when none is registered.
    static void RegisterTemplate();
    // The app's template: the object with its record (see LocaleInfos.cpp).
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    static engine::Ref<LocaleInfos> _instance;
};

}  // namespace Nolvarine
