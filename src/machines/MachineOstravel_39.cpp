/*
 * Runs a first-person walk through a 3D maze that is rendered into a texture on the machine's
 * panel. `_waypoint` and the player's facing decide everything: ComputePossibilities derives the
 * reachable neighbours from them and shows the matching buttons, and a button starts a coroutine
 * that hides the controls, moves the player, updates the state and computes again. Beside an
 * alcove a turn switches `_facingCell`, which changes what the forward button means. Start builds
 * the view, Update adds footsteps while `_walking` is set, and Release takes the maze and the
 * texture down.
 */
#include "machines/MachineOstravel_39.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "machines/BezierSpline.h"
#include "machines/MachineScreen.h"
#include "media/SoundBank.h"
#include "toolkit/Shown.h"
#include "toolkit/Tween.h"

namespace kavrin {

using Nolvarine::SetShown;

namespace {

using Nolvarine::Tween;

const engine::Vector3 kUp{0, 1, 0};
// Waypoints are placed by hand: a link this close to a direction lies in it.
const float kLinkTolerance = 5 * engine::Mathf::Deg2Rad;
// Far from the interface, so the machine's camera sees the maze only.
const engine::Vector3 kMazePlace{1000, 1000, 1000};

engine::Quaternion Yaw(float degrees) { return glm::angleAxis(degrees * engine::Mathf::Deg2Rad, kUp); }

// A quaternion and its negative are the same rotation. When the dot product is negative, flipping
// one makes the blend take the shorter way round; normalising brings the result back to a valid
// rotation.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(engine::Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                             a.z + (b.z - a.z) * t));
}

float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    // Both vectors must have length one. Rounding can push their dot product slightly past 1,
    // where acos would give NaN, hence the clamp.
    return std::acos(engine::Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f));
}

}  // namespace

void MachineOstravel_39::Start() {
    // Leaving here keeps `_player` empty and `_waypoint` at -1, and the movement coroutines then
    // end without moving anything.
    if (!root3D || !playerCam || waypoints.empty()) {
        engine::Log::Error("the galleries have no maze, camera or waypoints");
        return;
    }
    engine::Transform* root = root3D->transform();
    // Without a parent the maze takes neither place nor scale from the interface. It is also no
    // longer under the machine, so Release has to destroy it explicitly.
    root->SetParent(nullptr);
    root->localScale = {1, 1, 1};
    root->SetPosition(kMazePlace);

    _player = playerCam->transform();
    if (turnSpline) _splineTrans = turnSpline->transform();

    _rt = std::make_shared<engine::RenderTexture>(engine::Screen::width, engine::Screen::height, 16);
    playerCam->targetTexture = _rt;
    if (cameraImage) {
        cameraImage->texture = _rt;
        // Shows the middle of the picture at the image's own proportions
        // rather than squeezing the whole screen-shaped picture into it.
        auto* rt = dynamic_cast<engine::RectTransform*>(cameraImage->transform());
        const engine::Rect r = rt ? rt->rect() : engine::Rect{};
        const float picture = static_cast<float>(_rt->width()) / static_cast<float>(std::max(1, _rt->height()));
        if (r.width > 0 && r.height > 0) {
            const float image = r.width / r.height;
            // The wider of the two shapes decides which side is cropped. For a 16:9 picture
            // (1.78), an image of shape 2.0 shows 0.89 of the height, starting at 0.056; a square
            // image shows 0.56 of the width, starting at 0.22.
            if (image > picture) {
                const float h = picture / image;
                cameraImage->uvRect = {0, (1 - h) / 2, 1, h};
            } else {
                const float w = image / picture;
                cameraImage->uvRect = {(1 - w) / 2, 0, w, 1};
            }
        }
    }
    if (buttonForward) _buttonGroup = buttonForward->GetComponentInParent<engine::CanvasGroup>();
    Reset();
}

int MachineOstravel_39::IndexOf(const engine::Transform* t) const {
    if (!t) return -1;
    for (size_t i = 0; i < waypoints.size(); ++i)
        if (waypoints[i].transform.get() == t) return static_cast<int>(i);
    return -1;
}

engine::Vector3 MachineOstravel_39::Forward() const { return _player ? _player->forward() : engine::Vector3(0, 0, 1); }

