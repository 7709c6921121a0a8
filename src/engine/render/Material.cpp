/*
 * Keeps a material's parameters in three maps, one per value type, keyed by name. Each setter
 * raises the version, even for an equal value, while getters look up without inserting.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

// name is declared before shader, so it copies the string before the move empties it.
Material::Material(std::string shaderName) : name(shaderName), shader(std::move(shaderName)) {}

void Material::SetFloat(const std::string& p, float v) { _floats[p] = v; ++_version; }
float Material::GetFloat(const std::string& p) const {
    auto it = _floats.find(p);
    return it == _floats.end() ? 0.0f : it->second;
}
void Material::SetColor(const std::string& p, Color c) { _colors[p] = c; ++_version; }
Color Material::GetColor(const std::string& p) const {
    auto it = _colors.find(p);
    return it == _colors.end() ? Colors::white : it->second;
}
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) { _textures[p] = std::move(t); ++_version; }
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = _textures.find(p);
    return it == _textures.end() ? nullptr : it->second;
}
// A texture set to null still counts as present.
bool Material::HasProperty(const std::string& p) const {
    return _floats.count(p) || _colors.count(p) || _textures.count(p);
}

}  // namespace engine
