/*
 * Lets the players rub a covered picture clear and counts it as solved once one zone of it is
 * clear enough. Start builds a mask texture, hands it to the material and works out which mask
 * pixels the zone covers. Update then starts one stroke coroutine at a time, for the pointer or
 * for the arrow keys; each stamps the brush into the mask and tests the zone after every stamp.
 * The first pass of that test runs OnSuccess, which clears the whole mask and leaves a pending
 * solution, reported after a delay or on quitting, whichever comes first.
 */
#include "machines/MachineVosk_53.h"

#include <algorithm>
#include <cmath>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/GameText.h"
#include "machines/MachineScreen.h"

namespace kavrin {

namespace {

// A new scraping sound marks a stroke that turns by more than this.
constexpr float kTurnDegrees = 45;
// The mask's covered state: nothing of the picture shows through.
constexpr engine::Color kCovered{0, 0, 0, 0};

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int NearestEven(float v) { return static_cast<int>(std::nearbyint(v)); }  // ties to even

// The angle between two strokes, 0 to 180 whichever way they turn. A vector without length gives
// 0, so it never counts as a turn. The clamp matters because rounding can push the cosine just
// past 1, where acos gives NaN.
float AngleDegrees(engine::Vector2 a, engine::Vector2 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0 || lb <= 0) return 0;
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * engine::Mathf::Rad2Deg;
}

}  // namespace

void MachineVosk_53::Start() {
    // A window cleared before stays clear: what it showed can be read again.
    const bool solvedBefore = _screen && _screen->machineCfg() && _screen->machineCfg()->Succeeded();
    if (_adventure && !solvedBefore) _adventure->PauseMusic(true);

    // The mask takes the picture's proportions, with maxTextureSize as its height: a 400 by 300
    // picture and a height of 256 give a width of 341. Without a picture it is square, and neither
    // side drops below one pixel.
    const engine::Vector2 picture = maskedImage ? engine::Vector2(maskedImage->rectTransform()->rect().width,
                                                                  maskedImage->rectTransform()->rect().height)
                                                : engine::Vector2(1, 1);
    const int height = std::max(1, maxTextureSize);
    const int width = std::max(1, NearestEven(picture.y > 0 ? picture.x / picture.y * static_cast<float>(height) : 1));
    _targetTexture = std::make_shared<engine::Texture2D>(width, height);
    _targetTexture->name = "Mask";
    HideBrush();
    // With both anchors in the middle, anchoredPosition counts from the centre of the draw zone.
    // PaintBrush depends on this when it adds half the zone's size.
    if (brush) brush->anchorMin = brush->anchorMax = {0.5f, 0.5f};
    if (mat) mat->SetTexture("_MaskTex", _targetTexture);

    if (drawZone && checkZone) {
        const engine::Vector2 zone = drawZone->sizeDelta;
        if (zone.x > 0 && zone.y > 0) {
            // Turns the check zone from draw zone units into mask pixels. Its anchoredPosition is
            // taken as the offset of the corner where CheckZone starts reading: 200 in a zone 800
            // wide is pixel 100 of a mask 400 wide.
            _readRect.x = NearestEven(checkZone->anchoredPosition.x / zone.x * static_cast<float>(width));
            _readRect.y = NearestEven(checkZone->anchoredPosition.y / zone.y * static_cast<float>(height));
            _readRect.width = static_cast<int>(static_cast<float>(width) * checkZone->sizeDelta.x / zone.x);
            _readRect.height = static_cast<int>(static_cast<float>(height) * checkZone->sizeDelta.y / zone.y);
        }
    } else {
        engine::Log::Error("the frosted window has no draw zone or check zone: it cannot be solved");
    }

    ClearMask();
    if (debugImage) debugImage->texture = _targetTexture;
    SetupCardHintButtons(hintButtons, true);
    // Sets the state directly instead of calling OnSuccess, so reopening a solved window neither
    // restarts the music nor schedules the solution again.
    if (solvedBefore) {
        _success = true;
        RevealAll();
        ShowSolved();
    }
}

