/*
 * Maps content names to engine paths under fixed folders and asks the engine's resource lookup
 * whether something is there, holding no state of its own.
 */
#include "ResourceNames.h"

#include "engine/core/Resources.h"

namespace kavrin::tools {

std::string ResourceNames::SoundPath(const std::string& name) {
    std::string stem = name;
    const size_t slash = stem.find_last_of('/');
    const size_t dot = stem.find_last_of('.');
    // A dot counts as an extension only after the last slash: "rain.ogg" gives "Sounds/rain",
    // while "v1.2/rain" keeps its dot.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    return "Sounds/" + stem;
}

bool ResourceNames::SoundExists(const std::string& name) {
    return engine::Resources::FindFile(SoundPath(name), {"ogg", "wav", "mp3", "flac"}).has_value();
}

bool ResourceNames::FontExists(const std::string& name) {
    return engine::Resources::FindFile("Fonts/" + name, {"ttf", "otf"}).has_value();
}

bool ResourceNames::HasMachineTemplate(const std::string& name) {
    return engine::Resources::HasTemplate("Machines/" + name);
}

bool ResourceNames::HasEventTemplate(const std::string& name) {
    return engine::Resources::HasTemplate("Events/" + name);
}

bool ResourceNames::AnyTemplateUnder(const std::string& prefix) {
    for (const std::string& path : engine::Resources::TemplatePaths())
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace kavrin::tools
