#include "media/StreamedTextureManager.h"

#include "media/StreamedTexture.h"

namespace kavrin {

engine::Ref<StreamedTextureManager> StreamedTextureManager::_instance;

StreamedTextureManager* StreamedTextureManager::Instance() {
    if (!_instance) {
        engine::GameObject* go = engine::GameObject::Create("StreamedTextureManager");
        engine::Object::DontDestroyOnLoad(go);
        _instance = go->AddComponent<StreamedTextureManager>();
    }
    return _instance.get();
}

void StreamedTextureManager::RegisterTexture(StreamedTexture* tex) {
    if (tex) _textures.emplace_back(tex);
}

void StreamedTextureManager::LateUpdate() {
    // Taken out first: a load may make new elements, which wait for the next frame.
    std::vector<engine::Ref<StreamedTexture>> pending;
    pending.swap(_textures);
    for (auto& t : pending)
        if (t) t->LoadTexture();  // elements destroyed meanwhile are skipped
}

}  // namespace kavrin
