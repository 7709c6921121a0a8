#include "frontend/SplashAndroid.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "frontend/FrontendServices.h"

namespace kavrin {

void SplashAndroid::Start() { StartCoroutine(coSplash(), "coSplash"); }

engine::Sequence SplashAndroid::coSplash() {
    // The answer is never awaited: the app starts the same way either way.
    services::RequestMicrophonePermission();
    co_yield nullptr;
    engine::Log::Info("StreamingAssetsPath = " + engine::Application::contentPath);
    // The first menu is never faded in, so it opens directly.
    engine::SceneManager::LoadScene("Menu");
}

}  // namespace kavrin
