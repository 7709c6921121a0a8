/*
 * Builds object paths by climbing parent transforms, and matches a path by its trailing segments.
 */
#include "ObjectPath.h"

#include "engine/core/Object.h"

namespace kavrin::tools {

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name;
    for (engine::Transform* p = go->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name + "/" + path;
    return path;
}

bool EndsWithPath(const std::string& path, const std::string& name) {
    if (path == name) return true;
    // The slash test stops "Ok" from matching "Canvas/BookOk", which ends in the same letters.
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

}  // namespace kavrin::tools
