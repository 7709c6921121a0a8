#pragma once
// Engine resources by path: templates are builder functions registered in
// code; files (clips, fonts, pictures, texts) live under the resources folder
// and are found by path without extension.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Object.h"

namespace engine {

// Builds a fresh object tree under `parent` (null: a root of the active scene)
// and returns its root.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Template {
public:
    Template() = default;
    Template(std::string path, TemplateBuilder b) : _path(std::move(path)), _builder(std::move(b)) {}
    explicit operator bool() const { return static_cast<bool>(_builder); }
    const std::string& path() const { return _path; }
    GameObject* Build(Transform* parent) const { return _builder ? _builder(parent) : nullptr; }
private:
    std::string _path;
    TemplateBuilder _builder;
};

class Resources {
public:
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static void UnregisterTemplate(const std::string& path);
    static bool HasTemplate(const std::string& path);
    static Template LoadTemplate(const std::string& path);  // empty Template when unknown
    static std::vector<std::string> TemplatePaths();

    // The resources folder (assets/resources by default).
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    // A second folder searched first, for the one adventure being played
    // when it was installed from a pack (its own sounds and pictures); empty:
    // none. It never hides another adventure's files: it is set while that
    // adventure plays, and cleared by the menu.
    static void SetAdventureRoot(const std::string& dir);
    static const std::string& AdventureRoot();
    // Full path of the file "<root>/<path>.<ext>" for the first extension that
    // exists (extensions without dot, e.g. {"ogg","wav"}); no file: nullopt.
    // A path that tries to leave the root ("..", absolute) finds nothing.
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);
    static std::optional<std::string> LoadText(const std::string& path);  // .txt/.json/.svg/.xml
    // Release cached file resources nothing holds any more.
    static void UnloadUnusedAssets();
    static std::function<void()> onUnloadUnused;  // asset caches hook in here
};

// Runs the template's builder anew: every instance starts fresh.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

}  // namespace engine
