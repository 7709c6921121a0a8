#pragma once
// The toolkit's static entry points for scene loads and screen fades. Each
// makes the loader on first use; the event may be subscribed before that.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Nolvarine {

class LoadingScreen;

class LoadGlobals {
public:
    // Synchronous load, with the camera fade when `fade` is set.
    static void LoadScene(std::string name, bool fade);
    // Synchronous load behind that loading screen.
    static void LoadScene(std::string name, LoadingScreen* loadingScreen);
    // Builds the loading screen from the template of that name (inactive);
    // an unknown template or one without a LoadingScreen is logged and the
    // load goes on without a screen.
    static void LoadScene(std::string name, std::string loadingScreenPrefabName);
    // Through a temporary loading scene, with the target built in the background.
    static void LoadSceneAsync(std::string name, std::string tempSceneName);

    static void FadeOut(float time);
    static void FadeIn(float time);
    static void Flash(float time, engine::Color color, int count);
    // True when no loader exists yet.
    static bool FadeCompleted();
    static void SetPauseLoadSceneFadeIn(bool pause);

    // Raised after every load of the loader; returns the id to remove with.
    static int AddLoadFinished(std::function<void()> callback);
    static void RemoveLoadFinished(int id);
    static void RaiseLoadFinished();  // the loader's relay
    static void ResetForTests();      // forgets the subscribers
};

}  // namespace Nolvarine
