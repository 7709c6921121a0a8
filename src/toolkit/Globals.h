#pragma once
// The toolkit's static entry points: sequence combinators and helpers.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "toolkit/InterruptibleCoroutine.h"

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
};

}  // namespace Nolvarine
