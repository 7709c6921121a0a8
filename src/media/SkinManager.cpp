#include "media/SkinManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace kavrin {

namespace {

// A skin is one folder directly inside Skins/: anything that could walk
// elsewhere ("..", a separator, an absolute path) is not a skin name.
bool IsFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string SkinsFolder(const std::string& contentRoot) {
    const std::string& root = contentRoot.empty() ? engine::Application::contentPath : contentRoot;
    std::error_code ec;
    std::filesystem::path content = std::filesystem::absolute(root, ec);
    if (ec) content = root;
    return (content.lexically_normal() / "Skins").string();
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

void SkinManager::AddElement(const std::string& name) {
    Element e;
    e.texture = engine::Texture2D::Load("Skin/" + name);
    e.texturePrefix = "/" + name + ".png";
    // A built-in picture missing from the resources has already been logged;
    // there is then nothing to draw the skin into.
    if (e.texture) elements.push_back(std::move(e));
}

void SkinManager::LoadSkin(const std::string& name, const std::string& contentRoot) {
    if (name == defaultSkinName || name.empty()) return;
    if (!IsFolderName(name)) {
        engine::Log::Error("Skin '" + name + "' is not a folder name: the built-in look stays");
        return;
    }
    // An installed adventure's skin is its own, else the app's of that name.
    std::string folder = SkinsFolder(contentRoot);
    std::error_code missing;
    if (!contentRoot.empty() && !std::filesystem::is_directory(folder + "/" + name, missing)) folder = SkinsFolder({});
    const engine::FileLoader loader(folder);
    _changed.resize(elements.size(), false);
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (!e.texture) continue;
        std::string path = folder + "/" + name + e.texturePrefix;
        if (path.find("://") == std::string::npos) path = "file://" + path;
        // The loader writes the reason of a failed read to the log itself.
        engine::FileResult r = loader.Load(path);
        if (!r.ok) continue;
        const int w = e.texture->width(), h = e.texture->height();
        if (!e.texture->LoadImage(Bytes(r.data), path)) {
            engine::Log::Error("Skin picture " + path + " cannot be decoded: the built-in picture stays");
            continue;
        }
        _changed[i] = true;
        Refit(*e.texture, w, h);
    }
}

void SkinManager::OnDestroy() {
    for (size_t i = 0; i < elements.size() && i < _changed.size(); ++i) {
        Element& e = elements[i];
        if (!_changed[i] || !e.texture) continue;
        // Back to the built-in pixels in the same texture object, so whoever
        // still holds it (a cached load in the next scene) sees the default look.
        const int w = e.texture->width(), h = e.texture->height();
        const std::string resource = "Skin/" + e.texture->name;
        auto file = engine::Resources::FindFile(resource, {"png", "jpg", "jpeg"});
        std::string bytes;
        if (file) {
            std::ifstream in(*file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (bytes.empty() || !e.texture->LoadImage(Bytes(bytes), *file)) {
            engine::Log::Error("Built-in picture " + resource + " cannot be restored");
            continue;
        }
        Refit(*e.texture, w, h);
    }
    _changed.clear();
}

// Sprites cut from the whole picture must keep covering it when a skin
// picture has another size than the built-in one; otherwise the screen would
// show a corner of it, or its edge pixels smeared.
void SkinManager::Refit(const engine::Texture2D& tex, int oldWidth, int oldHeight) {
    if (tex.width() == oldWidth && tex.height() == oldHeight) return;
    const float sx = oldWidth > 0 ? static_cast<float>(tex.width()) / oldWidth : 1;
    const float sy = oldHeight > 0 ? static_cast<float>(tex.height()) / oldHeight : 1;
    for (engine::Image* img : GetComponentsInChildren<engine::Image>(true)) {
        for (const auto& sprite : {img->sprite, img->overrideSprite}) {
            if (!sprite || sprite->texture.get() != &tex) continue;
            if (sprite->rect.width == tex.width() && sprite->rect.height == tex.height()) continue;  // done already
            if (sprite->rect.x != 0 || sprite->rect.y != 0 || sprite->rect.width != oldWidth ||
                sprite->rect.height != oldHeight)
                continue;  // a part of the picture, not the picture
            sprite->rect = {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
            sprite->border = {sprite->border.x * sx, sprite->border.y * sy, sprite->border.z * sx, sprite->border.w * sy};
            img->SetAllDirty();
        }
    }
}

}  // namespace kavrin
