#pragma once
namespace engine {
// One seeded generator for the whole program; tests seed it for repeatable picks.
struct Random {
    static void InitState(unsigned seed);
    static float value();                 // [0, 1]
    static float Range(float min, float max);  // [min, max]
    static int Range(int min, int maxExclusive);  // [min, max)
};
}  // namespace engine
