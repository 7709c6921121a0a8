#include "Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 g(5489u);
    return g;
}
// 24 random bits as a float in [0, 1): portable, unlike the standard distributions.
float Unit() { return static_cast<float>(Gen()() >> 8) * (1.0f / 16777216.0f); }
}  // namespace

void Random::InitState(unsigned seed) { Gen().seed(seed); }
float Random::value() { return Unit(); }
float Random::Range(float min, float max) { return min + (max - min) * Unit(); }
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<unsigned long long>(static_cast<long long>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<long long>(Gen()() % span));
}
}  // namespace engine
