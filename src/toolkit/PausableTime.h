#pragma once
// A process-wide clock that follows the game clock but can be paused: while
// paused its time stands still and its delta is 0.
#include "engine/core/Sequence.h"

namespace Nolvarine {

class PausableTime {
public:
    static float time();
    static float deltaTime();
    static bool paused();
    static void SetPaused(bool paused);
    static void Reset();  // back to start-up state (tests)

private:
    static bool _paused;
    static float _pausedTime;      // game time spent paused so far
    static float _startPauseTime;  // game clock when the current pause began
};

// Waits `seconds` of PausableTime: does not progress while it is paused.
class WaitForPausableSeconds : public engine::CustomYieldInstruction {
public:
    explicit WaitForPausableSeconds(float seconds);
    bool keepWaiting() override;
    float endTime;
};

}  // namespace Nolvarine
