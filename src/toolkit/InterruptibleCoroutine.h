#pragma once
// A sequence run on a behaviour that can be cut short from outside at its next
// step, and waited for by other sequences (yield the object, or its handle).
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace Nolvarine {

class InterruptibleCoroutine {
public:
    InterruptibleCoroutine();

    // Starts the wrapper on `behavior`; its first step runs inside this call.
    void Start(engine::Behaviour* behavior, engine::Sequence seq);
    // Takes effect at the wrapper's next step: after the engine wait it is in
    // (if any) and before the wrapped sequence is stepped again.
    void Stop();
    bool isRunning() const;
    // One frame per step while the wrapper may go on; ends once it stopped or ended.
    engine::Sequence coWait() const;

    // The wrapper's engine handle: yielding it resumes once the wrapper ended.
    const engine::Coroutine& handle() const { return _co; }
    operator engine::Coroutine() const { return _co; }

    // Shared with the running wrapper, so the wrapper never outlives its flags.
    struct State {
        bool _continue = true;
        bool _running = false;
    };

private:
    static engine::Sequence coInterruptible(std::shared_ptr<State> state, engine::Sequence seq);
    static engine::Sequence coWaitOn(std::shared_ptr<State> state);
    engine::Coroutine _co;
    std::shared_ptr<State> _state;
};

}  // namespace Nolvarine
