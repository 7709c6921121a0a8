/*
 * Resolves resource paths through one shared state: a map of template builders and two folders
 * searched for files. Templates are looked up by exact path, while a file path is first checked
 * and then tried with each extension in each folder. LoadText builds on FindFile, and Instantiate
 * runs the builder that a Template carries.
 */
#include "Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    std::map<std::string, TemplateBuilder> templates;
    std::string root;
    std::string adventureRoot;
};
ResourceState& State() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed. The root is chosen on the first call: KAVRIN_SOURCE_DIR=/src gives
    // /src/assets/resources, and an unset or empty variable gives a path relative to the working
    // directory.
    static ResourceState* s = [] {
        auto* st = new ResourceState();
        const char* src = std::getenv("KAVRIN_SOURCE_DIR");
        st->root = src && *src ? std::string(src) + "/assets/resources" : std::string("assets/resources");
        return st;
    }();
    return *s;
}

// A resource path names a file below the root: no absolute path, no "..",
// no empty component games could use to climb out.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    fs::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole components: "a/../b" is refused, "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::function<void()> Resources::onUnloadUnused;

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    State().templates[path] = std::move(builder);
}

void Resources::UnregisterTemplate(const std::string& path) { State().templates.erase(path); }

bool Resources::HasTemplate(const std::string& path) { return State().templates.count(path) > 0; }

Template Resources::LoadTemplate(const std::string& path) {
    auto& t = State().templates;
    auto it = t.find(path);
    // The Template holds its own copy of the builder, so it still builds after the path is
    // unregistered or replaced.
    return it == t.end() ? Template() : Template(path, it->second);
}

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> out;
    for (auto& [k, v] : State().templates) out.push_back(k);
    return out;
}

void Resources::SetRoot(const std::string& dir) { State().root = dir; }
const std::string& Resources::Root() { return State().root; }
void Resources::SetAdventureRoot(const std::string& dir) { State().adventureRoot = dir; }
const std::string& Resources::AdventureRoot() { return State().adventureRoot; }

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return std::nullopt;
    // The folder outranks the extension: with {"ogg","wav"}, a.wav in the adventure folder wins
    // over a.ogg in the root.
    for (const std::string* root : {&State().adventureRoot, &State().root}) {
        if (root->empty()) continue;
        for (const auto& ext : extensions) {
            fs::path candidate = fs::path(*root) / (path + "." + ext);
            std::error_code ec;
            // With the error code overload, a file system error counts as no match instead of
            // throwing.
            if (fs::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = FindFile(path, {"txt", "json", "svg", "xml", "bytes"});
    if (!file) return std::nullopt;
    // Binary mode keeps line endings and bytes as stored; an empty file gives an empty text, not
    // nullopt.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::UnloadUnusedAssets() {
    if (onUnloadUnused) onUnloadUnused();
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::Error("Cannot instantiate an empty template");
        return nullptr;
    }
    return t.Build(parent);
}

}  // namespace engine
