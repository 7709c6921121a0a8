/*
 * Walks a marker through a graph of crossings with two commands, forward and left. A walk ends at
 * the exit or in UpdateControls, which enables the buttons for the ways that exist or starts
 * coReset at a dead end; a turn and a reset both go on into the next walk when a crossing lies
 * ahead. _crossing holds the last place reached, _dest carries the chosen target into
 * coMoveForward, and the handles _move and _reset let OnClear stop a walk, turn or reset. The
 * controls are off while one of these runs.
 */
#include "machines/MachineTalmor_88.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "machines/MachineScreen.h"
#include "toolkit/Globals.h"
#include "toolkit/Tween.h"

namespace kavrin {

namespace {

using Nolvarine::Tween;

// A crossing lies ahead when it is within about 41 degrees of the facing:
// the maze is drawn by hand, so corridors need not be exactly straight.
constexpr float kAhead = 0.75f;

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
    // A quaternion and its negative are the same rotation, so flipping one changes the path and
    // not the goal. Halfway between upright and a quarter turn the normalised blend is about
    // (0.92, 0, 0, 0.38), which is 45 degrees.
    if (glm::dot(a, b) < 0) b = -b;  // the short way round
    return glm::normalize(engine::Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                             a.z + (b.z - a.z) * t));
}

engine::Sequence Fade(engine::CanvasGroup* group, float from, float to) {
    engine::Ref<engine::CanvasGroup> g(group);
    return Tween::coTweenLerp<float>(0.5f, from, to, [g](float a) { if (g) g->alpha = a; }, &Tween::easeInOutCubic);
}

void SetInteractable(engine::CanvasGroup* g, bool on) {
    if (g) g->interactable = on;
}

}  // namespace

void MachineTalmor_88::Awake() {
    Machine::Awake();
    if (buttonForward) _controls = buttonForward->GetComponentInParent<engine::CanvasGroup>();
    SetInteractable(_controls.get(), false);
    if (entrance) PlaceMarker(Flat(entrance->localPosition));
    if (player) player->localRotation = engine::Quaternion(1, 0, 0, 0);
    _crossing = IndexOf(entrance.get());
    SetupCardHintButtons(hintButtons, true);
}

int MachineTalmor_88::IndexOf(const engine::Transform* t) const {
    if (!t) return -1;
    for (size_t i = 0; i < maze.size(); ++i)
        if (maze[i].transform.get() == t) return static_cast<int>(i);
    return -1;
}

void MachineTalmor_88::PlaceMarker(engine::Vector2 at) {
    if (!player) return;
    // Both at once, so the next layout pass reads no stale position.
    player->anchoredPosition = at;
    player->localPosition = {at.x, at.y, player->localPosition.z};
}

engine::Vector2 MachineTalmor_88::Facing() const {
    return player ? Flat(player->localRotation * engine::Vector3(0, 1, 0)) : engine::Vector2(0, 1);
}

engine::Vector2 MachineTalmor_88::Left() const {
    return player ? Flat(player->localRotation * engine::Vector3(-1, 0, 0)) : engine::Vector2(-1, 0);
}

// Takes the first link in list order that lies in the cone, not the straightest one. Facing (0,
// 1), an offset of (30, 40) scales to (0.6, 0.8) and scores 0.8, which passes 0.75; (40, 30)
// scores 0.6 and does not. The cones ahead and to the left cannot overlap, being 90 degrees apart
// and about 41 wide on each side.
int MachineTalmor_88::GetCrossing(engine::Vector2 direction) const {
    if (_crossing < 0 || !maze[static_cast<size_t>(_crossing)].transform) return -1;
    const Crossing& from = maze[static_cast<size_t>(_crossing)];
    const engine::Vector2 origin = Flat(from.transform->localPosition);
    for (const auto& link : from.links) {
        if (!link) continue;
        const engine::Vector2 d = Flat(link->localPosition) - origin;
        const float length = glm::length(d);
        if (length <= 0) continue;  // a crossing linked to its own place leads nowhere
        if (glm::dot(d / length, direction) > kAhead) return IndexOf(link.get());
    }
    return -1;
}

bool MachineTalmor_88::ComputeDest() {
    _dest = GetCrossing(Facing());
    return _dest >= 0;
}

void MachineTalmor_88::UpdateControls() {
    // The way back and a way to the right are not considered: a crossing that links only to those
    // counts as a dead end and sends the marker back to the entrance.
    const bool ahead = GetCrossing(Facing()) >= 0;
    const bool left = GetCrossing(Left()) >= 0;
    if (buttonForward) buttonForward->interactable = ahead;
    if (buttonLeft) buttonLeft->interactable = left;
    if (ahead || left) {
        SetInteractable(_controls.get(), true);
        return;
    }
    StartReset(true, true);
}

void MachineTalmor_88::StartMove() { _move = StartCoroutine(coMoveForward().Named("MachineTalmor_88.coMoveForward")); }

void MachineTalmor_88::StartReset(bool fade, bool deadEnd) {
    _reset = StartCoroutine(coReset(fade, deadEnd).Named("MachineTalmor_88.coReset"));
}

