#pragma once
// An off-screen target a camera renders into.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture() override;
    int depth = 24;
    bool Create() { _created = true; return true; }
    void Release();
    bool IsCreated() const { return _created; }
    void SetSize(int width, int height);

    // Target of Texture2D::ReadPixels; null: the screen.
    static RenderTexture* active;

private:
    bool _created = true;
};

}  // namespace engine