// Fills every channel with 1, so the red that CheckZone adds up is full as well.
void MachineVosk_53::RevealAll() {
    if (!_targetTexture) return;
    for (int y = 0; y < _targetTexture->height(); ++y)
        for (int x = 0; x < _targetTexture->width(); ++x) _targetTexture->SetPixel(x, y, {1, 1, 1, 1});
    _targetTexture->Apply();
}

// The card to take, at the foot of the clear pane: the first of the record's solutions.
void MachineVosk_53::ShowSolved() {
    if (!solvedPanel) return;
    std::string card;
    if (_screen && _screen->machineCfg()) {
        const std::vector<std::string> entries = SplitCards(_screen->machineCfg()->solutions);
        if (!entries.empty()) card = entries.front();
    }
    if (solvedText) solvedText->text = card.empty() ? Tr("ui_machine_53_solved") : Tr("ui_machine_53_solved") + " " + card;
    solvedPanel->SetActive(true);
}

// Needs the texture to exist already, so Start calls it only after creating the mask.
void MachineVosk_53::ClearMask() {
    for (int y = 0; y < _targetTexture->height(); ++y)
        for (int x = 0; x < _targetTexture->width(); ++x) _targetTexture->SetPixel(x, y, kCovered);
    _targetTexture->Apply();
}

void MachineVosk_53::Update() {
    // One stroke at a time: while _drawing is set, neither a new press nor an arrow key starts a
    // second coroutine. A press also wins over an arrow key in the same frame.
    if (_success || _drawing) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        StartCoroutine(coDraw().Named("MachineVosk_53.coDraw"));
        return;
    }
    using engine::KeyCode;
    const bool arrow = engine::Input::GetKeyDown(KeyCode::LeftArrow) || engine::Input::GetKeyDown(KeyCode::RightArrow) ||
                       engine::Input::GetKeyDown(KeyCode::UpArrow) || engine::Input::GetKeyDown(KeyCode::DownArrow);
    if (arrow && engine::KeyScope::IsInFront(gameObject())) StartCoroutine(coKeyDraw().Named("MachineVosk_53.coKeyDraw"));
}

// Without a pointer the arrow keys rub: the brush moves over the window while
// an arrow is held (two at once: diagonally) and scrapes as a finger does.
engine::Sequence MachineVosk_53::coKeyDraw() {
    _drawing = true;
    // A new key stroke goes on from where the last one stopped, which _keyBrush remembers between
    // runs.
    engine::Vector2 pos = _keyBrush;
    engine::Vector2 lastDirection{0, 0};
    bool first = true;
    while (brush && drawZone) {
        using engine::Input;
        using engine::KeyCode;
        const engine::Vector2 dir{(Input::GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f),
                                  (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f)};
        // Opposite arrows cancel out, so holding left and right alone ends the stroke like letting
        // go. The test must stay ahead of normalize, which can't handle a zero vector.
        if (dir == engine::Vector2{0, 0}) break;
        const engine::Rect r = drawZone->rect();
        const float speed = 0.6f * std::min(r.width, r.height);  // zone units per second: a brisk finger
        // Normalizing keeps a diagonal as fast as a straight stroke. In a zone of 800 by 500 the
        // speed is 300 units per second.
        pos += glm::normalize(dir) * speed * engine::Time::deltaTime;
        pos = glm::clamp(pos, engine::Vector2{-r.width / 2, -r.height / 2}, engine::Vector2{r.width / 2, r.height / 2});
        if ((first || AngleDegrees(dir, lastDirection) > kTurnDegrees) && !sounds.empty())
            PlayClip(sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))]);
        brush->anchoredPosition = pos;
        brush->SetLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
        brush->gameObject()->SetActive(true);
        PaintBrush();
        if (CheckZone()) {
            OnSuccess();
            break;
        }
        first = false;
        lastDirection = dir;
        co_yield nullptr;
    }
    _keyBrush = pos;
    _drawing = false;
    HideBrush();
}

