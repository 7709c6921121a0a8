#pragma once
// A shader name plus named parameters. The desktop renderer understands:
//   _Color (multiplies), _MainTex, _GrayscaleAmount (0 colour .. 1 grey),
//   _Emissive (colour added), _MaskTex (its alpha multiplies the alpha).
// Shader names: "UI/Default", "UI/Grayscale", "UI/Emissive", "UI/Masked",
// "Unlit/Color", "Unlit/Texture", "Sprites/Default"; every shader honours
// the parameters above that are set.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Material {
public:
    explicit Material(std::string shaderName = "UI/Default");
    Material(const Material& other) = default;  // an instance with its own parameters
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;
    int renderQueue = 3000;

    void SetFloat(const std::string& prop, float v);
    float GetFloat(const std::string& prop) const;  // 0 when unset
    void SetColor(const std::string& prop, Color c);
    Color GetColor(const std::string& prop) const;  // white when unset
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    bool HasProperty(const std::string& prop) const;

    // _Color and _MainTex.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return _textures; }
    uint64_t version() const { return _version; }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    uint64_t _version = 1;
};

}  // namespace engine
