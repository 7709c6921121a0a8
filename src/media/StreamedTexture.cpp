#include "media/StreamedTexture.h"

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileLoader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "media/StreamedTextureManager.h"

namespace kavrin {

void StreamedTexture::Awake() { StreamedTextureManager::Instance()->RegisterTexture(this); }

void StreamedTexture::LoadTexture() {
    auto* image = GetComponent<engine::Image>();
    if (!image || image->sprite) return;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(engine::Application::contentPath, ec);
    const std::string content = (ec ? std::filesystem::path(engine::Application::contentPath) : folder).lexically_normal().string();
    std::string url = content + "/" + path;
    if (url.find("file://") == std::string::npos) url = "file://" + url;
    // The loader is held to the content folder: a path in a scene or a
    // content file cannot reach other files of the device.
    engine::FileResult r = engine::FileLoader(content).Load(url);
    if (!r.ok) return;
    auto tex = std::make_shared<engine::Texture2D>();
    if (!tex->LoadImage(std::vector<uint8_t>(r.data.begin(), r.data.end()), url)) return;
    tex->name = std::filesystem::path(path).stem().string();
    image->sprite = engine::Sprite::FromTexture(tex);
    image->SetAllDirty();
}

}  // namespace kavrin
