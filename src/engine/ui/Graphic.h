#pragma once
// Base of everything a canvas draws. `color` is what game code sets; the
// selectable transition tint is kept apart (canvasRendererColor) so a
// button's press look never overwrites the colour a screen chose.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Material;
class RectTransform;
class Canvas;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // null: the default UI material

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Selectable transitions set this; it multiplies color when drawn.
    Color canvasRendererColor{1, 1, 1, 1};
    // color (in the look's colours) * tint * the alpha of the canvas groups above.
    Color EffectiveColor() const;
    // `color` as the high-contrast look draws it: a flat surface by default.
    virtual Color LookColor() const;
    // The colour itself is what it tells (a wire the players match against
    // its card): no look changes it.
    bool keepsColour = false;
    // Drawn at all: active, enabled, non-zero alpha on the way up.
    bool IsVisible() const;

    // Does a screen point hit this graphic for raycasts (rectangle test,
    // clipping masks above honoured)?
    virtual bool Raycast(Vector2 screenPos) const;

    void OnAttach() override;  // a graphic always has a RectTransform
    void SetAllDirty();  // asks the desktop loop for a redraw
    void SetNativeSizeFrom(Vector2 size);
};

}  // namespace engine
