/*
 * Turns the name of a sound into one playing source. Play first makes sure the shared bank exists,
 * looks the name up in its entries, draws one recording and hands its clip and volume to PlayClip,
 * which builds a new object for that one sound. PlayClip touches no entries, so it also serves
 * callers with a clip of their own and needs no Init.
 */
#include "media/SoundBank.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "effects/AutoDestructSound.h"

namespace kavrin {

engine::Ref<SoundBank> SoundBank::_instance;

SoundBank* SoundBank::instance() { return _instance.get(); }

void SoundBank::Init() {
    if (_instance) return;
    engine::Template t = engine::Resources::LoadTemplate(_name);
    engine::GameObject* go = engine::Instantiate(t, nullptr);
    if (!go) {
        // No template: an empty bank, so every Play stays silent instead of
        // trying to build it again on each call.
        go = engine::GameObject::Create(_name);
    }
    engine::Object::DontDestroyOnLoad(go);
    // A template may carry the bank with its entries; a bank added here starts with none, so
    // GetSound finds nothing in it.
    SoundBank* bank = go->GetComponent<SoundBank>();
    if (!bank) bank = go->AddComponent<SoundBank>();
    _instance = bank;
}

const SoundEntry* SoundBank::GetSound(const std::string& name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

void SoundBank::Play(const std::string& soundName) { Play(soundName, std::string()); }

void SoundBank::Play(const std::string& soundName, const std::string& caption) {
    Init();
    const SoundEntry* entry = _instance ? _instance->GetSound(soundName) : nullptr;
    if (!entry || entry->sounds.empty()) return;
    // The index is used unchecked, so Range must leave out its upper bound: three recordings give
    // 0, 1 or 2.
    int index = engine::Random::Range(0, static_cast<int>(entry->sounds.size()));
    const Sound& s = entry->sounds[static_cast<size_t>(index)];
    PlayClip(s.clip, s.volume, sound_groups::Group::Interface, caption);
}

engine::AudioSource* SoundBank::PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume, sound_groups::Group group,
                                         const std::string& caption) {
    if (!clip) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("AutoDestructSound");
    engine::Object::DontDestroyOnLoad(go);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->spatialBlend = 0;
    source->clip = std::move(clip);
    source->volume = volume;
    source->outputAudioMixerGroup = sound_groups::Get(group);
    source->caption = caption;
    go->AddComponent<AutoDestructSound>();
    // Started last, once clip, volume, group and caption are in place.
    source->Play();
    return source;
}

}  // namespace kavrin
