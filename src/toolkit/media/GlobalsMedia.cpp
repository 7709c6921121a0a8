// Globals operations that need the audio, render and media libraries (built
// only when those are part of the tree).
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "effects/AutoDestructSound.h"
#include "toolkit/Globals.h"

namespace Nolvarine {

using namespace engine;

AudioSource* Globals::PlaySoundInstance(AudioSource* srcSound) {
    if (!srcSound) return nullptr;
    auto* go = GameObject::Create("AutoDestructSound");
    Object::DontDestroyOnLoad(go);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = srcSound->clip;
    source->outputAudioMixerGroup = srcSound->outputAudioMixerGroup;
    source->volume = srcSound->volume;
    source->pitch = srcSound->pitch;
    source->caption = srcSound->caption;
    go->AddComponent<kavrin::AutoDestructSound>();
    source->Play();
    return source;
}

Camera* Globals::GetCamera(Transform* trans) {
    for (GameObject* g = trans ? trans->gameObject() : nullptr; g; g = g->parentObject())
        if (auto* cam = g->GetComponent<Camera>()) return cam;
    return Camera::main();
}

}  // namespace Nolvarine