// Screen position as a share of the screen's width and height, so minSpeed means the same at every
// resolution. The lower bound of 1 avoids dividing by zero.
engine::Vector3 MachineVosk_53::ViewportPoint(engine::Vector3 screen) const {
    const float w = static_cast<float>(std::max(1, engine::Screen::width));
    const float h = static_cast<float>(std::max(1, engine::Screen::height));
    return {screen.x / w, screen.y / h, 0};
}

engine::Sequence MachineVosk_53::coDraw() {
    _drawing = true;
    engine::Vector2 lastDirection{0, 0};
    bool first = true;
    bool pressFrame = true;
    while (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 screen = engine::Input::mousePosition();
        const engine::Vector3 viewport = ViewportPoint(screen);
        // The frame of the press only records the position, since there is no earlier point to
        // measure a movement from.
        if (!pressFrame) {
            const engine::Vector2 delta{viewport.x - _viewportPos.x, viewport.y - _viewportPos.y};
            const float dt = engine::Time::deltaTime;
            // Only a brisk movement rubs: a step of 0.01 of the screen in 0.02 seconds is a speed
            // of 0.5, which must exceed minSpeed. A slower frame hides the brush and paints
            // nothing, but the stroke goes on.
            if (dt > 0 && glm::length(delta) / dt > minSpeed) {
                if ((first || AngleDegrees(delta, lastDirection) > kTurnDegrees) && !sounds.empty())
                    PlayClip(sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))]);
                ShowBrush(screen);
                PaintBrush();
                if (CheckZone()) {
                    OnSuccess();
                    HideBrush();
                    _drawing = false;
                    co_return;
                }
                first = false;
                lastDirection = delta;
            } else {
                HideBrush();
            }
        }
        pressFrame = false;
        // Updated on slow frames too, so the speed is always that of the last frame and not of the
        // whole stroke.
        _viewportPos = viewport;
        co_yield nullptr;
    }
    // The last painted frame may have just crossed the line.
    co_yield engine::WaitForEndOfFrame();
    _drawing = false;
    if (!_success && CheckZone()) OnSuccess();
    HideBrush();
}

void MachineVosk_53::ShowBrush(engine::Vector3 screen) {
    if (!brush || !drawZone) return;
    const engine::Vector3 local = drawZone->InverseTransformPoint(screen);
    const engine::Rect r = drawZone->rect();
    // The local point counts from the zone's pivot, so the rect's centre is subtracted to count
    // from the middle. With r.x at 0 and a width of 800, a local x of 500 becomes 100.
    brush->anchoredPosition = {local.x - (r.x + r.width / 2), local.y - (r.y + r.height / 2)};
    // The random turn varies each stamp; PaintBrush reads it back from the brush.
    brush->SetLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
    brush->gameObject()->SetActive(true);
}

void MachineVosk_53::HideBrush() {
    if (brush) brush->gameObject()->SetActive(false);
}