void MachineOstravel_39::Reset() {
    HideControls();
    _facingCell = false;
    _waypoint = IndexOf(startPoint.get());
    // IndexOf gives -1 for an empty reference, so past this check `startPoint` can be used without
    // another test.
    if (_waypoint < 0 || !_player) {
        engine::Log::Error("the galleries' start is not one of their waypoints");
        return;
    }
    _player->SetPosition(startPoint->position());
    _player->SetRotation(startPoint->rotation());
    ComputePossibilities(false);
}

// The first link within the tolerance wins: one 3 degrees off is taken, one 6 degrees off is
// passed over. Links lying on the waypoint itself have no direction and are skipped. A matching
// link that is not in `waypoints` also gives -1.
int MachineOstravel_39::GetWaypoint(int from, engine::Vector3 direction) const {
    if (from < 0 || from >= static_cast<int>(waypoints.size())) return -1;
    const Waypoint& w = waypoints[static_cast<size_t>(from)];
    if (!w.transform) return -1;
    const engine::Vector3 origin = w.transform->position();
    const float dl = glm::length(direction);
    if (dl <= 0) return -1;
    direction /= dl;
    for (const auto& link : w.links) {
        if (!link) continue;
        const engine::Vector3 d = link->position() - origin;
        const float length = glm::length(d);
        if (length <= 0) continue;
        if (AngleBetween(d / length, direction) < kLinkTolerance) return IndexOf(link.get());
    }
    return -1;
}

void MachineOstravel_39::HideControls() {
    // A fade still running would make the buttons visible and usable again in the middle of a
    // move, so it is stopped before they are hidden.
    StopCoroutine(_showControls);
    if (!_buttonGroup) return;
    _buttonGroup->interactable = false;
    _buttonGroup->alpha = 0;
}

void MachineOstravel_39::ComputePossibilities(bool autoMove) {
    const engine::Vector3 fwd = Forward();
    // Side ways are looked for on the diagonals, because a curved turn ends at the diagonal
    // neighbour. Facing (0, 0, 1), a yaw of 45 gives about (0.71, 0, 0.71), to the right, and -45
    // gives the left.
    _forwardPoint = GetWaypoint(_waypoint, fwd);
    _leftPoint = GetWaypoint(_waypoint, Yaw(-45) * fwd);
    _rightPoint = GetWaypoint(_waypoint, Yaw(45) * fwd);
    SetShown(buttonForward, _forwardPoint >= 0);
    SetShown(buttonLeft, _leftPoint >= 0);
    SetShown(buttonRight, _rightPoint >= 0);

    const Waypoint* w = _waypoint >= 0 ? &waypoints[static_cast<size_t>(_waypoint)] : nullptr;
    if (w && w->cell && w->transform && _player) {
        // The side toward the alcove, even with no way on that side.
        const engine::Vector3 d = w->cell->position() - w->transform->position();
        // Undoing the player's rotation puts the alcove in the player's own frame, where positive
        // x is the right. The same alcove is therefore offered on the other side when the players
        // come from the other end.
        const engine::Vector3 local = glm::inverse(_player->rotation()) * d;
        if (local.x > 0)
            SetShown(buttonRight, true);
        else
            SetShown(buttonLeft, true);
    }
    auto shown = [](const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); };
    // Forward as the only choice means a corridor: the walk goes on with the controls still
    // hidden. coForward calls back here on arrival, so the chain runs until there is a choice, an
    // alcove or a dead end.
    if (autoMove && shown(buttonForward) && !shown(buttonLeft) && !shown(buttonRight)) {
        StartCoroutine(coForward().Named("MachineOstravel_39.coForward"));
        return;
    }
    // This tests the waypoints found, not the buttons shown, so a dead end with an alcove offers
    // the way back as well.
    SetShown(buttonBackward, _forwardPoint < 0 && _leftPoint < 0 && _rightPoint < 0);
    _showControls = StartCoroutine(coShowControls().Named("MachineOstravel_39.coShowControls"));
}

