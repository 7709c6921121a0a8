/*
 * Runs hosted sequences from one engine coroutine, which OnEnable starts and OnDisable stops.
 * Starting a sequence runs its first step at once; if it is still alive its record joins the list,
 * and StepAll resumes it on later frames unless the group is paused or its wait is not over. A
 * stack shared by all hosts holds the records being stepped, and its top becomes the parent of a
 * child started there.
 */
#include "toolkit/PausableBehaviour.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Nolvarine {

namespace {
const char* kHostSequence = "coCallCoroutines";

// Pairs every push on the shared stack with its pop, even when a step throws.
struct StackFrame {
    explicit StackFrame(const PausableBehaviour::CoroutinePtr& rec) { PausableBehaviour::coroutineStack().push_back(rec); }
    ~StackFrame() { PausableBehaviour::coroutineStack().pop_back(); }
    StackFrame(const StackFrame&) = delete;
    StackFrame& operator=(const StackFrame&) = delete;
};
}  // namespace

PausableBehaviour::WaitForSeconds::WaitForSeconds(float delay) : targetTime(engine::Time::time + delay) {}

// targetTime is fixed at construction and Pause does not move it, so a delay that runs out during
// a pause is over on resuming.
bool PausableBehaviour::WaitForSeconds::isOver() const { return engine::Time::time > targetTime; }

PausableBehaviour::WaitForAll::WaitForAll(std::vector<CoroutinePtr> all) {
    for (auto& c : all) coroutines.push_back(std::move(c));
}

bool PausableBehaviour::WaitForAll::isOver() const {
    for (const auto& c : coroutines)
        if (c && !c->isOver()) return false;
    return true;
}

std::vector<PausableBehaviour::CoroutinePtr>& PausableBehaviour::coroutineStack() {
    static std::vector<CoroutinePtr> stack;
    return stack;
}

bool PausableBehaviour::Step(const CoroutinePtr& rec) {
    bool alive = false;
    try {
        alive = rec->enumerator.MoveNext();
    } catch (const std::exception& e) {
        // A sequence that throws ends like a finished one, so the other records still get their
        // step.
        engine::Log::Error("Pausable sequence failed: " + std::string(e.what()));
        alive = false;
    }
    rec->waitingOn = nullptr;
    if (alive) {
        const engine::Yield& y = rec->enumerator.Current();
        // Any other yield leaves waitingOn null, and the record is stepped again on the next
        // frame.
        if (y.kind == engine::Yield::Kind::Custom) rec->waitingOn = std::dynamic_pointer_cast<YieldObject>(y.custom);
    }
    return alive;
}

PausableBehaviour::CoroutinePtr PausableBehaviour::AddCoroutine(engine::Sequence enu, std::optional<std::string> name,
                                                                bool child) {
    if (enu.empty()) return nullptr;
    CoroutinePtr parent;
    if (child) {
        auto& stack = coroutineStack();
        if (stack.empty()) throw std::out_of_range("StartChildCoroutine outside a pausable sequence's step");
        // Read before this record's own frame is pushed; afterwards the top would be the record
        // itself.
        parent = stack.back();
    }
    auto rec = std::make_shared<Coroutine>(std::move(enu), std::move(name), std::move(parent));
    {
        StackFrame frame(rec);
        if (!Step(rec)) rec->Finished();
    }
    // A sequence that ended in its first step never enters the list.
    if (!rec->isOver()) coroutines.push_back(rec);
    return rec;
}

PausableBehaviour::CoroutinePtr PausableBehaviour::StartCoroutine(engine::Sequence seq) {
    return AddCoroutine(std::move(seq), std::nullopt, false);
}

PausableBehaviour::CoroutinePtr PausableBehaviour::StartChildCoroutine(engine::Sequence seq) {
    return AddCoroutine(std::move(seq), std::nullopt, true);
}

