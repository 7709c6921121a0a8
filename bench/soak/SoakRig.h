#pragma once
// The real program's scenes on the real renderer (SDL's offscreen driver:
// GL with no X server), driven frame by frame on an accelerated clock: the
// frames run back to back, each one told how much time passed. Presses go
// through the same pointer input the window feeds.
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {
class Button;
class GameObject;
}

namespace soak {

class Rig {
public:
    Rig(int width, int height);
    ~Rig();
    // `seconds` of play in frames of `dt` (the loop's idle tick is 0.2 s).
    void Run(double seconds, float dt = 0.2f);
    void Frames(int n, float dt = 1.0f / 60.0f);
    // A player's tap on the element's centre; false when it is not shown or
    // something else takes presses there.
    bool Tap(engine::GameObject* element);
    bool Tap(engine::Button* button);
    engine::Button* FindButton(engine::GameObject* root, const std::string& name);
    // Switches scene and lets it settle for `seconds`.
    void Open(const std::string& scene, double seconds);
    engine::SdlBackend& backend() { return *_backend; }

private:
    std::string _data;
    std::unique_ptr<engine::SdlBackend> _backend;
};

double RssMb();
// "name: value unit", the form every benchmark ends with.
void Figure(const std::string& name, double value, const std::string& unit);

}  // namespace soak
