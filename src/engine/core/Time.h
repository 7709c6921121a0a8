#pragma once
// Clocks, sampled once per frame by the engine loop (never the wall clock in game code).
namespace engine {

struct Time {
    static float time;                 // game time since start-up (scaled)
    static float deltaTime;            // game delta of this frame (scaled)
    static float unscaledTime;
    static float unscaledDeltaTime;
    static float realtimeSinceStartup; // real seconds since start-up (virtual on the headless backend)
    // The same clocks in double precision: use these for differences between
    // frames over a long session (a float at an hour has 0.25 ms steps).
    static double timeAsDouble;
    static double realtimeSinceStartupAsDouble;
    // Seconds of the monotonic clock since start-up: every second that
    // passed, a stalled or suspended process, a locked phone or a hidden page
    // included. The frame clocks above skip most of such a gap (animations
    // must not jump); what must keep real time, like a game's countdown,
    // follows this one. Virtual on the headless backend, like the others.
    static double monotonic;
    static float timeScale;            // 1 by default; 0 freezes game time
    static float fixedDeltaTime;       // 0.02 by default
    static float fixedTime;
    static int frameCount;
    static void Reset();               // back to start-up values (tests)
};

}  // namespace engine