PausableBehaviour::CoroutinePtr PausableBehaviour::StartCoroutine(const std::string& methodName) {
    return StartCoroutine(methodName, {});
}

PausableBehaviour::CoroutinePtr PausableBehaviour::StartCoroutine(const std::string& methodName,
                                                                  std::vector<std::any> args) {
    auto it = _methods.find(methodName);
    if (it == _methods.end()) {
        engine::Log::Info("Unknown coroutine " + methodName);
        return nullptr;
    }
    engine::Sequence seq;
    try {
        // The registered wrapper throws bad_any_cast for a wrong count or type. Types must match
        // exactly: an int passed for a float parameter is refused.
        seq = it->second(std::move(args));
    } catch (const std::bad_any_cast&) {
        engine::Log::Error("Wrong arguments for coroutine " + methodName);
        return nullptr;
    }
    return AddCoroutine(std::move(seq), methodName, false);
}

void PausableBehaviour::StopCoroutine(std::optional<std::string> name) {
    // The loop erases from the list, so it walks a copy. Marking each record over releases its
    // waiters and lets StepAll end its children.
    std::vector<CoroutinePtr> copy = coroutines;
    for (const auto& rec : copy) {
        if (rec->name != name) continue;
        rec->Finished();
        coroutines.erase(std::remove(coroutines.begin(), coroutines.end(), rec), coroutines.end());
    }
}

void PausableBehaviour::StopAllCoroutines() { coroutines.clear(); }

void PausableBehaviour::Pause(bool paused) {
    isPaused_ = paused;
    if (!thisSources) return;
    for (auto& s : *thisSources) {
        engine::AudioSource* src = s.source.get();
        if (!src) continue;
        if (paused) {
            // Remembers which sources were playing, so resuming does not start one that was
            // silent.
            s.isPaused = src->isPlaying();
            src->Pause();
        } else if (s.isPaused) {
            src->UnPause();  // resumes where it stopped
        }
    }
}

void PausableBehaviour::OnEnable() {
    engine::Behaviour::StartCoroutine(coCallCoroutines(), kHostSequence);
    thisSources.reset();
    // The sources are collected once per enable; Pause does not reach one added later.
    std::vector<engine::AudioSource*> sources = gameObject()->GetComponents<engine::AudioSource>();
    if (sources.empty()) return;
    thisSources.emplace();
    for (engine::AudioSource* s : sources) thisSources->push_back(SourcePaused{s, false});
}

void PausableBehaviour::OnDisable() {
    // The records are only marked here. After a later enable, StepAll drops them without resuming
    // them, once what they wait on is over.
    for (const auto& rec : coroutines) rec->Finished();
    engine::Behaviour::StopCoroutine(std::string(kHostSequence));
}

void PausableBehaviour::StepAll() {
    // Records started during this frame wait for the next one.
    std::vector<CoroutinePtr> copy = coroutines;
    // The copy also keeps a record alive while its own step removes it from the list.
    for (const auto& rec : copy) {
        // Dropped by StopAllCoroutines during this frame: never stepped again.
        if (std::find(coroutines.begin(), coroutines.end(), rec) == coroutines.end()) continue;
        // Checked before the wait, so a child whose parent ended counts as over even while it is
        // still waiting.
        if (rec->parent && rec->parent->isOver()) rec->Finished();
        if (rec->waitingOn && !rec->waitingOn->isOver()) continue;
        StackFrame frame(rec);
        if (!rec->isOver() && !Step(rec)) rec->Finished();
        // Removed by value, since the step may have changed the list and shifted positions.
        if (rec->isOver()) coroutines.erase(std::remove(coroutines.begin(), coroutines.end(), rec), coroutines.end());
    }
}

engine::Sequence PausableBehaviour::coCallCoroutines() {
    co_yield nullptr;
    for (;;) {
        // The loop keeps running while paused, so resuming needs no restart.
        if (!isPaused_) StepAll();
        co_yield nullptr;
    }
}

}  // namespace Nolvarine
