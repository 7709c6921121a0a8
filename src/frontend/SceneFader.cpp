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
#include "toolkit/Tween.h"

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

bool SceneFader::Covering() {
    SceneFader* f = instance();
    return f && f->_covering && f->gameObject()->activeSelf();
}

engine::Coroutine SceneFader::FadeIn(float duration) {
    SceneFader* fader = GetOrCreate();
    fader->_hidePending = false;
    fader->_covering = false;
    fader->StopAllCoroutines();
    return fader->StartCoroutine(fader->coFadeIn(duration), "coFadeIn");
}

void SceneFader::SetAlpha(float a) {
    if (group) group->alpha = a;
    engine::Engine::Get().MarkDirty();
}

engine::Sequence SceneFader::coFadeOut(std::string sceneName, float duration) {
    engine::Ref<SceneFader> self(this);
    std::vector<engine::Ref<engine::AudioSource>> sources = ActiveAudioSources();
    // Every source gets the same volume, whatever it was before: the whole
    // soundscape goes down together with the picture.
    engine::Sequence tween = Nolvarine::Tween::coTweenLerp(
        duration, 0.0f, 1.0f,
        [self, sources](float a) {
            if (self) self->SetAlpha(a);
            for (auto& s : sources)
                if (s) s->volume = 1 - a;
        },
        &Nolvarine::Tween::easeInOutCubic);
    co_yield std::move(tween);
    _covering = true;
    engine::SceneManager::LoadScene(sceneName);
}

engine::Sequence SceneFader::coFadeIn(float duration) {
    engine::Ref<SceneFader> self(this);
    engine::Sequence tween = Nolvarine::Tween::coTweenLerp(
        duration, 1.0f, 0.0f, [self](float a) { if (self) self->SetAlpha(a); }, &Nolvarine::Tween::easeInOutCubic);
    co_yield std::move(tween);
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
