#pragma once
// The galleries: a first-person walk through a small maze below the mine.
// A camera inside the maze renders into a texture the panel shows; the
// players walk from waypoint to waypoint with four buttons (forward, left,
// right, turn back), and through corridors without stopping. Beside some
// waypoints an alcove opens: facing it and pressing forward chooses it, the
// right one solves the machine, any other costs a minute.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "machines/Machine.h"

namespace engine {
class AudioClip;
class Camera;
class CanvasGroup;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace kavrin {

class BezierSpline;

class MachineOstravel_39 : public Machine {
public:
    struct Waypoint {
        engine::Ref<engine::Transform> transform;            // its place in the maze
        std::vector<engine::Ref<engine::Transform>> links;   // the waypoints reachable from it
        engine::Ref<engine::Transform> cell;                 // the alcove beside it, or none
    };

    engine::Ref<engine::GameObject> root3D;
    engine::Ref<engine::Camera> playerCam;  // its transform is the player
    std::vector<Waypoint> waypoints;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> destPoint;  // beside the right alcove
    float moveSpeed = 1;                       // maze units per second
    // The curve of a quarter turn: from the player to the diagonal neighbour,
    // ending turned a quarter turn to the left (mirrored for the right).
    engine::Ref<BezierSpline> turnSpline;
    float turnDuration = 2;
    engine::Ref<engine::RawImage> cameraImage;
    engine::Ref<engine::Button> buttonForward;
    engine::Ref<engine::Button> buttonLeft;
    engine::Ref<engine::Button> buttonRight;
    engine::Ref<engine::Button> buttonBackward;
    engine::Ref<engine::CanvasGroup> panel;
    std::vector<std::shared_ptr<engine::AudioClip>> stepSounds;
    float stepSoundFreq = 1;  // least seconds between two footsteps

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnButtonForward();
    void OnButtonLeft();
    void OnButtonRight();
    void OnButtonBackward();
    void OnButtonError();
    void OnButtonSuccess();
    void OnQuit();

    // The waypoint linked from `from` within 5 degrees of `direction` (index
    // into `waypoints`, -1 for none).
    int GetWaypoint(int from, engine::Vector3 direction) const;
    int waypoint() const { return _waypoint; }
    bool facingCell() const { return _facingCell; }
    engine::Transform* player() const { return _player.get(); }
    engine::CanvasGroup* buttonGroup() const { return _buttonGroup.get(); }
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return _rt; }

private:
    void Reset();
    void ComputePossibilities(bool autoMove);
    void FacingCell();
    void HideControls();
    int IndexOf(const engine::Transform* t) const;
    engine::Vector3 Forward() const;
    void Release();

    engine::Sequence coShowControls();
    engine::Sequence coForward();
    engine::Sequence coTurn(bool left);
    engine::Sequence coTurnBack();
    engine::Sequence coRotate(engine::Quaternion to, float duration);
    engine::Sequence coError();
    engine::Sequence coSuccess();

    engine::Ref<engine::Transform> _player;
    engine::Ref<engine::Transform> _splineTrans;
    std::shared_ptr<engine::RenderTexture> _rt;
    int _waypoint = -1;
    int _forwardPoint = -1;
    int _leftPoint = -1;
    int _rightPoint = -1;
    engine::Ref<engine::CanvasGroup> _buttonGroup;
    bool _facingCell = false;
    bool _walking = false;
    float _lastStepSoundTime = 0;
    engine::Coroutine _showControls;
};

}  // namespace kavrin
