#pragma once
// The toolkit's static entry points: sequence combinators and helpers.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Sequence.h"
#include "toolkit/InterruptibleCoroutine.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace Nolvarine {

class Globals {
public:
    // Runs the sequences one after another with no frame between them; an
    // engine wait yielded by the current one is passed through, anything else
    // (nothing, a number, a nested sequence, a predicate wait) is one frame.
    static engine::Sequence coSequence(std::vector<engine::Sequence> seqs);
    // Steps every sequence once per frame until all have ended, ignoring what
    // they yield; lasts one frame longer than the longest.
    static engine::Sequence coConcurrence(std::vector<engine::Sequence> seqs);
    // Same over a collection asked for afresh at every step (elements may be
    // added while it runs); the pointed sequences must outlive the run.
    static engine::Sequence coConcurrence(std::function<std::vector<engine::Sequence*>()> enumerate);
    // Calls the action (if any) and ends in the same step.
    static engine::Sequence coLambda(std::function<void()> action);
    // About `time` seconds of game time, one frame per step.
    static engine::Sequence coDelay(float time);
    // Ends at once.
    static engine::Sequence coNull();

    static std::shared_ptr<InterruptibleCoroutine> StartInterruptibleCoroutine(engine::Behaviour* behavior,
                                                                               engine::Sequence enumerator);
    // Handle of a new sequence on `behavior` that ends when `co` stops or ends.
    static engine::Coroutine Wait(engine::Behaviour* behavior, std::shared_ptr<InterruptibleCoroutine> co);

    // ---- sounds -------------------------------------------------------------
    // A copy of `srcSound` (clip, mixer group, volume, pitch) on a new object
    // "AutoDestructSound" that survives scene changes and removes itself when
    // the sound has ended; several may overlap. Returns the new source (null
    // when `srcSound` is null). Needs the audio and media libraries.
    static engine::AudioSource* PlaySoundInstance(engine::AudioSource* srcSound);

    // ---- colours and vectors ----------------------------------------------------
    static engine::Color GetInvisibleVersion(engine::Color color) { return {color.r, color.g, color.b, 0}; }
    static engine::Color GetWithAlpha(engine::Color color, float a) { return {color.r, color.g, color.b, a}; }
    // Six lower-case hex digits of r, g, b; alpha ignored.
    static std::string ToHex(engine::Color32 color);
    static std::string ToHex(engine::Color color);  // channels clamped, ×255, truncated
    static engine::Vector3 Round(engine::Vector3 vec);  // halves to the even neighbour
    // Degrees from a to b, counter-clockwise positive, in -180..180.
    static float SignedAngle(engine::Vector2 a, engine::Vector2 b);

    // ---- hierarchy (searches below an object include inactive ones) ----------
    static bool IsAncestorOf(const engine::Component* comp, const engine::Component* other);
    static void ResetTransform(engine::Transform* transform);
    static void SetParentKeepingLocal(engine::Transform* child, engine::Transform* parent);
    static void SetLocalZ(engine::Transform* trans, float z);
    static void SetLayer(engine::Transform* trans, int layer);
    static std::string GetPath(const engine::GameObject* obj);
    static std::string GetPath(const engine::Component* comp);
    // The first camera on `trans` or up its ancestors, else the main camera.
    // Needs the render library.
    static engine::Camera* GetCamera(engine::Transform* trans);

    template <class T>
    static T* FindComponent(const std::string& path) {
        engine::GameObject* g = engine::GameObject::Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* FindInHierarchy(engine::Transform* trans, const std::string& name) {
        if (!trans) return nullptr;
        engine::GameObject* g = trans->gameObject();
        if (g->name == name)
            if (T* c = g->GetComponent<T>()) return c;
        for (auto& child : g->children())
            if (T* c = FindInHierarchy<T>(child->transform(), name)) return c;
        return nullptr;
    }
    template <class T>
    static T* GetComponentInAncestors(const engine::GameObject* obj) {
        for (const engine::GameObject* g = obj; g; g = g->parentObject())
            if (T* c = g->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    static T* GetComponentInAncestors(const engine::Component* comp) {
        return comp ? GetComponentInAncestors<T>(comp->gameObject()) : nullptr;
    }
    template <class T>
    static T* GetComponentInAnyChildren(const engine::GameObject* obj) {
        return obj ? obj->GetComponentInChildren<T>(true) : nullptr;
    }
    template <class T>
    static T* GetComponentInAnyChildren(const engine::Component* comp) {
        return comp ? GetComponentInAnyChildren<T>(comp->gameObject()) : nullptr;
    }

    // ---- collections ------------------------------------------------------------
    // Made once with a time-dependent seed; tests may reseed it.
    static std::mt19937& randomShuffle();
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n >= 2; --n) {
            size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(randomShuffle());
            std::swap(list[k], list[n - 1]);
        }
    }
    // An empty list has no element: logged, and a default value comes back.
    template <class T>
    static T GetRandomElement(const std::vector<T>& array) {
        if (array.empty()) {
            engine::Log::Error("GetRandomElement on an empty list");
            return T{};
        }
        return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
    }
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& array) { return array; }
    template <class T>
    static std::vector<T> CopyResized(const std::vector<T>& array, int newSize) {
        std::vector<T> out(static_cast<size_t>(std::max(newSize, 0)));
        std::copy_n(array.begin(), std::min(array.size(), out.size()), out.begin());
        return out;
    }
    template <class T>
    static std::vector<T> CopyResized(const std::vector<T>& array, const std::vector<T>& newValues) {
        std::vector<T> out = array;
        out.insert(out.end(), newValues.begin(), newValues.end());
        return out;
    }

    // ---- loading ------------------------------------------------------------------
    static engine::Template LoadPrefab(const std::string& name);  // empty when unknown
    static std::optional<std::string> LoadTextResource(const std::string& resourceName);
    // Reads "<content folder>/<filePath>" and hands the text to `setString`,
    // ending in its first step. The read never leaves the content folder; a
    // missing file is logged and `setString` is not called. Only local files
    // (plain paths, "file://") are read: any other URL is logged and delivers
    // an empty text, as a failed download would.
    static engine::Sequence LoadTextFile(std::string filePath, std::function<void(const std::string&)> setString);

    // ---- device -------------------------------------------------------------------
    // Diagonal of 6 inches or more; decided on the first call, then fixed.
    static bool IsTablet();
    static void ForgetTabletCheck();  // tests only: decide again on the next call

private:
    static bool _tabletChecked;
    static bool _isTablet;
};

}  // namespace Nolvarine
