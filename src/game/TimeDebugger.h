#pragma once
// A testing panel that speeds up the countdown (the controller's integer time
// factor) so that reminders, events and the end can be tried without waiting.
// Its object switches itself off at creation; the scene decides what turns it on.
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace kavrin {

class Adventure;

class TimeDebugger : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timeFactorText;

    void Awake() override;
    void Start() override;
    void OnSwitchTimeDebugger();
    void AccelerateTime();
    void DecelerateTime();

    // The speeds offered: 1, then steps of 4 up to kMaxFactor.
    static constexpr int kMaxFactor = 400;
    static int Accelerated(int factor) { return factor == 1 ? 4 : factor + 4 > kMaxFactor ? factor : factor + 4; }
    static int Decelerated(int factor) { return factor - 4 > 1 ? factor - 4 : 1; }
    static bool Offered(int factor) { return factor == 1 || (factor >= 4 && factor <= kMaxFactor && factor % 4 == 0); }
    bool rootShown() const;

private:
    void Init();
    void UpdateText();
    engine::Ref<engine::GameObject> _root;
    engine::Ref<Adventure> _adventure;
    bool _initialised = false;
};

}  // namespace kavrin
