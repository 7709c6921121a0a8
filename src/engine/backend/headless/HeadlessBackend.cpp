/*
 * Runs the engine without a window: it sets fixed screen values, counts renders and advances
 * frames only when told to. The run helpers repeat Step, while Stall plays a single long frame.
 */
#include "HeadlessBackend.h"

#include <algorithm>

namespace engine {

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight, float dpi) {
    Screen::width = screenWidth;
    Screen::height = screenHeight;
    Screen::dpi = dpi;
    Engine::Get().SetBackend(this);
}

HeadlessBackend::~HeadlessBackend() {
    // A backend installed later is left in place.
    if (Engine::Get().backend() == this) Engine::Get().SetBackend(nullptr);
}

void HeadlessBackend::PollInput() {
    if (onPollInput) onPollInput();
}

void HeadlessBackend::Render() { ++renderCount; }

void HeadlessBackend::Step(float dt) { Engine::Get().Frame(dt); }

void HeadlessBackend::Stall(double seconds, float dt) {
    // Negative stalls count as zero, and one normal step is added: 2 seconds with dt 0.02 makes
    // 2.02.
    const double elapsed = std::max(0.0, seconds) + dt;
    Engine::Get().Frame(static_cast<float>(Engine::StepOf(elapsed)), elapsed);
}

void HeadlessBackend::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void HeadlessBackend::RunFor(float seconds, float dt) {
    // Written this way, the test rejects NaN as well as zero and negative steps.
    if (!(dt > 0)) return;
    // Counted in whole frames so float sums never add or drop one.
    long frames = static_cast<long>(std::ceil(static_cast<double>(seconds) / dt - 1e-6));
    for (long i = 0; i < frames; ++i) Step(dt);
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    // A condition that already holds costs no frame.
    if (pred()) return true;
    if (!(dt > 0)) return false;
    // The small margin absorbs rounding: a ratio of 60.0000001 gives 60 frames, not 61.
    long frames = static_cast<long>(std::ceil(static_cast<double>(maxSeconds) / dt - 1e-6));
    for (long i = 0; i < frames; ++i) {
        Step(dt);
        if (pred()) return true;
    }
    return false;
}

}  // namespace engine
