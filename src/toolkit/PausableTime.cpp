/*
 * Keeps a clock that stands still while paused, by subtracting the total paused time from engine
 * time; WaitForPausableSeconds measures its delay on it.
 */
#include "PausableTime.h"

#include "engine/core/Time.h"

namespace Nolvarine {

bool PausableTime::_paused = false;
float PausableTime::_pausedTime = 0;
float PausableTime::_startPauseTime = 0;

float PausableTime::time() {
    return _paused ? _startPauseTime - _pausedTime : engine::Time::time - _pausedTime;
}

float PausableTime::deltaTime() { return _paused ? 0.0f : engine::Time::deltaTime; }

bool PausableTime::paused() { return _paused; }

void PausableTime::SetPaused(bool p) {
    // A repeated pause must not move the start of the one in progress.
    if (p == _paused) return;
    if (p)
        _startPauseTime = engine::Time::time;
    else
        _pausedTime += engine::Time::time - _startPauseTime;
    _paused = p;
}

void PausableTime::Reset() {
    _paused = false;
    _pausedTime = 0;
    _startPauseTime = 0;
}

WaitForPausableSeconds::WaitForPausableSeconds(float seconds) : endTime(PausableTime::time() + seconds) {}

bool WaitForPausableSeconds::keepWaiting() { return PausableTime::time() < endTime; }

}  // namespace Nolvarine