// Facing an alcove, the players look across the passage, so its two ways lie at 90 degrees rather
// than 45. Forward is shown whatever lies ahead, because it now chooses the alcove.
void MachineOstravel_39::FacingCell() {
    _facingCell = true;
    const engine::Vector3 fwd = Forward();
    _leftPoint = GetWaypoint(_waypoint, Yaw(-90) * fwd);
    _rightPoint = GetWaypoint(_waypoint, Yaw(90) * fwd);
    SetShown(buttonBackward, false);
    SetShown(buttonForward, true);
    SetShown(buttonLeft, _leftPoint >= 0);
    SetShown(buttonRight, _rightPoint >= 0);
    _showControls = StartCoroutine(coShowControls().Named("MachineOstravel_39.coShowControls"));
}

engine::Sequence MachineOstravel_39::coShowControls() {
    engine::Ref<engine::CanvasGroup> g = _buttonGroup;
    if (!g) co_return;
    engine::Sequence fade = Tween::coTweenLerp<float>(
        0.5f, 0, 1, [g](float a) { if (g) g->alpha = a; }, &Tween::easeInOutCubic);
    co_yield std::move(fade);
    // The buttons accept clicks only once fully faded in, so no second move can be started during
    // the fade.
    if (g) g->interactable = true;
}

engine::Sequence MachineOstravel_39::coForward() {
    HideControls();
    if (_waypoint < 0 || !_player) co_return;
    // This comes before any use of `_forwardPoint`, which FacingCell leaves at its earlier value.
    // The right alcove ends the machine with the controls still hidden.
    if (_facingCell) {
        if (destPoint && waypoints[static_cast<size_t>(_waypoint)].transform == destPoint) {
            if (_screen) _screen->ShowSolution(0, std::string());
            co_return;
        }
        engine::Coroutine error = MachineError();
        // Waits until the alert is closed; only then do the controls return, with the players
        // still facing the same alcove.
        co_yield error;
        FacingCell();
        co_return;
    }
    const int target = _forwardPoint;
    if (target < 0 || !waypoints[static_cast<size_t>(target)].transform) {
        ComputePossibilities(false);
        co_return;
    }
    const engine::Vector3 start = _player->position();
    const engine::Vector3 end = waypoints[static_cast<size_t>(target)].transform->position();
    // A speed of zero would never arrive: the walk is then a jump.
    const float duration = moveSpeed > 0 ? glm::length(end - start) / moveSpeed : 0;
    // Update plays footsteps while this is set. Zeroing the time lets the first step sound at
    // once, provided the game clock is already past `stepSoundFreq`.
    _walking = true;
    _lastStepSoundTime = 0;
    engine::Ref<engine::Transform> p = _player;
    engine::Sequence walk = Tween::coTweenLerp<engine::Vector3>(duration, start, end, [p](engine::Vector3 at) {
        if (p) p->SetPosition(at);
    });
    co_yield std::move(walk);
    _walking = false;
    // The waypoint changes only on arrival and before the next computation, which reads it to find
    // the new neighbours.
    _waypoint = target;
    ComputePossibilities(true);
}

engine::Sequence MachineOstravel_39::coRotate(engine::Quaternion to, float duration) {
    engine::Ref<engine::Transform> p = _player;
    if (!p) co_return;
    const engine::Quaternion from = p->localRotation;
    engine::Sequence turn = Tween::coTween(duration, [p, from, to](float t) {
        if (p) p->localRotation = Nlerp(from, to, t);
    }, &Tween::easeInOutCubic);
    co_yield std::move(turn);
}

