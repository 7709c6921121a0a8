#pragma once
// The cloister maze: a marker walks a maze drawn flat on the panel. The
// players can only send it forward to the next crossing or turn it left;
// every move runs on by itself to the next crossing. A crossing with no way
// ahead and none to the left is a dead end: a thud and a word say so, the
// screen fades and the marker starts again at the entrance. Reaching the
// exit solves the machine.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "machines/Machine.h"

namespace engine {
class AudioClip;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace kavrin {

class MachineTalmor_88 : public Machine {
public:
    struct Crossing {
        engine::Ref<engine::Transform> transform;            // its place on the panel
        std::vector<engine::Ref<engine::Transform>> links;   // the crossings reachable from it
    };

    engine::Ref<engine::CanvasGroup> intro;
    std::vector<Crossing> maze;
    // Its anchors sit on the parent's pivot, so its anchored position is its
    // local position; every crossing shares its parent.
    engine::Ref<engine::RectTransform> player;
    float forwardSpeed = 100;     // panel units per second
    float rotationDuration = 1;   // seconds of a quarter turn
    engine::Ref<engine::Transform> entrance;
    engine::Ref<engine::Transform> exit;
    engine::Ref<engine::Button> buttonForward;
    engine::Ref<engine::Button> buttonLeft;
    engine::Ref<engine::CanvasGroup> fadeScreen;
    std::shared_ptr<engine::AudioClip> nextSound;
    std::shared_ptr<engine::AudioClip> directionSound;
    // Shown, with its sound, from a dead end until the marker walks again.
    engine::Ref<engine::GameObject> deadEndNotice;
    std::shared_ptr<engine::AudioClip> deadEndSound;
    std::vector<engine::Ref<engine::Button>> hintButtons;

    void Awake() override;

    void OnIntroNext();
    void OnButtonForward();
    void OnButtonLeft();
    void OnClear();
    void OnQuit();
    void OnSuccess();

    // The crossing reached from the current one in `direction` (index into
    // `maze`, -1 for none).
    int GetCrossing(engine::Vector2 direction) const;
    engine::Vector2 Facing() const;
    engine::Vector2 Left() const;
    int crossing() const { return _crossing; }
    engine::CanvasGroup* controls() const { return _controls.get(); }

private:
    bool ComputeDest();
    void UpdateControls();
    int IndexOf(const engine::Transform* t) const;
    void PlaceMarker(engine::Vector2 at);
    void StartMove();
    void StartReset(bool fade, bool deadEnd = false);
    void ShowDeadEnd(bool shown);

    engine::Sequence coMoveForward();
    engine::Sequence coTurnLeft();
    engine::Sequence coReset(bool fade, bool deadEnd);
    engine::Sequence coIntroOut();

    engine::Ref<engine::CanvasGroup> _controls;
    int _crossing = -1;
    int _dest = -1;
    engine::Coroutine _move;   // the walk or turn in progress
    engine::Coroutine _reset;  // the way back to the entrance
};

}  // namespace kavrin
