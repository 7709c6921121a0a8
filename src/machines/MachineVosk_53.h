#pragma once
// The frosted window: a picture hidden under frost that the players rub away
// with a finger. Every stroke paints the brush into a mask the picture's
// material reads; scraping sounds follow the strokes. When the check zone of
// the mask is uncovered enough the radio comes through: the rest of the frost
// melts, the pane stays clear for a moment before the solution shows, and it
// is still clear whenever the window is opened again.
//
// The mask lives on the CPU: the brush is stamped into its pixels, which the
// picture's material shows on every backend, and the check reads back only
// the check zone's pixels - the same answer with or without a graphics device.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "machines/Machine.h"

namespace engine {
class AudioClip;
class Text;
class Image;
class Material;
class RawImage;
class RectTransform;
class Texture2D;
}  // namespace engine

namespace kavrin {

class MachineVosk_53 : public Machine {
public:
    engine::Ref<engine::Image> maskedImage;          // its rectangle gives the mask's aspect ratio
    engine::Ref<engine::RectTransform> brush;        // shown where the finger paints; draws nothing itself
    std::shared_ptr<engine::Texture2D> brushShape;   // alpha of the stamp, at the brush's size
    std::shared_ptr<engine::Material> mat;           // the picture's material; "_MaskTex" is the mask
    int maxTextureSize = 512;                        // mask height in pixels
    float minSpeed = 0.05f;                          // viewport units per second
    engine::Ref<engine::RectTransform> drawZone;     // the area the mask covers
    engine::Ref<engine::RectTransform> checkZone;    // anchored at drawZone's bottom-left
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    engine::Ref<engine::RawImage> debugImage;
    std::vector<engine::Ref<engine::Button>> hintButtons;
    engine::Ref<engine::GameObject> solvedPanel;  // shown on the clear pane
    engine::Ref<engine::Text> solvedText;         // "take card ..."
    float solutionDelay = 2.5f;                   // seconds the clear pane shows before the solution

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnSuccess();
    void OnQuit();

    const engine::Texture2D* mask() const { return _targetTexture.get(); }
    struct PixelRect { int x = 0, y = 0, width = 0, height = 0; };
    PixelRect readRect() const { return _readRect; }
    bool CheckZone() const;
    bool success() const { return _success; }
    bool solutionPending() const { return _solutionPending; }

private:
    engine::Sequence coDraw();
    engine::Sequence coKeyDraw();
    engine::Vector3 ViewportPoint(engine::Vector3 screen) const;
    void ShowBrush(engine::Vector3 screen);
    void HideBrush();
    void PaintBrush();
    void ClearMask();
    void RevealAll();
    void ShowSolved();
    void ReportSolution();
    engine::Sequence coSolution();

    engine::Vector3 _viewportPos{0, 0, 0};
    std::shared_ptr<engine::Texture2D> _targetTexture;
    PixelRect _readRect;
    bool _success = false;
    bool _drawing = false;
    bool _solutionPending = false;  // solved, the solution not yet reported to the host
    engine::Vector2 _keyBrush{0, 0};  // where the arrow keys left the brush, from the zone's centre
};

}  // namespace kavrin
