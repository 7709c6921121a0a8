#pragma once
// The process-wide scene loader: a camera fade that lives across scene
// changes and runs the loads one after another, with input muted while a
// load works.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "toolkit/CameraFade.h"
#include "toolkit/LoadEvent.h"

namespace Nolvarine {

class LoadingScreen;

class LoadRoot : public CameraFade {
public:
    static constexpr float loadSceneFadeTime = 1;

    // Made on first use: an object "LoadRoot" that survives scene changes,
    // with a camera that clears and renders nothing at depth 90.
    static LoadRoot* instance();
    static bool hasInstance();

    // Both start behind the load in progress, if any.
    void LoadScene(std::string name, bool fade, LoadingScreen* loadingScreen);
    void LoadSceneAsync(std::string name, std::string tempSceneName);

    // The shown progress never runs ahead of the elapsed share of the minimum time.
    static float ComputeProgress(float realProgress, float currentTime, float forceEndTime);

    LoadEvent OnLoadFinishedEvent;
    engine::Coroutine currentLoadScene;
    // Loads that wait for the one in progress (a count, so a third load is
    // not forgotten when the second stops waiting).
    bool waitingForLoadScene() const { return _waitingLoads > 0; }


private:
    friend class LoadRootKeeper;
    engine::Sequence coLoadScene(engine::Coroutine previous, std::string name, bool fade,
                                 engine::Ref<LoadingScreen> loadingScreen, int serial);
    engine::Sequence coLoadSceneAsync(engine::Coroutine previous, std::string name, std::string tempSceneName,
                                      int serial);
    void Begin();
    void Finish(int serial);
    static engine::Ref<LoadRoot> _instance;
    int _waitingLoads = 0;
    int _serial = 0;
    bool _deactivatePending = false;
};

}  // namespace Nolvarine
