#pragma once
// Frame-stepped sequences: a move-only C++20 coroutine generator.
//
// Coroutine rules (g++ 12 has bugs here): a sequence is a member or free
// function taking its arguments BY VALUE; never a capturing coroutine lambda;
// keep every co_yield a statement of its own; wait objects have constructors.
// Never define a sequence `inline` in a header (nor as a template): clang 14
// (the sanitizer build) fails on coroutines with vague linkage ("Cannot
// represent a difference across sections"). Define it in a .cpp file.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Sequence;
struct CoroutineRecord;

// --- wait objects -------------------------------------------------------
struct WaitForSeconds {            // game time (scaled)
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {    // real time
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitForEndOfFrame { WaitForEndOfFrame() {} };
struct WaitForFixedUpdate { WaitForFixedUpdate() {} };

// Predicate-driven wait: the engine asks keepWaiting() once per frame.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};
class WaitUntil : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> pred) : _pred(std::move(pred)) {}
    bool keepWaiting() override { return !_pred(); }
private:
    std::function<bool()> _pred;
};
class WaitWhile : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> pred) : _pred(std::move(pred)) {}
    bool keepWaiting() override { return _pred(); }
private:
    std::function<bool()> _pred;
};

// Background work the engine reports on (scene loads).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
    int priority = 0;
};

// Handle of a running sequence; yield it to wait until that one ends.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineRecord> r) : _rec(std::move(r)) {}
    bool IsDone() const;  // true for an empty handle
    bool valid() const { return _rec != nullptr; }
    const std::shared_ptr<CoroutineRecord>& record() const { return _rec; }
    bool operator==(const Coroutine& o) const { return _rec == o._rec; }
private:
    std::shared_ptr<CoroutineRecord> _rec;
};

// What a step yielded.
class Yield {
public:
    enum class Kind { None, Number, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Coroutine, Async, Nested, Custom };
    Yield() {}
    Kind kind = Kind::None;
    float value = 0;  // the number, or the seconds of a timed wait
    engine::Coroutine coroutine;
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<Sequence> nested;
    std::shared_ptr<CustomYieldInstruction> custom;

    // Engine wait objects are passed through by the toolkit combinators;
    // nothing, numbers, nested sequences and predicate waits are not.
    bool IsEngineWait() const {
        return kind == Kind::Seconds || kind == Kind::SecondsRealtime || kind == Kind::EndOfFrame ||
               kind == Kind::FixedUpdate || kind == Kind::Coroutine || kind == Kind::Async;
    }
};

class Sequence {
public:
    struct promise_type {
        Yield current;
        std::exception_ptr error;
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        std::suspend_always yield_value(std::nullptr_t) noexcept;
        std::suspend_always yield_value(int n) noexcept;
        std::suspend_always yield_value(float n) noexcept;
        std::suspend_always yield_value(double n) noexcept;
        std::suspend_always yield_value(WaitForSeconds w) noexcept;
        std::suspend_always yield_value(WaitForSecondsRealtime w) noexcept;
        std::suspend_always yield_value(WaitForEndOfFrame w) noexcept;
        std::suspend_always yield_value(WaitForFixedUpdate w) noexcept;
        std::suspend_always yield_value(Coroutine c) noexcept;
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> op) noexcept;
        std::suspend_always yield_value(std::shared_ptr<CustomYieldInstruction> w) noexcept;
        std::suspend_always yield_value(WaitUntil w);
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(Sequence&& nested);
        std::suspend_always yield_value(Yield y) noexcept;  // re-yield what another sequence yielded
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;  // an empty sequence: MoveNext() returns false
    explicit Sequence(Handle h) : _h(h) {}
    Sequence(Sequence&& o) noexcept;
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Enumerator view: runs one step; false when the sequence has ended
    // (rethrows an exception that escaped the step).
    bool MoveNext();
    const Yield& Current() const;
    bool done() const;
    bool empty() const { return !_h; }

    // Debug name (the factory's), listed when looking for a stuck panel.
    std::string name;
    Sequence&& Named(std::string n) && { name = std::move(n); return std::move(*this); }

private:
    Handle _h{};
};

}  // namespace engine
