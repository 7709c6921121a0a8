#pragma once
// The full-screen cover between the menu and the game screen: it fades in
// while every playing sound fades out, changes the scene, and stays opaque
// until the next scene's controller uncovers it with FadeIn.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class CanvasGroup;
}

namespace kavrin {

class SceneFader : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "SceneFader";

    // Fade out over `duration` seconds, then change to `sceneName`.
    static void LoadScene(std::string sceneName, float duration);
    // Uncover the scene; the returned handle ends with the fade.
    static engine::Coroutine FadeIn(float duration);

    // The one fader (null until the first LoadScene or FadeIn).
    static SceneFader* instance();
    // A scene change left the screen covered and nothing has uncovered it yet.
    static bool Covering();

    engine::Ref<engine::CanvasGroup> group;  // the cover; found on the template if not wired

    void Awake() override;
    void LateUpdate() override;

private:
    void SetAlpha(float a);
    bool _hidePending = false;
    bool _covering = false;
    static SceneFader* GetOrCreate();
    engine::Sequence coFadeOut(std::string sceneName, float duration);
    engine::Sequence coFadeIn(float duration);
};

}  // namespace kavrin
