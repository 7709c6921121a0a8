/*
 * Runs sequences step by step over the frames and decides when a waiting one goes on. Start makes
 * a record and runs its first step at once; Step drives the stack of nested sequences until one
 * yields a wait, which SetWait stores. ResumePass polls waits through Ready, while ResumeFixed and
 * ResumeEndOfFrame drain queues of their own. Finish ends a record, and Compact later drops ended
 * ones from the list.
 */
#include <algorithm>
#include <limits>

#include "Internal.h"
#include "Log.h"
#include "Time.h"

namespace engine {

// Wait comparisons allow for the rounding of float deltas summed over frames
// (ten frames of 0.1 s must satisfy a 1 s wait).
static constexpr double kTimeSlack = 1e-5;

// The cast holds because Start fills owner from a Behaviour. The result is null once that object
// is gone, so callers must test it.
Behaviour* CoroutineRecord::ownerBehaviour() const {
    return owner && owner->target ? static_cast<Behaviour*>(owner->target) : nullptr;
}

Scheduler& Scheduler::Get() {
    static Scheduler* s = new Scheduler();  // never destroyed: behaviours may die during static teardown
    return *s;
}

Coroutine Scheduler::Start(Behaviour* owner, Sequence seq, std::string name) {
    auto r = std::make_shared<CoroutineRecord>();
    r->owner = owner->handle();
    // The name has to be read before the next line moves the sequence away.
    r->name = name.empty() ? seq.name : std::move(name);
    r->stack.push_back(std::make_shared<Sequence>(std::move(seq)));
    // Counted before the first step, because that step may already end the sequence and Finish
    // then lowers the count.
    owner->_runningSequences++;
    // Listed before the first step, so a StopAllOf or StopByName called from inside that step
    // finds the record.
    _records.push_back(r);
    Step(r);
    return Coroutine(r);
}

void Scheduler::Finish(CoroutineRecord& r) {
    // Makes a repeated stop harmless; otherwise the owner's count would drop twice.
    if (r.done) return;
    r.done = true;
    if (auto* b = r.ownerBehaviour()) b->_runningSequences--;
    // Clearing the stack can destroy coroutine frames, which must not happen while one of them is
    // executing.
    if (!r.stepping) r.stack.clear();  // else Step() clears once the running step returned
    r.waitOn = Coroutine();
    r.async.reset();
    r.custom.reset();
}

void Scheduler::Stop(const std::shared_ptr<CoroutineRecord>& r) {
    if (r) Finish(*r);
}

void Scheduler::StopAllOf(const Behaviour* owner) {
    if (owner->_runningSequences <= 0) return;
    // Finishing a record runs the destructors of the sequence's locals, and these may start
    // sequences and grow the list. Hence the index loop and the pointer copy.
    for (size_t i = 0; i < _records.size(); ++i) {
        auto r = _records[i];
        if (!r->done && r->owner && r->owner->target == owner) Finish(*r);
    }
    // Erasing during a pass would shift records under the index in ResumePass, which compacts when
    // it is through.
    if (!_inPass) Compact();
}

// Stops every running sequence of this owner with that name. The ended records stay listed until
// the next Compact.
void Scheduler::StopByName(const Behaviour* owner, const std::string& name) {
    for (size_t i = 0; i < _records.size(); ++i) {
        auto r = _records[i];
        if (!r->done && r->name == name && r->owner && r->owner->target == owner) Finish(*r);
    }
}

void Scheduler::Step(const std::shared_ptr<CoroutineRecord>& rp) {
    CoroutineRecord& r = *rp;
    // ResumePass compares its frame number with this to avoid a second step in the same frame.
    r.lastFrame = Time::frameCount;
    while (!r.done && !r.stack.empty()) {
        // This reference keeps the coroutine alive, and with it the Yield read below, which lives
        // inside its promise.
        std::shared_ptr<Sequence> top = r.stack.back();
        bool alive = false;
        r.stepping = true;
        try {
            alive = top->MoveNext();
        } catch (const std::exception& e) {
            r.stepping = false;
            Log::Error("Sequence '" + r.name + "' ended by an exception: " + e.what());
            // An exception in a nested sequence ends the whole stack; the outer sequences get no
            // chance to catch it.
            Finish(r);
            break;
        } catch (...) {
            r.stepping = false;
            Log::Error("Sequence '" + r.name + "' ended by an unknown exception");
            Finish(r);
            break;
        }
        r.stepping = false;
        if (r.done) break;  // stopped from inside its own step
        if (!alive) {
            r.stack.pop_back();  // a nested one ended: its parent goes on in this same pass
            continue;
        }
        const Yield& y = top->Current();
        if (y.kind == Yield::Kind::Nested && y.nested) {
            r.stack.push_back(y.nested);  // its first step runs at once
            continue;
        }
        SetWait(rp, y);
        return;
    }
    // Already done means stopped or failed. Otherwise the stack ran empty, the normal end, and the
    // record still has to be finished.
    if (r.done)
        r.stack.clear();
    else
        Finish(r);
}

void Scheduler::SetWait(const std::shared_ptr<CoroutineRecord>& rp, const Yield& y) {
    CoroutineRecord& r = *rp;
    r.wait = y.kind;
    // A record has one wait at a time, so whatever the previous one held is released first.
    r.waitOn = Coroutine();
    r.async.reset();
    r.custom.reset();
    switch (y.kind) {
        case Yield::Kind::Seconds:
            // Timed waits count from the moment of the yield, not from the start of the sequence.
            r.waitStart = detail::Clocks::game;
            r.waitSeconds = y.value;
            break;
        case Yield::Kind::SecondsRealtime:
            r.waitStart = detail::Clocks::real;
            r.waitSeconds = y.value;
            break;
        case Yield::Kind::EndOfFrame: _endOfFrame.push_back(rp); break;
        case Yield::Kind::FixedUpdate: _fixed.push_back(rp); break;
        case Yield::Kind::Coroutine: r.waitOn = y.coroutine; break;
        case Yield::Kind::Async:
            r.async = y.async;
            // Without an operation there is nothing to poll: Ready would dereference null, so the
            // sequence just goes on in the next pass.
            if (!r.async) r.wait = Yield::Kind::None;
            break;
        case Yield::Kind::Custom:
            r.custom = y.custom;
            if (!r.custom) r.wait = Yield::Kind::None;
            break;
        default: r.wait = Yield::Kind::None; break;  // nothing, a number, an empty nested one
    }
}

bool Scheduler::Ready(const std::shared_ptr<CoroutineRecord>& rp) {
    CoroutineRecord& r = *rp;
    switch (r.wait) {
        // The slack forgives a tiny shortfall: for a 1 s wait, 0.999995 s elapsed plus 0.00001
        // gives 1.000005, which is enough.
        case Yield::Kind::Seconds: return detail::Clocks::game - r.waitStart + kTimeSlack >= r.waitSeconds;
        case Yield::Kind::SecondsRealtime: return detail::Clocks::real - r.waitStart + kTimeSlack >= r.waitSeconds;
        case Yield::Kind::EndOfFrame:
        case Yield::Kind::FixedUpdate: return false;  // resumed by their own phases
        case Yield::Kind::Coroutine: return r.waitOn.IsDone();
        case Yield::Kind::Async: return r.async->isDone;
        case Yield::Kind::Custom: {
            auto w = r.custom;  // the predicate may stop this very record
            try {
                return !w->keepWaiting();
            } catch (const std::exception& e) {
                Log::Error("Sequence '" + r.name + "' ended by an exception in its wait: " + e.what());
            } catch (...) {
                Log::Error("Sequence '" + r.name + "' ended by an unknown exception in its wait");
            }
            // A predicate that throws ends its sequence; returning false keeps the pass from
            // stepping it afterwards.
            Finish(r);
            return false;
        }
        default: return true;
    }
}

void Scheduler::ResumePass(int frame) {
    _inPass = true;
    // Index loop: sequences started during the pass are appended and skipped
    // (their first step already ran in this frame).
    for (size_t i = 0; i < _records.size(); ++i) {
        // A copy, since a step may start sequences and reallocate the list.
        std::shared_ptr<CoroutineRecord> r = _records[i];
        if (r->done) continue;
        if (!r->ownerBehaviour()) {
            Finish(*r);
            continue;
        }
        if (r->lastFrame == frame) continue;
        // done is tested again because a predicate run by Ready may have stopped this record.
        if (!Ready(r) || r->done) continue;
        Step(r);
    }
    _inPass = false;
    Compact();
}

void Scheduler::ResumeFixed() {
    std::vector<std::shared_ptr<CoroutineRecord>> due;
    // Swapped out first: a sequence that waits for the fixed update again lands in the fresh queue
    // and runs in the next call, not in this loop.
    due.swap(_fixed);
    // Stopping a sequence does not take it out of the queue, so ended records and those without an
    // owner are passed over here.
    for (auto& r : due)
        if (!r->done && r->wait == Yield::Kind::FixedUpdate && r->ownerBehaviour()) Step(r);
}

void Scheduler::ResumeEndOfFrame() {
    std::vector<std::shared_ptr<CoroutineRecord>> due;
    // As in ResumeFixed, a sequence that yields the same wait again is left for the next call.
    due.swap(_endOfFrame);
    for (auto& r : due)
        if (!r->done && r->wait == Yield::Kind::EndOfFrame && r->ownerBehaviour()) Step(r);
}

void Scheduler::Compact() {
    auto dead = [](const std::shared_ptr<CoroutineRecord>& r) {
        if (!r->done && !r->ownerBehaviour()) {
            r->done = true;  // owner vanished without the teardown path
            r->stack.clear();
        }
        return r->done;
    };
    _records.erase(std::remove_if(_records.begin(), _records.end(), dead), _records.end());
}

// Tells how long the caller may idle: 0 if a sequence needs checking each frame, infinity if no
// running one has a wait that time will end. A 3 s game-time wait with 1 s elapsed at timeScale 2
// gives (3 - 1) / 2 = 1 s.
float Scheduler::NextWakeDelay() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& r : _records) {
        if (r->done || !r->ownerBehaviour()) continue;
        switch (r->wait) {
            case Yield::Kind::Seconds: {
                if (Time::timeScale <= 0) break;  // frozen game time never wakes it
                double left = (r->waitSeconds - (detail::Clocks::game - r->waitStart)) / Time::timeScale;
                // An overdue wait counts as 0, not as a negative delay.
                best = std::min(best, std::max(0.0, left));
                break;
            }
            case Yield::Kind::SecondsRealtime: {
                double left = r->waitSeconds - (detail::Clocks::real - r->waitStart);
                best = std::min(best, std::max(0.0, left));
                break;
            }
            default: return 0;  // checked or stepped every frame
        }
    }
    return static_cast<float>(best);
}

std::vector<std::string> Scheduler::RunningNames() const {
    std::vector<std::string> out;
    for (auto& r : _records) {
        if (r->done || !r->ownerBehaviour()) continue;
        std::string n = r->name.empty() ? "(unnamed)" : r->name;
        // Starts at 1 because the record's name already stands for the outermost sequence; "Open"
        // running a nested "Fade" reads "Open > Fade".
        for (size_t i = 1; i < r->stack.size(); ++i)
            if (!r->stack[i]->name.empty()) n += " > " + r->stack[i]->name;
        out.push_back(n);
    }
    return out;
}

int Scheduler::RunningCount() const {
    int n = 0;
    for (auto& r : _records)
        if (!r->done && r->ownerBehaviour()) ++n;
    return n;
}

void Scheduler::Clear() {
    // Moved out first, because destructors run by Finish may call back into the scheduler and must
    // not disturb this loop.
    auto all = std::move(_records);
    _records.clear();
    for (auto& r : all) Finish(*r);
    _endOfFrame.clear();
    _fixed.clear();
}

}  // namespace engine
