#pragma once
// Runs toolkit sequences on a headless engine and measures them in frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "toolkit/PausableTime.h"

namespace toolkittest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}
// Frame numbers in notes count from the frame the sequence under test started in.
inline int& BaseFrame() {
    static int f = 0;
    return f;
}
inline void Note(const std::string& s) {
    Events().push_back(s + "@" + std::to_string(engine::Time::frameCount - BaseFrame()));
}

// Starts a sequence from inside a frame's Update, as game code does, so its
// first step sees that frame's delta.
struct Host : engine::Behaviour {
    engine::Sequence pending;
    bool launch = false;
    engine::Coroutine launched;
    void Update() override {
        if (!launch) return;
        launch = false;
        BaseFrame() = engine::Time::frameCount;
        launched = StartCoroutine(std::move(pending));
    }
};

// Yields nothing n times (noting each step), then ends. Not `inline`: clang 14
// cannot emit a coroutine with vague (comdat) linkage, so each file gets its own.
[[maybe_unused]] static engine::Sequence Frames(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        Note(name);
        co_yield nullptr;
    }
    Note(name + ".end");
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        Nolvarine::PausableTime::Reset();
        Events().clear();
        BaseFrame() = 0;
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        Nolvarine::PausableTime::Reset();
    }
    // Runs one frame of `dt` in which the host starts `s`; returns its handle.
    engine::Coroutine Launch(engine::Sequence s, float dt) {
        host->pending = std::move(s);
        host->launch = true;
        backend.Step(dt);
        return host->launched;
    }
    // Frames stepped after the starting one until the sequence ended (0: it
    // ended inside its start); -1 if not within `max`.
    int FramesLasted(engine::Sequence s, float dt = 1.0f / 60, int max = 1000) {
        engine::Coroutine co = Launch(std::move(s), dt);
        for (int n = 0; n <= max; ++n) {
            if (co.IsDone()) return n;
            backend.Step(dt);
        }
        return -1;
    }
    engine::HeadlessBackend backend;
    Host* host = nullptr;
};

}  // namespace toolkittest
