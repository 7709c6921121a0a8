/*
 * Gathers builders while static objects are constructed and passes them to the engine only when
 * RegisterAll is called, so registrars need no engine state at start-up.
 */
#include "scenes/Registry.h"

#include <utility>
#include <vector>

namespace kavrin::scenes {
namespace {
// Entries keep their order of arrival, and duplicate names are not filtered here.
struct Entries {
    std::vector<std::pair<std::string, engine::SceneBuilder>> scenes;
    std::vector<std::pair<std::string, engine::TemplateBuilder>> templates;
};
// Function-local so registrars in other files may run first.
Entries& entries() {
    static Entries e;
    return e;
}
}  // namespace

SceneRegistrar::SceneRegistrar(const char* name, engine::SceneBuilder builder) {
    entries().scenes.emplace_back(name, std::move(builder));
}

TemplateRegistrar::TemplateRegistrar(const char* path, engine::TemplateBuilder builder) {
    entries().templates.emplace_back(path, std::move(builder));
}

void RegisterAll() {
    // Builders are handed over without being moved out, so the lists stay complete for another
    // call.
    for (auto& [name, b] : entries().scenes) engine::SceneManager::RegisterScene(name, b);
    for (auto& [path, b] : entries().templates) engine::Resources::RegisterTemplate(path, b);
}

LaunchOptions& Launch() {
    static LaunchOptions options;
    return options;
}

}  // namespace kavrin::scenes
