/*
 * Builds sprites from textures: Load reads a texture and passes it to FromTexture, which covers it
 * whole through Create.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, Rect rect, Vector2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    // The name must be taken before the texture pointer is moved away.
    if (tex) s->name = tex->name;
    s->texture = std::move(tex);
    s->rect = rect;
    s->pivot = pivot;
    // Zero or negative would be useless as a scale, so 100 is used.
    s->pixelsPerUnit = ppu > 0 ? ppu : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> tex) {
    if (!tex) return nullptr;
    Rect r{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    return Create(std::move(tex), r);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto s = FromTexture(Texture2D::Load(path));
    // Replaces the texture's name with the last part of the path: "Flags/English" becomes
    // "English".
    if (s) s->name = std::filesystem::path(path).filename().string();
    return s;
}

}  // namespace engine
