#pragma once
// A component that hosts its own sequences and steps them itself, once per
// frame, so a screen can pause and resume them as a group together with the
// sounds of its object. A hosted sequence can start children that end with it.
//
// Only yields of PausableBehaviour::YieldObject are honoured (the record waits
// until it is over); anything else is stepped again on the next frame.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
}

namespace Nolvarine {

class PausableBehaviour : public engine::Behaviour {
public:
    // Also an engine predicate wait, so a sequence run by the engine can wait on it too.
    class YieldObject : public engine::CustomYieldInstruction {
    public:
        virtual bool isOver() const = 0;
        bool keepWaiting() override { return !isOver(); }
    };

    class Coroutine : public YieldObject {
    public:
        Coroutine(engine::Sequence e, std::optional<std::string> n, std::shared_ptr<Coroutine> p)
            : enumerator(std::move(e)), name(std::move(n)), parent(std::move(p)) {}
        bool isOver() const override { return isOver_; }
        void Finished() { isOver_ = true; }

        engine::Sequence enumerator;
        bool isOver_ = false;
        std::optional<std::string> name;  // none: started from a sequence
        std::shared_ptr<Coroutine> parent;
        std::shared_ptr<YieldObject> waitingOn;  // what the last step yielded, when it is a YieldObject
    };
    using CoroutinePtr = std::shared_ptr<Coroutine>;

    // Game time, strictly past the delay.
    class WaitForSeconds : public YieldObject {
    public:
        explicit WaitForSeconds(float delay);
        bool isOver() const override;
        float targetTime;
    };

    // Over when every element is (true for none).
    class WaitForAll : public YieldObject {
    public:
        explicit WaitForAll(std::vector<CoroutinePtr> all);
        explicit WaitForAll(std::vector<std::shared_ptr<YieldObject>> all) : coroutines(std::move(all)) {}
        bool isOver() const override;
        std::vector<std::shared_ptr<YieldObject>> coroutines;
    };

    struct SourcePaused {
        engine::Ref<engine::AudioSource> source;
        bool isPaused = false;  // it was playing when the group was last paused
    };

    bool isPaused_ = false;
    std::vector<CoroutinePtr> coroutines;
    std::optional<std::vector<SourcePaused>> thisSources;
    static std::vector<CoroutinePtr>& coroutineStack();

    // The first step runs inside these calls. Null for an empty sequence or an
    // unknown name; a record that ended in its first step comes back over.
    CoroutinePtr StartCoroutine(engine::Sequence seq);
    // Its parent is the record whose step runs now; std::out_of_range outside a step.
    CoroutinePtr StartChildCoroutine(engine::Sequence seq);
    CoroutinePtr StartCoroutine(const std::string& methodName);
    CoroutinePtr StartCoroutine(const std::string& methodName, std::vector<std::any> args);
    CoroutinePtr AddCoroutine(engine::Sequence enu, std::optional<std::string> name, bool child);

    // Marks the records of that name (none: the unnamed ones) over and drops them.
    void StopCoroutine(std::optional<std::string> name);
    // Drops every record without marking it over (waiters on them keep waiting).
    void StopAllCoroutines();
    void Pause(bool isPaused);

    void OnEnable() override;
    void OnDisable() override;

    // Sequence methods startable by name, registered by the derived class
    // (usually in its constructor).
    using Method = std::function<engine::Sequence(std::vector<std::any>)>;
    void RegisterCoroutine(const std::string& name, Method method) { _methods[name] = std::move(method); }
    template <class D, class... A>
    void RegisterCoroutine(const std::string& name, engine::Sequence (D::*m)(A...)) {
        D* self = static_cast<D*>(this);
        _methods[name] = [self, m](std::vector<std::any> args) {
            return Invoke(self, m, std::move(args), std::index_sequence_for<A...>{});
        };
    }

    engine::Sequence coCallCoroutines();

private:
    template <class D, class... A, size_t... I>
    static engine::Sequence Invoke(D* self, engine::Sequence (D::*m)(A...), std::vector<std::any> args,
                                   std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) throw std::bad_any_cast();
        return (self->*m)(std::any_cast<A>(args[I])...);
    }
    bool Step(const CoroutinePtr& rec);  // false when the sequence ended
    void StepAll();
    std::map<std::string, Method> _methods;
};

}  // namespace Nolvarine
