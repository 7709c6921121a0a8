#pragma once
// Loads the streamed pictures registered during a frame, after that frame's
// updates, in registration order. One per process, on an object that
// survives scene changes, made on first use.
#include <vector>

#include "engine/core/Object.h"

namespace kavrin {

class StreamedTexture;

class StreamedTextureManager : public engine::Behaviour {
public:
    static StreamedTextureManager* Instance();
    void RegisterTexture(StreamedTexture* tex);
    void LateUpdate() override;

    size_t pendingCount() const { return _textures.size(); }

private:
    static engine::Ref<StreamedTextureManager> _instance;
    std::vector<engine::Ref<StreamedTexture>> _textures;
};

}  // namespace kavrin
