/*
 * Steps sequences by hand through MoveNext, so that one coroutine can run several in a row or side
 * by side, and supplies small sequences to feed them. The last two functions start a sequence that
 * can be interrupted and wait for one.
 */
#include "Globals.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Nolvarine {

using engine::Sequence;
using engine::Yield;

Sequence Globals::coSequence(std::vector<Sequence> seqs) {
    for (auto& s : seqs) {
        while (s.MoveNext()) {
            Yield y = s.Current();
            if (y.IsEngineWait()) {
                co_yield y;
            } else {
                co_yield nullptr;
            }
        }
    }
}

Sequence Globals::coConcurrence(std::vector<Sequence> seqs) {
    while (true) {
        bool anyRunning = false;
        for (auto& s : seqs)
            if (s.MoveNext()) anyRunning = true;
        // Yields before testing, so sequences of 2 and 3 frames take 4 in all, and an empty list
        // takes one.
        co_yield nullptr;
        if (!anyRunning) break;
    }
}

Sequence Globals::coConcurrence(std::function<std::vector<Sequence*>()> enumerate) {
    while (true) {
        bool anyRunning = false;
        if (enumerate)
            for (Sequence* s : enumerate())
                if (s && s->MoveNext()) anyRunning = true;
        co_yield nullptr;
        if (!anyRunning) break;
    }
}

Sequence Globals::coLambda(std::function<void()> action) {
    if (action) action();
    co_return;
}

Sequence Globals::coDelay(float time) {
    while (time > 0) {
        // A delay of 0.05 at 0.02 per frame leaves 0.03, 0.01, then -0.01: three frames. Zero or
        // less takes none.
        time -= engine::Time::deltaTime;
        co_yield nullptr;
    }
}

Sequence Globals::coNull() { co_return; }

std::shared_ptr<InterruptibleCoroutine> Globals::StartInterruptibleCoroutine(engine::Behaviour* behavior,
                                                                            Sequence enumerator) {
    auto co = std::make_shared<InterruptibleCoroutine>();
    co->Start(behavior, std::move(enumerator));
    return co;
}

engine::Coroutine Globals::Wait(engine::Behaviour* behavior, std::shared_ptr<InterruptibleCoroutine> co) {
    if (!behavior || !co) {
        engine::Log::Error("Globals.Wait needs a behaviour and a running sequence");
        return engine::Coroutine();
    }
    return behavior->StartCoroutine(co->coWait());
}

}  // namespace Nolvarine
