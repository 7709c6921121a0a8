// Cost of one frame of a scene of active behaviours, each running a sequence
// that waits a few frames at a time (the shape of the game screen's logic).
#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace {

struct Ticker : engine::Behaviour {
    int updates = 0;
    float value = 0;
    void Start() override { StartCoroutine(Loop(this, 2 + GetInstanceID() % 4)); }
    void Update() override { ++updates; }
    static engine::Sequence Loop(Ticker* self, int frames) {
        while (true) {
            for (int i = 0; i < frames; ++i) co_yield nullptr;
            self->value += engine::Time::deltaTime;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine::Get().Reset();
    engine::HeadlessBackend backend;
    auto* root = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i) {
        auto* g = engine::GameObject::Create("b" + std::to_string(i), root->transform());
        g->AddComponent<Ticker>();
    }
    backend.Step();  // Start: every sequence begins
    for (auto _ : state) backend.Step();
    state.counters["sequences"] = engine::Engine::Get().RunningSequenceCount();
    state.counters["per_behaviour_ns"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Timed waits only: the common idle state of a panel (no step runs, only checks).
struct Sleeper : engine::Behaviour {
    void Start() override { StartCoroutine(Loop()); }
    static engine::Sequence Loop() {
        while (true) co_yield engine::WaitForSeconds(0.05f);
    }
};

void BM_FrameTimedWaits(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine::Get().Reset();
    engine::HeadlessBackend backend;
    for (int i = 0; i < count; ++i) engine::GameObject::Create("s")->AddComponent<Sleeper>();
    backend.Step();
    for (auto _ : state) backend.Step();
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_FrameTimedWaits)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