void MachineTalmor_88::ShowDeadEnd(bool shown) {
    if (deadEndNotice) deadEndNotice->SetActive(shown);
}

engine::Sequence MachineTalmor_88::coMoveForward() {
    SetInteractable(_controls.get(), false);
    if (_dest < 0 || !player || !maze[static_cast<size_t>(_dest)].transform) co_return;
    // The walk's time follows from its length: 250 units at a speed of 100 take 2.5 seconds.
    const engine::Vector2 start = Flat(player->localPosition);
    const engine::Vector2 end = Flat(maze[static_cast<size_t>(_dest)].transform->localPosition);
    // A speed of zero would never arrive: the marker jumps instead.
    const float duration = forwardSpeed > 0 ? glm::length(end - start) / forwardSpeed : 0;
    engine::Ref<MachineTalmor_88> self(this);
    engine::Sequence walk = Tween::coTweenLerp<engine::Vector2>(duration, start, end, [self](engine::Vector2 p) {
        if (self) self->PlaceMarker(p);
    });
    co_yield std::move(walk);
    // The crossing changes only on arrival. A walk stopped midway leaves the old one, which
    // coReset then overwrites with the entrance.
    _crossing = _dest;
    // Tested before UpdateControls, since an exit with no onward link would otherwise count as a
    // dead end.
    if (exit && maze[static_cast<size_t>(_crossing)].transform == exit) {
        OnSuccess();
        co_return;
    }
    UpdateControls();
}

engine::Sequence MachineTalmor_88::coTurnLeft() {
    SetInteractable(_controls.get(), false);
    if (!player) co_return;
    const engine::Quaternion from = player->localRotation;
    // Counter-clockwise on screen: a facing of (0, 1) becomes (-1, 0).
    const engine::Quaternion to = from * glm::angleAxis(engine::Mathf::PI / 2, engine::Vector3(0, 0, 1));
    engine::Ref<engine::RectTransform> marker = player;
    engine::Sequence turn = Tween::coTween(rotationDuration, [marker, from, to](float t) {
        if (marker) marker->localRotation = Nlerp(from, to, t);
    }, &Tween::easeInOutCubic);
    co_yield std::move(turn);
    // The marker now faces what Left() gave before the turn, so the crossing found is the one that
    // enabled the left button.
    if (ComputeDest()) StartMove();
}

engine::Sequence MachineTalmor_88::coReset(bool fade, bool deadEnd) {
    SetInteractable(_controls.get(), false);
    // Called with false too: when OnClear stops a reset halfway, that reset's closing call never
    // runs, and this one takes the notice down.
    ShowDeadEnd(deadEnd);
    if (deadEnd) PlayClip(deadEndSound);
    engine::Ref<engine::CanvasGroup> cover = fadeScreen;
    if (fade && cover) {
        cover->gameObject()->SetActive(true);
        co_yield Fade(cover.get(), 0, 1);
    }
    // With a fade, the marker is put back while the cover is fully opaque, so the players do not
    // see it jump.
    _crossing = IndexOf(entrance.get());
    if (entrance) PlaceMarker(Flat(entrance->localPosition));
    if (player) player->localRotation = engine::Quaternion(1, 0, 0, 0);
    if (fade && cover) {
        co_yield Fade(cover.get(), 1, 0);
        cover->gameObject()->SetActive(false);
    }
    co_yield engine::WaitForSeconds(1.0f);
    ShowDeadEnd(false);
    if (ComputeDest()) StartMove();
}

engine::Sequence MachineTalmor_88::coIntroOut() {
    engine::Ref<engine::CanvasGroup> panel = intro;
    if (panel) co_yield Fade(panel.get(), 1, 0);
    if (panel) panel->gameObject()->SetActive(false);
    // The first walk begins through the reset too, without cover or notice, since Awake has
    // already put the marker at the entrance.
    StartReset(false, false);
}

void MachineTalmor_88::OnIntroNext() {
    PlayClip(nextSound);
    // One press only: a second one would send two markers on their way.
    SetInteractable(intro.get(), false);
    StartCoroutine(coIntroOut().Named("MachineTalmor_88.coIntroOut"));
}

void MachineTalmor_88::OnButtonForward() {
    PlayClip(directionSound);
    if (ComputeDest()) StartMove();
}

void MachineTalmor_88::OnButtonLeft() {
    PlayClip(directionSound);
    _move = StartCoroutine(coTurnLeft().Named("MachineTalmor_88.coTurnLeft"));
}

void MachineTalmor_88::OnClear() {
    PlayClip(nextSound);
    // The walk in progress ends here: left running, it would carry the marker
    // away from the entrance once the fade had put it back there.
    StopCoroutine(_move);
    // Two resets side by side would each start a walk of their own.
    StopCoroutine(_reset);
    StartReset(true, false);
}

void MachineTalmor_88::OnQuit() { Quit(); }

void MachineTalmor_88::OnSuccess() {
    SetInteractable(_controls.get(), false);
    if (_screen) _screen->ShowSolution(0, std::string());
}

}  // namespace kavrin