engine::Sequence MachineOstravel_39::coTurn(bool left) {
    HideControls();
    if (_waypoint < 0 || !_player) co_return;
    // Tested before the side ways, so a waypoint with an alcove never uses the curve. Each quarter
    // turn takes half of `turnDuration` and switches between facing the alcove and looking along
    // the passage.
    if (waypoints[static_cast<size_t>(_waypoint)].cell) {
        // Beside an alcove the players turn on the spot.
        co_yield coRotate(Yaw(left ? -90.0f : 90.0f) * _player->localRotation, turnDuration * 0.5f);
        if (!_facingCell) {
            FacingCell();
        } else {
            _facingCell = false;
            ComputePossibilities(true);
        }
        co_return;
    }
    const int target = left ? _leftPoint : _rightPoint;
    engine::Ref<BezierSpline> spline = turnSpline;
    if (target < 0 || !spline || !_splineTrans) {
        ComputePossibilities(false);
        co_return;
    }
    // The curve starts at the player, heading its way; mirrored for the right.
    _splineTrans->localPosition = _player->localPosition;
    // For a level player this lays the curve's own x axis along the player's forward direction and
    // its z axis to the left. Scaling z by -1 therefore mirrors the curve to the right. The copied
    // values are local, so they fit only if player and curve share the same parent space.
    _splineTrans->localRotation = Yaw(-90) * _player->localRotation;
    _splineTrans->localScale = {1, 1, left ? 1.0f : -1.0f};
    _walking = true;
    _lastStepSoundTime = 0;
    engine::Ref<engine::Transform> p = _player;
    engine::Sequence curve = Tween::coTween(turnDuration, [p, spline](float t) {
        if (!p || !spline) return;
        p->SetPosition(spline->GetPoint(t));
        // Looking along the tangent turns the player with the curve, so the move ends facing the
        // new direction and no separate rotation is needed.
        p->SetRotation(glm::quatLookAtLH(spline->GetDirection(t), kUp));
    });
    co_yield std::move(curve);
    _walking = false;
    _waypoint = target;
    ComputePossibilities(true);
}

engine::Sequence MachineOstravel_39::coTurnBack() {
    HideControls();
    if (!_player) co_return;
    co_yield coRotate(Yaw(-180) * _player->localRotation, turnDuration);
    // With automatic walking on, a turn in a dead end leads straight back through the corridor to
    // the next choice.
    ComputePossibilities(true);
}

void MachineOstravel_39::Update() {
    if (!_walking || stepSounds.empty() || !_audio) return;
    // The clock is read against the last step, so steps are always more than `stepSoundFreq`
    // seconds apart, whatever the frame rate.
    if (engine::Time::time - _lastStepSoundTime <= stepSoundFreq) return;
    _lastStepSoundTime = engine::Time::time;
    _audio->clip = stepSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stepSounds.size())))];
    if (_audio->clip) _audio->Play();
}

void MachineOstravel_39::OnButtonForward() { StartCoroutine(coForward().Named("MachineOstravel_39.coForward")); }
void MachineOstravel_39::OnButtonLeft() { StartCoroutine(coTurn(true).Named("MachineOstravel_39.coTurn")); }
void MachineOstravel_39::OnButtonRight() { StartCoroutine(coTurn(false).Named("MachineOstravel_39.coTurn")); }
void MachineOstravel_39::OnButtonBackward() { StartCoroutine(coTurnBack().Named("MachineOstravel_39.coTurnBack")); }
void MachineOstravel_39::OnButtonError() { StartCoroutine(coError().Named("MachineOstravel_39.coError")); }
void MachineOstravel_39::OnButtonSuccess() { StartCoroutine(coSuccess().Named("MachineOstravel_39.coSuccess")); }

engine::Sequence MachineOstravel_39::coError() {
    SoundBank::Play("click");
    engine::Ref<engine::CanvasGroup> g = panel;
    // The whole panel is blocked from the click until the alert is closed, so the answer cannot be
    // sent twice and cost a second minute.
    if (g) g->interactable = false;
    co_yield engine::WaitForSeconds(0.5f);
    engine::Coroutine error = MachineError();
    co_yield error;
    if (g) g->interactable = true;
}

engine::Sequence MachineOstravel_39::coSuccess() {
    SoundBank::Play("click");
    // Unlike after an error, the panel is not opened again: the solution follows.
    if (panel) panel->interactable = false;
    co_yield engine::WaitForSeconds(0.5f);
    if (_screen) _screen->ShowSolution(0, std::string());
}

// Reached from both OnQuit and OnDestroy. Each reference is cleared after use, so the second call
// finds nothing left to do. The image lets go of the texture before it is released, so it does not
// go on drawing from it.
void MachineOstravel_39::Release() {
    if (root3D) engine::Object::Destroy(root3D.get());
    root3D = nullptr;
    if (cameraImage) cameraImage->texture = nullptr;
    if (_rt) _rt->Release();
    _rt.reset();
}

void MachineOstravel_39::OnQuit() {
    Release();
    Quit();
}

void MachineOstravel_39::OnDestroy() { Release(); }

}  // namespace kavrin
