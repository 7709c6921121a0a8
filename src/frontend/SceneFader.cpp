#include "frontend/SceneFader.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/Ease.h"

namespace kavrin {
namespace {

engine::Ref<SceneFader> g_instance;

// Every playing-capable source that is active right now, in the scene and
// among the objects that survive scene changes (story sounds live there).
std::vector<engine::Ref<engine::AudioSource>> ActiveAudioSources() {
    std::vector<engine::Ref<engine::AudioSource>> out;
    for (engine::Scene* scene : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()}) {
        if (!scene) continue;
        for (auto& root : scene->rootObjects())
            for (auto* src : root->GetComponentsInChildren<engine::AudioSource>(false))
                if (src->isActiveAndEnabled()) out.emplace_back(src);
    }
    return out;
}

}  // namespace

SceneFader* SceneFader::instance() { return g_instance.get(); }

void SceneFader::Awake() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
}

SceneFader* SceneFader::GetOrCreate() {
    if (!g_instance) {
        engine::GameObject* root = engine::Instantiate(engine::Resources::LoadTemplate(kTemplate));
        SceneFader* fader = root ? root->GetComponentInChildren<SceneFader>(true) : nullptr;
        if (!fader) {
            // No template: a bare cover still sequences the scene change.
            engine::Log::Warning("SceneFader template missing");
            if (!root) root = engine::GameObject::Create("SceneFader");
            root->AddComponent<engine::CanvasGroup>();
            fader = root->AddComponent<SceneFader>();
            fader->group = root->GetComponent<engine::CanvasGroup>();
        }
        engine::Object::DontDestroyOnLoad(root);
        g_instance = fader;
    }
    g_instance->gameObject()->SetActive(true);
    return g_instance.get();
}

void SceneFader::LoadScene(std::string sceneName, float duration) {
    SceneFader* fader = GetOrCreate();
    fader->_hidePending = false;
    fader->StopAllCoroutines();
    fader->StartCoroutine(fader->coFadeOut(std::move(sceneName), duration), "coFadeOut");
}

engine::Coroutine SceneFader::FadeIn(float duration) {
    SceneFader* fader = GetOrCreate();
    fader->_hidePending = false;
    fader->StopAllCoroutines();
    return fader->StartCoroutine(fader->coFadeIn(duration), "coFadeIn");
}

void SceneFader::SetAlpha(float a) {
    if (group) group->alpha = a;
    engine::Engine::Get().MarkDirty();
}

engine::Sequence SceneFader::coFadeOut(std::string sceneName, float duration) {
    std::vector<engine::Ref<engine::AudioSource>> sources = ActiveAudioSources();
    float elapsed = 0;
    for (;;) {
        float t = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
        float e = ease::InOutCubic(t);
        SetAlpha(e);
        // Every source gets the same volume, whatever it was before: the
        // whole soundscape goes down together with the picture.
        for (auto& s : sources)
            if (s) s->volume = 1 - e;
        if (t >= 1) break;
        co_yield nullptr;
        elapsed += engine::Time::deltaTime;
    }
    engine::SceneManager::LoadScene(sceneName);
}

engine::Sequence SceneFader::coFadeIn(float duration) {
    float elapsed = 0;
    for (;;) {
        float t = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
        SetAlpha(1 - ease::InOutCubic(t));
        if (t >= 1) break;
        co_yield nullptr;
        elapsed += engine::Time::deltaTime;
    }
    // Hiding the object from inside its own sequence would end the sequence
    // under our feet; LateUpdate hides it once this step has returned.
    _hidePending = true;
}

void SceneFader::LateUpdate() {
    if (_hidePending) {
        _hidePending = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace kavrin
