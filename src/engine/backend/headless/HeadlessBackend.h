#pragma once
// No window, virtual clocks: game time and real time both advance by the
// chosen delta each frame, so tests step exact frames and run fast.
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int screenWidth = 1080, int screenHeight = 1920, float dpi = 420);
    ~HeadlessBackend() override;
    const char* Name() const override { return "headless"; }
    void PollInput() override;
    void Render() override;

    // One frame of `dt` seconds.
    void Step(float dt = 1.0f / 60.0f);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    // Frames of `dt` until `seconds` of virtual time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    // The process does not run for `seconds` (a hidden page, a locked phone,
    // a stopped or suspended process), then one frame of `dt` comes: its
    // monotonic step holds the whole gap, its frame step is capped as the
    // desktop loop caps a stall.
    void Stall(double seconds, float dt = 1.0f / 60.0f);
    // Steps until `pred` holds (true) or `maxSeconds` passed (false).
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 60.0f);

    int renderCount = 0;  // frames "rendered"
    std::function<void()> onPollInput;  // the input layer injects scripted input here
};

}  // namespace engine
