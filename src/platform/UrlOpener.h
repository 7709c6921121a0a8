#pragma once
// Opens web and mail links in the desktop's handler (xdg-open). Only http,
// https and mailto links are opened; the link is handed over as one argument,
// never through a shell. Folders (where a shared picture went) open the same way.
#include <functional>
#include <string>
#include <vector>

namespace kavrin::platform {

class UrlOpener {
public:
    static bool IsAllowed(const std::string& url);
    // False when refused (logged) or when the handler could not be started.
    static bool Open(const std::string& url);
    // Shows a folder of this computer in the file manager: only an existing
    // folder named by an absolute path, handed over as one argument.
    static bool OpenFolder(const std::string& folder);
    // Tests: replaces the process launcher (gets the argument vector).
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace kavrin::platform