// Stamps the brush, at its place, size and turn within the draw zone, into
// the mask the way a white brush drawn over it would blend.
void MachineVosk_53::PaintBrush() {
    if (!brush || !drawZone || !_targetTexture) return;
    const engine::Rect zone = drawZone->rect();
    if (zone.width <= 0 || zone.height <= 0) return;
    const float mw = static_cast<float>(_targetTexture->width()), mh = static_cast<float>(_targetTexture->height());
    const float sx = mw / zone.width, sy = mh / zone.height;  // mask pixels per zone unit
    // From the zone's centre to mask pixels: position 100 in a zone 800 wide, on a mask 400 wide,
    // gives (100 + 400) * 0.5 = 250.
    const float cx = (brush->anchoredPosition.x + zone.width / 2) * sx;
    const float cy = (brush->anchoredPosition.y + zone.height / 2) * sy;
    const float bw = brush->sizeDelta.x * sx, bh = brush->sizeDelta.y * sy;
    if (bw <= 0 || bh <= 0) return;
    const float turn = brush->localEulerAngles().z * engine::Mathf::Deg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    // Half the brush's diagonal covers it at any turn: 30 by 40 pixels reach 25. The bounds below
    // are cut to the mask, so a brush partly outside paints only the part within.
    const float reach = std::sqrt(bw * bw + bh * bh) / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(_targetTexture->width() - 1, static_cast<int>(std::ceil(cx + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int y1 = std::min(_targetTexture->height() - 1, static_cast<int>(std::ceil(cy + reach)));
    const bool shaped = brushShape && brushShape->hasPixels();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The pixel centre in the brush's own frame, 0..1 across it.
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Turns the offset back by the brush's angle, then scales it so that the centre is
            // 0.5. Leaving out 1 itself keeps the lookup in the brush shape below its width and
            // height.
            const float u = (c * dx + s * dy) / bw + 0.5f, v = (-s * dx + c * dy) / bh + 0.5f;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            float a = 1;
            if (shaped) {
                a = brushShape->GetPixel(static_cast<int>(u * static_cast<float>(brushShape->width())),
                                         static_cast<int>(v * static_cast<float>(brushShape->height()))).a;
            } else {
                const float ru = u * 2 - 1, rv = v * 2 - 1;  // a plain round brush
                a = ru * ru + rv * rv <= 1 ? 1.0f : 0.0f;
            }
            if (a <= 0) continue;
            engine::Color m = _targetTexture->GetPixel(x, y);
            // Moves the pixel towards white by the brush's alpha, so repeated rubbing adds up
            // without passing 1: an alpha of 0.5 takes 0 to 0.5 and then to 0.75.
            m += (engine::Color{1, 1, 1, 1} - m) * a;
            _targetTexture->SetPixel(x, y, m);
        }
    }
    _targetTexture->Apply();
}

// Passes when the zone's average red is above 0.8, so a zone of 100 by 50 pixels needs a sum over
// 4000. Half-cleared pixels count in part. An empty zone never passes, which also avoids dividing
// by zero.
bool MachineVosk_53::CheckZone() const {
    if (!_targetTexture || _readRect.width <= 0 || _readRect.height <= 0) return false;
    double red = 0;
    for (int y = 0; y < _readRect.height; ++y)
        for (int x = 0; x < _readRect.width; ++x) red += _targetTexture->GetPixel(_readRect.x + x, _readRect.y + y).r;
    return red / (static_cast<double>(_readRect.width) * _readRect.height) > 0.8;
}

void MachineVosk_53::OnSuccess() {
    if (_success) return;
    // Set before anything else, so a second call returns at once and Update starts no more
    // strokes.
    _success = true;
    HideBrush();
    RevealAll();
    ShowSolved();
    if (_adventure) {
        _adventure->PlayMusic("Jupiter", MusicType::Loop);
        _adventure->PauseMusic(false);
    }
    // Must be set before the coroutine starts, because ReportSolution does nothing without it.
    _solutionPending = true;
    StartCoroutine(coSolution().Named("MachineVosk_53.coSolution"));
}

// The whole pane first, then the solution over it.
engine::Sequence MachineVosk_53::coSolution() {
    co_yield engine::WaitForSeconds(solutionDelay);
    ReportSolution();
}

// Called by both coSolution and OnQuit. Clearing the flag first means that only the earlier of the
// two shows the solution.
void MachineVosk_53::ReportSolution() {
    if (!_solutionPending) return;
    _solutionPending = false;
    if (_screen) _screen->ShowSolution(0, std::string("QX_VOSK_Radio_1"));
}

void MachineVosk_53::OnQuit() {
    // Leaving before the solution shows still counts the window as cleared.
    ReportSolution();
    // Lifts the pause made in Start, which is still in force if the players leave unsolved.
    if (_adventure) _adventure->PauseMusic(false);
    Quit();
}

void MachineVosk_53::OnDestroy() {
    // The material and the debug image were given the mask in Start, so both let go of it before
    // this machine drops its own hold.
    if (mat) mat->SetTexture("_MaskTex", nullptr);
    if (debugImage) debugImage->texture = nullptr;
    _targetTexture.reset();
}

}  // namespace kavrin
