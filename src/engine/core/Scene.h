#pragma once
// A scene owns its root objects; SceneManager rebuilds scenes from registered builders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "Sequence.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return _roots; }

    // Internals for GameObject and the engine.
    void AddRoot(std::unique_ptr<GameObject> go, int index = -1);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* go);
    int RootIndex(const GameObject* go) const;
    bool isLoaded = true;

private:
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Takes effect at the end of the current frame: the old scene's objects
    // (except DontDestroyOnLoad ones) are destroyed, then the builder runs.
    static void LoadScene(const std::string& name);
    // A LoadScene waits for the end of this frame (what this frame shows is
    // about to be replaced).
    static bool ChangePending();
    // Same change, at once (tests and start-up); must not run inside a sequence
    // or a callback of an object of the old scene.
    static void LoadSceneImmediate(const std::string& name);
    // Builds the new scene over the following frames; the operation's isDone
    // turns true once it is the active scene (allowSceneActivation honoured).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    // Objects marked DontDestroyOnLoad live here.
    static Scene* DontDestroyScene();
    static std::function<void(Scene&)> sceneLoaded;  // called after a scene was built
};

}  // namespace engine
