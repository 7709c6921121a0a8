#pragma once
// Scenes and templates register themselves from their own files with a
// static registrar; RegisterAll() hands them to the engine. The scenes
// library is linked whole so that no registrar is dropped.
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace kavrin::scenes {

struct SceneRegistrar {
    SceneRegistrar(const char* name, engine::SceneBuilder builder);
};
struct TemplateRegistrar {
    TemplateRegistrar(const char* path, engine::TemplateBuilder builder);
};

// Registers every scene and template collected so far (idempotent; call
// again after Engine::Reset()).
void RegisterAll();

// What the command line asked for (set by main before the first scene loads).
struct LaunchOptions {
    std::string scene;      // first scene to open; empty: the app's default
    std::string adventure;  // --adventure FOLDER: straight into the game screen
    bool watch = false;     // --watch: the game screen follows its adventure's files
};
LaunchOptions& Launch();

}  // namespace kavrin::scenes
