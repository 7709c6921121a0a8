/*
 * Turns C++20 coroutines into enumerators that hand their caller one Yield per step. A co_yield
 * picks a yield_value overload, which stores the value in the promise and suspends; MoveNext
 * resumes the body and Current reads what was stored. A Sequence is the sole owner of its
 * coroutine frame.
 */
#include "Sequence.h"

#include "Internal.h"

namespace engine {

using S = std::suspend_always;

// The body has not started at this point; its first statement runs in the first MoveNext.
Sequence Sequence::promise_type::get_return_object() { return Sequence(Handle::from_promise(*this)); }

S Sequence::promise_type::yield_value(std::nullptr_t) noexcept {
    // Starting from a blank Yield drops references left by the step before, such as a nested
    // sequence or a wait object.
    current = Yield();
    return {};
}
// Without this overload an int would be ambiguous between float and double.
S Sequence::promise_type::yield_value(int n) noexcept { return yield_value(static_cast<float>(n)); }
S Sequence::promise_type::yield_value(double n) noexcept { return yield_value(static_cast<float>(n)); }
S Sequence::promise_type::yield_value(float n) noexcept {
    current = Yield();
    current.kind = Yield::Kind::Number;
    current.value = n;
    return {};
}
S Sequence::promise_type::yield_value(WaitForSeconds w) noexcept {
    current = Yield();
    current.kind = Yield::Kind::Seconds;
    current.value = w.seconds;
    return {};
}
S Sequence::promise_type::yield_value(WaitForSecondsRealtime w) noexcept {
    current = Yield();
    current.kind = Yield::Kind::SecondsRealtime;
    current.value = w.seconds;
    return {};
}
S Sequence::promise_type::yield_value(WaitForEndOfFrame) noexcept {
    current = Yield();
    current.kind = Yield::Kind::EndOfFrame;
    return {};
}
S Sequence::promise_type::yield_value(WaitForFixedUpdate) noexcept {
    current = Yield();
    current.kind = Yield::Kind::FixedUpdate;
    return {};
}
S Sequence::promise_type::yield_value(Coroutine c) noexcept {
    current = Yield();
    current.kind = Yield::Kind::Coroutine;
    current.coroutine = std::move(c);
    return {};
}
S Sequence::promise_type::yield_value(std::shared_ptr<AsyncOperation> op) noexcept {
    current = Yield();
    current.kind = Yield::Kind::Async;
    current.async = std::move(op);
    return {};
}
S Sequence::promise_type::yield_value(std::shared_ptr<CustomYieldInstruction> w) noexcept {
    current = Yield();
    current.kind = Yield::Kind::Custom;
    current.custom = std::move(w);
    return {};
}
S Sequence::promise_type::yield_value(WaitUntil w) {
    // Stored behind the base class, so both predicate waits share the Custom kind and the
    // scheduler only calls keepWaiting().
    return yield_value(std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitUntil>(std::move(w))));
}
S Sequence::promise_type::yield_value(WaitWhile w) {
    return yield_value(std::shared_ptr<CustomYieldInstruction>(std::make_shared<WaitWhile>(std::move(w))));
}
S Sequence::promise_type::yield_value(Sequence&& nested) {
    current = Yield();
    current.kind = Yield::Kind::Nested;
    // Shared, because the scheduler puts the same object on its stack while this Yield still
    // refers to it.
    current.nested = std::make_shared<Sequence>(std::move(nested));
    return {};
}
S Sequence::promise_type::yield_value(Yield y) noexcept {
    current = std::move(y);
    return {};
}

// The source gives up its handle; otherwise both destructors would destroy one frame.
Sequence::Sequence(Sequence&& o) noexcept : name(std::move(o.name)), _h(o._h) { o._h = {}; }

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    // Self-assignment would otherwise destroy the frame it is meant to keep.
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = {};
        name = std::move(o.name);
    }
    return *this;
}

Sequence::~Sequence() {
    if (_h) _h.destroy();
}

bool Sequence::MoveNext() {
    // Resuming a finished coroutine is undefined behaviour, so further calls just return false.
    if (!_h || _h.done()) return false;
    _h.resume();
    // An escaped exception has already brought the coroutine to its final suspend, so after this
    // rethrow the sequence counts as ended.
    if (auto err = _h.promise().error) {
        _h.promise().error = nullptr;
        std::rethrow_exception(err);
    }
    // A body with a single co_yield gives true on the first call and false on the second.
    return !_h.done();
}

const Yield& Sequence::Current() const {
    static const Yield none;
    return _h ? _h.promise().current : none;
}

bool Sequence::done() const { return !_h || _h.done(); }

bool Coroutine::IsDone() const {
    // A vanished owner counts as done even before the scheduler marks the record, so a sequence
    // waiting on it is not stuck.
    if (!_rec) return true;
    return _rec->done || !_rec->owner || !_rec->owner->target;
}

}  // namespace engine
