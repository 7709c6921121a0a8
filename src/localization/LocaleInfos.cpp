/*
 * Supplies the app's locale settings from a component that is created on the first request and
 * then kept across scenes. instance() makes sure a template is registered, instantiates it and
 * remembers the component, so later calls return the same one until it is destroyed.
 */
#include "LocaleInfos.h"

#include "engine/core/Resources.h"

namespace Nolvarine {

engine::Ref<LocaleInfos> LocaleInfos::_instance;

// The app's locale settings. Polish is accepted although the settings panel
// keeps its language button inactive.
engine::GameObject* LocaleInfos::BuildTemplate(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("LocaleInfos", parent);
    auto* infos = go->AddComponent<LocaleInfos>();
    infos->languages = {"English", "French", "German", "Dutch", "Russian",
                        "Portuguese", "Brazilian", "Chinese", "ChineseT", "Polish"};
    infos->defaultLocale = "English";
    infos->translatorLocale = "French";
    infos->patchVersion = "1.0";
    return go;
}

void LocaleInfos::Awake() { DontDestroyOnLoad(gameObject()); }

void LocaleInfos::RegisterTemplate() {
    // A template registered earlier stays in place, so its values win over those set above.
    if (!engine::Resources::HasTemplate("LocaleInfos")) engine::Resources::RegisterTemplate("LocaleInfos", &LocaleInfos::BuildTemplate);
}

LocaleInfos* LocaleInfos::instance() {
    if (_instance) return _instance.get();
    RegisterTemplate();
    engine::Template t = engine::Resources::LoadTemplate("LocaleInfos");
    engine::GameObject* go = t ? engine::Instantiate(t, nullptr) : nullptr;
    // Null is an answer callers must handle; LocaleGlobals then uses its own built-in values.
    if (!go) return nullptr;
    LocaleInfos* infos = go->GetComponentInChildren<LocaleInfos>(true);
    _instance = infos;
    return infos;
}

}  // namespace Nolvarine
