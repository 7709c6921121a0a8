#include "platform/UrlOpener.h"

#include <filesystem>

#if KAVRIN_WEB
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

#if !KAVRIN_WEB
extern char** environ;
#endif

namespace kavrin::platform {
namespace {

UrlOpener::Launcher& launcher() {
    static UrlOpener::Launcher l;
    return l;
}

#if KAVRIN_WEB
// In the browser the page opens the (already checked) link in a new tab; the
// link travels as a string, never as code.
bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.size() < 2) return false;
    return EM_ASM_INT({
        const w = window.open(UTF8ToString($0), '_blank', 'noopener');
        return 1;
    }, argv[1].c_str()) != 0;
}
#else
// xdg-open exits quickly (it hands the link to the browser); reap earlier
// children so none stays a zombie.
void ReapChildren() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    ReapChildren();
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    return rc == 0;
}
#endif

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
    if (url.empty() || url.size() > 4096) return false;
    // No control characters or spaces: a link is one token.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto starts = [&](const char* p) { return lower.rfind(p, 0) == 0; };
    if (starts("https://")) return url.size() > 8;
    if (starts("http://")) return url.size() > 7;
    if (starts("mailto:")) return url.size() > 7;
    return false;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("refusing to open the link: " + url);
        return false;
    }
    std::vector<std::string> argv{"xdg-open", url};
    bool ok = launcher() ? launcher()(argv) : SpawnDetached(argv);
    if (!ok) engine::Log::Warning("cannot start xdg-open for: " + url);
    return ok;
}

bool UrlOpener::OpenFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path p(folder);
    // Absolute, so it can never read as an option; a folder that exists, so
    // the handler is never asked to run or open anything else.
    if (folder.empty() || folder.size() > 4096 || !p.is_absolute() || !std::filesystem::is_directory(p, ec)) {
        engine::Log::Warning("refusing to open the folder: " + folder);
        return false;
    }
    std::vector<std::string> argv{"xdg-open", p.lexically_normal().string()};
    bool ok = launcher() ? launcher()(argv) : SpawnDetached(argv);
    if (!ok) engine::Log::Warning("cannot start xdg-open for: " + folder);
    return ok;
}

void UrlOpener::SetLauncher(Launcher l) { launcher() = std::move(l); }

}  // namespace kavrin::platform
