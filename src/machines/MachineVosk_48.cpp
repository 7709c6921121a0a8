#include "machines/MachineVosk_48.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Image.h"
#include "game/GameLabel.h"
#include "machines/MachineScreen.h"
#include "media/SoundBank.h"
#include "toolkit/Tween.h"

namespace kavrin {

namespace {

// Held on its side, the device's x axis points down: its acceleration there
// is about -1 g. Below this the view works.
constexpr float kUpright = -0.7f;
// The share of the full turning speed a key gives the moment it is pressed.
constexpr float kKeyStart = 0.35f;

// The x Euler angle of a rotation, in -180..180 degrees (rotation order z, x, y).
float EulerX(engine::Quaternion q) {
    const float sinX = std::clamp(2 * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    return std::asin(sinX) * engine::Mathf::Rad2Deg;
}

// Uniform in [0, 1).
float Uniform01() {
    const float r = engine::Random::value();
    return r >= 1 ? 0 : r;
}

}  // namespace

bool MachineVosk_48::deviceHasGyroscope = false;

float LinearCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        const auto& [t0, v0] = keys[i - 1];
        const auto& [t1, v1] = keys[i];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
    return keys.back().second;
}

void MachineVosk_48::Start() {
    if (panoramic && panoramic->texture && panoramic->texture->wrapMode != engine::TextureWrapMode::Repeat)
        panoramic->texture->wrapMode = engine::TextureWrapMode::Repeat;
    if (noise && noise->texture) noise->texture->wrapMode = engine::TextureWrapMode::Repeat;
    _useGyro = deviceHasGyroscope;
    if (_useGyro) engine::Input::gyro().enabled = true;
    _lastNoise = engine::Time::realtimeSinceStartup;
    if (panoramic) {
        // The view's own material: its brightness flickers without touching other pictures.
        if (!panoramic->material) panoramic->material = std::make_shared<engine::Material>("UI/Emissive");
        _panoMat = panoramic->material;
    }
    if (verdict) verdict->SetActive(false);
    ChooseInstructions();
    ShowSignal(0.5f);
}

// The words fit the device: turning on the spot needs a gyroscope, holding it
// upright an accelerometer; a desktop has neither and turns with the arrows.
void MachineVosk_48::ChooseInstructions() {
    GameLabel* label = instructions ? instructions->GetComponent<GameLabel>() : nullptr;
    if (!label) return;
    label->key = _useGyro ? "ui_machine_48_text"
                 : engine::Input::accelerometerPresent ? "ui_machine_48_text_arrows"
                                                       : "ui_machine_48_text_keys";
    label->Refresh();
}

void MachineVosk_48::OnLeft(bool on) { _wantedSpeed += on ? -buttonSpeed : buttonSpeed; }
void MachineVosk_48::OnRight(bool on) { _wantedSpeed += on ? buttonSpeed : -buttonSpeed; }

float MachineVosk_48::Distance(float uvX, float dest, float tolerance) {
    const float x = uvX - std::floor(uvX);
    float d = std::fabs(x - dest);
    if (d > 0.5f) d = 1 - d;
    return d < tolerance ? 0 : d;
}

void MachineVosk_48::Update() {
    if (_success) return;
    MoveNoise();
    // Without motion sensors (a desktop) the screen counts as held upright.
    const float a = SetBrightness();
    const bool upright = !engine::Input::accelerometerPresent || a < kUpright;
    if (!_useGyro && upright) FollowArrowKeys();
    const bool viewing = _useGyro ? TurnWithGyro(upright) : TurnWithControls(upright);
    if (!viewing) return;
    const float x = panoramic ? panoramic->uvRect.x : 0;
    const float d = Distance(x, uvDest, uvTolerance);
    if (engine::EventSystem::traceUi && panoramic) TraceView();
    ShowSignal(d);
    Track(d);
    if (_success) return;
    TrackDecoys(x);
    Ping(d);
}

// The ping's loudness as bars, for a table where the sound is off.
void MachineVosk_48::ShowSignal(float d) {
    // Every bar lit only on target: the last one says "hold it here".
    const int count = static_cast<int>(signalBars.size());
    const int lit = d == 0 ? count
                           : std::clamp(static_cast<int>(sonarCurve.Evaluate(d) * static_cast<float>(count)), 0, count - 1);
    if (lit == _litBars) return;
    _litBars = lit;
    for (int i = 0; i < count; ++i)
        if (signalBars[static_cast<size_t>(i)])
            signalBars[static_cast<size_t>(i)]->color = i < lit ? engine::Color{0.55f, 0.98f, 0.63f, 1}
                                                                : engine::Color{0.16f, 0.22f, 0.18f, 1};
}

// Held as long on a mast that carries no radio as the target needs, the
// antenna hears only static: the screen says so, once for each time the
// players come to rest there.
void MachineVosk_48::TrackDecoys(float uvX) {
    bool onDecoy = false;
    for (float decoy : decoys) onDecoy = onDecoy || Distance(uvX, decoy, uvTolerance) == 0;
    if (!onDecoy) {
        _decoyTime = 0;
        _decoyTold = false;
        return;
    }
    _decoyTime += engine::Time::deltaTime;
    if (_decoyTold || _decoyTime < requiredTime) return;
    _decoyTold = true;
    if (verdict) verdict->SetActive(true);
    SoundBank::Play("beep");
}

void MachineVosk_48::MoveNoise() {
    const float now = engine::Time::realtimeSinceStartup;
    if (now - _lastNoise <= noiseDelay) return;
    if (noise) {
        noise->uvRect.x = Uniform01();
        noise->uvRect.y = Uniform01();
    }
    _lastNoise = now;
}

float MachineVosk_48::SetBrightness() {
    const float a = engine::Input::accelerometerPresent ? engine::Input::acceleration().x : -1.0f;
    const float base = minEmissive + (std::clamp(a, kUpright, 0.0f) / -kUpright + 1) * (maxEmissive - minEmissive);
    const float level = engine::Random::Range(base - emissiveVariance, base + emissiveVariance);
    if (_panoMat) _panoMat->SetColor("_Emissive", {level, level, level, 1});
    return a;
}

bool MachineVosk_48::TurnWithGyro(bool upright) {
    const engine::Quaternion att = engine::Input::gyro().attitude;
    const engine::Quaternion q{-att.w, att.x, att.y, -att.z};  // to the scene's handedness
    if (!upright) {
        _lastRotation = q;
        _wasUP = false;
        _elapsedTime = 0;
        return false;
    }
    if (_wasUP && panoramic) {
        float e = EulerX(glm::inverse(_lastRotation) * q);
        if (e > 180) e -= 360;
        panoramic->uvRect.x += e / 360;
    }
    _lastRotation = q;
    _wasUP = true;
    return true;
}

bool MachineVosk_48::TurnWithControls(bool upright) {
    if (!upright) {
        ReleaseArrowKeys();
        if (controls) controls->gameObject()->SetActive(false);
        if (_showControls.valid()) StopCoroutine(_showControls);
        _wantedSpeed = _speed = 0;
        _elapsedTime = 0;
        return false;
    }
    if (controls && !controls->gameObject()->activeSelf())
        _showControls = StartCoroutine(coShowControls().Named("MachineVosk_48.coShowControls"));
    _speed = engine::Mathf::Lerp(_speed, _wantedSpeed, _wantedSpeed == 0 ? decelSmooth : accelSmooth);
    if (panoramic) panoramic->uvRect.x += _speed * engine::Time::deltaTime;
    return true;
}

// The left and right arrow keys, held, are the left and right controls;
// a key pressed while a dialog is in front is not taken, a release always is.
void MachineVosk_48::FollowArrowKeys() {
    const bool front = engine::KeyScope::IsInFront(gameObject());
    const bool left = engine::Input::GetKey(engine::KeyCode::LeftArrow) && (front || _keyLeft);
    const bool right = engine::Input::GetKey(engine::KeyCode::RightArrow) && (front || _keyRight);
    const bool released = (_keyLeft && !left) || (_keyRight && !right);
    const bool pressed = (!_keyLeft && left) || (!_keyRight && right);
    if (left != _keyLeft) OnLeft(_keyLeft = left);
    if (right != _keyRight) OnRight(_keyRight = right);
    // Aiming with the keyboard: a key moves the view at once (a tap nudges
    // it) and a key let go stops it where it is, on the mark, not a glide
    // past it. Held longer, it speeds up as the controls do.
    if (pressed) _speed = _wantedSpeed * kKeyStart;
    if (released && _wantedSpeed == 0) _speed = 0;
}

void MachineVosk_48::ReleaseArrowKeys() {
    if (_keyLeft) OnLeft(_keyLeft = false);
    if (_keyRight) OnRight(_keyRight = false);
}

void MachineVosk_48::OnDrag(engine::PointerEventData& e) {
    if (_success || !panoramic || e.button != 0) return;
    auto* rt = panoramic->rectTransform();
    if (!rt || !rt->ContainsWorldPoint(e.pressPosition)) return;
    const float width = rt->worldRect().width;
    if (width <= 0) return;
    // Pushing the picture by its own width turns the view by what it shows.
    panoramic->uvRect.x -= e.delta.x / width * panoramic->uvRect.width;
}

// The view direction in hundredths of a turn, when it changes (a run can
// follow the players' search).
void MachineVosk_48::TraceView() {
    const float x = panoramic->uvRect.x - std::floor(panoramic->uvRect.x);
    const int hundredths = static_cast<int>(std::lround(x * 100)) % 100;
    if (hundredths == _tracedView) return;
    _tracedView = hundredths;
    engine::Log::Info("UI antenna view " + std::to_string(hundredths));
}

void MachineVosk_48::Track(float d) {
    if (verdict && d == 0) verdict->SetActive(false);
    if (d != 0) {
        _elapsedTime = 0;
        return;
    }
    _elapsedTime += engine::Time::deltaTime;
    if (_elapsedTime >= requiredTime) OnSuccess();
}

void MachineVosk_48::Ping(float d) {
    const float now = engine::Time::realtimeSinceStartup;
    if (now < _nextSonarTime || !_audio) return;
    _audio->volume = sonarCurve.Evaluate(d);
    if (_audio->clip) _audio->Play();
    _nextSonarTime = now + (_audio->clip ? _audio->clip->length : 0) + sonarDelay;
}

engine::Sequence MachineVosk_48::coShowControls() {
    engine::Ref<engine::CanvasGroup> group = controls;
    group->gameObject()->SetActive(true);
    group->alpha = 0;
    group->interactable = false;
    // Made in a statement of its own: g++ 12 frees a capturing lambda's
    // captures twice when the lambda stands inside the co_yield expression,
    // which here released the controls' handle one time too many.
    engine::Sequence fade = Nolvarine::Tween::coTween(
        1.0f, [group](float k) { if (group) group->alpha = k; }, &Nolvarine::Tween::easeInOutCubic);
    co_yield std::move(fade);
    if (group) group->interactable = true;
}

void MachineVosk_48::OnSuccess() {
    if (_success) return;
    _success = true;
    if (_screen) _screen->ShowSolution(0, std::string());
}

void MachineVosk_48::OnQuit() { Quit(); }

}  // namespace kavrin
