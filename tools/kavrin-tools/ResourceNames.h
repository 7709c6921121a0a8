#pragma once
// How the game turns names written in content files into engine resources:
// a sound or music name is a file under Sounds/ (its extension, if written,
// is not part of the path), a font a file under Fonts/, a machine or event
// screen a registered template. The resource folder is the engine's.
#include <string>

namespace kavrin::tools {

struct ResourceNames {
    static bool SoundExists(const std::string& name);
    static bool FontExists(const std::string& name);
    static bool HasMachineTemplate(const std::string& name);  // under "Machines/"
    static bool HasEventTemplate(const std::string& name);    // under "Events/"
    // True when the build registers any template under `prefix` ("Machines/").
    static bool AnyTemplateUnder(const std::string& prefix);
    static std::string SoundPath(const std::string& name);  // "Sounds/" + name without extension
};

}  // namespace kavrin::tools
