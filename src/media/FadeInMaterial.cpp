/*
 * Takes the renderer's material, remembers its colour, and on each enable starts a one-second
 * tween of the alpha from 0 to the remembered value.
 */
#include "media/FadeInMaterial.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "toolkit/Tween.h"

namespace kavrin {

void FadeInMaterial::Awake() { TakeMaterial(); }

// The renderer's own instance, so fading one object never fades another
// that shares the material.
void FadeInMaterial::TakeMaterial() {
    // The colour is read only once. Reading it again on a re-enable in mid-fade would take a
    // half-faded alpha as the default.
    if (_mat) return;
    auto* r = GetComponent<engine::Renderer>();
    if (!r) return;
    r->InstanceMaterial();
    _mat = r->material;
    _defaultColor = _mat->GetColor("_Color");
}

void FadeInMaterial::OnEnable() {
    TakeMaterial();
    if (!_mat) {
        engine::Log::Warning("FadeInMaterial on " + gameObject()->name + " has no renderer to fade");
        return;
    }
    std::shared_ptr<engine::Material> mat = _mat;
    engine::Color to = _defaultColor;
    // Only alpha differs between the two ends: a default alpha of 0.8 stands at 0.4 when t is 0.5.
    engine::Color from{to.r, to.g, to.b, 0};
    StartCoroutine(Nolvarine::Tween::coTween(
        1.0f,
        [mat, from, to](float t) {
            mat->SetColor("_Color", engine::Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                                  from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
        },
        &Nolvarine::Tween::easeInOutCubic));
}

}  // namespace kavrin
