#include "InterruptibleCoroutine.h"

#include "engine/core/Log.h"

namespace Nolvarine {

using engine::Sequence;
using engine::Yield;

InterruptibleCoroutine::InterruptibleCoroutine() : _state(std::make_shared<State>()) {}

void InterruptibleCoroutine::Start(engine::Behaviour* behavior, Sequence seq) {
    if (!behavior) {
        engine::Log::Error("InterruptibleCoroutine started without a behaviour");
        _state->_continue = false;
        return;
    }
    _co = behavior->StartCoroutine(coInterruptible(_state, std::move(seq)).Named("coInterruptible"));
}

void InterruptibleCoroutine::Stop() { _state->_continue = false; }

bool InterruptibleCoroutine::isRunning() const { return _state->_running; }

Sequence InterruptibleCoroutine::coWait() const { return coWaitOn(_state).Named("coWait"); }

Sequence InterruptibleCoroutine::coWaitOn(std::shared_ptr<State> state) {
    while (state->_continue) co_yield nullptr;
}

// When the engine itself stops this wrapper (object hidden or destroyed), the
// flags keep their values: isRunning stays true.
Sequence InterruptibleCoroutine::coInterruptible(std::shared_ptr<State> state, Sequence seq) {
    state->_running = true;
    while (true) {
        if (!state->_continue) break;
        if (!seq.MoveNext()) break;
        // Engine waits pass through; anything else (a nested sequence too) is one frame.
        Yield y = seq.Current();
        if (y.IsEngineWait()) {
            co_yield y;
        } else {
            co_yield nullptr;
        }
    }
    state->_running = false;
    state->_continue = false;
}

}  // namespace Nolvarine
