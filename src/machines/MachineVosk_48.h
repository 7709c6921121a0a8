#pragma once
// The antenna: a panoramic view the players turn, like a periscope, by
// turning the device (gyroscope) or, without one, with left and right
// controls. The view works only while the device is held upright on its
// side; a sonar ping grows louder toward the target direction, and holding
// the view on the target for long enough solves the machine, and a signal
// meter shows the same closeness to those who play without sound. Holding it
// as long on a mast that carries no radio says so on screen (no minute is
// lost). Static noise and a flickering brightness keep the view alive.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "machines/Machine.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class RawImage;
}  // namespace engine

namespace kavrin {

// A piecewise-linear curve of (time, value) keys in increasing time;
// clamped at both ends.
struct LinearCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

class MachineVosk_48 : public Machine, public engine::IDragHandler {
public:
    engine::Ref<engine::RawImage> panoramic;  // uv x is the view direction (1 = a full turn)
    float minEmissive = 0.1f;
    float maxEmissive = 0.9f;
    float emissiveVariance = 0.1f;
    engine::Ref<engine::RawImage> noise;
    float noiseDelay = 0.05f;                 // real seconds between two noise jumps
    engine::Ref<engine::CanvasGroup> controls;  // used without gyroscope
    float buttonSpeed = 0.3f;                 // uv units per second per pressed control
    float accelSmooth = 0.01f;
    float decelSmooth = 0.1f;
    float uvDest = 0.67f;
    float uvTolerance = 0.03f;
    float requiredTime = 2;
    LinearCurve sonarCurve;                   // ping volume by distance (0 to 0.5)
    float sonarDelay = 1;
    std::vector<float> decoys;                // view directions that face a mast without radio
    std::vector<engine::Ref<engine::Image>> signalBars;  // lit by the same curve as the ping
    engine::Ref<engine::GameObject> verdict;  // "only static from there"
    engine::Ref<engine::GameObject> instructions;  // its words are chosen by the device's sensors

    // Whether this device has a gyroscope; the platform layer sets it (the
    // desktop and headless backends have none).
    static bool deviceHasGyroscope;

    void Start() override;
    void Update() override;
    void OnLeft(bool on);
    void OnRight(bool on);
    void OnSuccess();
    void OnQuit();
    // A drag across the panorama turns it with the pointer, as if the
    // picture were pushed sideways (a desktop has no gyroscope to turn).
    void OnDrag(engine::PointerEventData& e) override;

    // Distance from the view direction `uvX` to `dest`, across the wrap;
    // 0 within `tolerance`.
    static float Distance(float uvX, float dest, float tolerance);

    float wantedSpeed() const { return _wantedSpeed; }
    float speed() const { return _speed; }
    float elapsedTime() const { return _elapsedTime; }
    bool success() const { return _success; }
    bool useGyro() const { return _useGyro; }
    int litBars() const { return _litBars; }

private:
    void MoveNoise();
    float SetBrightness();  // returns the sideways acceleration
    bool TurnWithGyro(bool upright);
    bool TurnWithControls(bool upright);
    void Track(float d);
    void Ping(float d);
    engine::Sequence coShowControls();
    void FollowArrowKeys();
    void ReleaseArrowKeys();
    void TraceView();
    void ShowSignal(float d);
    void TrackDecoys(float uvX);
    void ChooseInstructions();
    int _tracedView = -1;
    int _litBars = -1;
    float _decoyTime = 0;
    bool _decoyTold = false;

    float _wantedSpeed = 0;
    float _speed = 0;
    bool _useGyro = false;
    bool _wasUP = false;
    engine::Quaternion _lastRotation{1, 0, 0, 0};
    float _lastNoise = 0;
    std::shared_ptr<engine::Material> _panoMat;
    float _nextSonarTime = 0;
    float _elapsedTime = 0;
    bool _success = false;
    engine::Coroutine _showControls;
    bool _keyLeft = false, _keyRight = false;  // arrow keys held as the controls
};

}  // namespace kavrin
