#include "platform/Permissions.h"

namespace kavrin::platform {

void DesktopPermissions::RequestUserPermissions(const std::vector<std::string>& names) {
    // Nothing to ask on the desktop; remember the request so it can be seen.
    _requested.insert(_requested.end(), names.begin(), names.end());
}

}  // namespace kavrin::platform
