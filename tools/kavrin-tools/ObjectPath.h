#pragma once
// Names objects on a screen the way scripts and reports write them: the names
// from the scene root down, joined with '/'.
#include <string>

namespace engine {
class GameObject;
}

namespace kavrin::tools {

// "Canvas/Panel/Ok" for the object Ok under Panel under Canvas.
std::string PathOf(const engine::GameObject* go);
// True when `name` is the whole path or its last segments ("Panel/Ok" ends "Canvas/Panel/Ok").
bool EndsWithPath(const std::string& path, const std::string& name);

}  // namespace kavrin::tools
