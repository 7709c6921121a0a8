// The scene "ToolkitDemo" (kavrin --scene ToolkitDemo): a developer's page
// that shows the toolkit's picture effects and scene loads on their own.
// The scene "ToolkitDemoLoading" is its temporary loading scene.
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "media/ButtonWithModes.h"
#include "media/FadeInMaterial.h"
#include "media/ImageAnim.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"
#include "toolkit/LoadGlobals.h"

namespace kavrin::scenes {
namespace {

// Builds a demo page from a world sprite with its own camera and a canvas holding a spinner, a
// two-mode button and four action buttons. The buttons either restart the sprite's fade or call
// LoadGlobals for a flash or a scene load. Both loads name this same scene, so the page is built
// afresh, once behind the LoadingScreen template and once by way of a second scene that holds only
// that template. Animated objects are set up while inactive and switched on last.
const Color kBack{0.07f, 0.08f, 0.11f, 1};

void AddSpinner(GameObject* root) {
    engine::Image* img = MakeImage(root, "Spinner", std::shared_ptr<engine::Sprite>(), Place::Center({200, 200}, {0, 620}));
    // Switched off before the component is added, so that autoPlay starts only once the sprites
    // and settings are in place.
    img->gameObject()->SetActive(false);
    auto* anim = img->gameObject()->AddComponent<ImageAnim>();
    for (int i = 0; i < 4; ++i) anim->sprites.push_back(engine::Sprite::Load("UI/loading_" + std::to_string(i)));
    // Four pictures at a rate of 4 make one round a second.
    anim->frameRate = 4;
    anim->loop = true;
    anim->autoPlay = true;
    anim->changeSize = false;
    img->gameObject()->SetActive(true);
}

// The button records its mode; the page swaps the pictures to that mode's set.
void AddModeButton(GameObject* root) {
    engine::RectTransform* rt = MakeRect(root, "ModeButton", Place::Center({420, 160}, {0, 340}));
    GameObject* go = rt->gameObject();
    go->AddComponent<engine::Image>()->color = {0.22f, 0.24f, 0.30f, 1};
    auto* button = go->AddComponent<ButtonWithModes>();
    engine::Image* left = MakeImage(go, "Left", "UI/difficulty_0", Place::Center({120, 120}, {-100, 0}));
    engine::Image* right = MakeImage(go, "Right", "UI/knob", Place::Center({120, 120}, {100, 0}));
    // The pictures ignore touches, so a press reaches the button's own Image behind them.
    left->raycastTarget = right->raycastTarget = false;
    button->images = {left, right};
    // Each set is matched to images by position: the first sprite goes to left, the second to
    // right. Mode 0 repeats the pictures the button starts with, so a second press restores them.
    button->modes = {ButtonWithModes::Mode{{engine::Sprite::Load("UI/difficulty_0"), engine::Sprite::Load("UI/knob")}},
                     ButtonWithModes::Mode{{engine::Sprite::Load("UI/difficulty_3"), engine::Sprite::Load("UI/soon")}}};
    engine::Ref<ButtonWithModes> ref = button;
    button->onClick.AddListener([ref] {
        if (!ref) return;
        // Switches between modes 0 and 1 only; a third entry in modes would not be reached from
        // here.
        ref->SetMode(ref->mode() == 0 ? 1 : 0);
        const auto& set = ref->modes[static_cast<size_t>(ref->mode())].sprites;
        // Stops at the shorter of the two lists, so a set with fewer sprites leaves the remaining
        // pictures as they are.
        for (size_t i = 0; i < ref->images.size() && i < set.size(); ++i)
            if (ref->images[i]) ref->images[i]->sprite = set[i];
    });
}

// A world sprite seen by the scene's camera; showing it again fades it in again.
GameObject* AddGlow() {
    auto* camObj = GameObject::Create("Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->backgroundColor = kBack;
    camObj->tag = "MainCamera";
    // Set back along z from the sprite at 0; as the camera is orthographic, this distance does not
    // change the sprite's size.
    camObj->transform()->localPosition = {0, 0, -10};
    auto* glow = GameObject::Create("Glow");
    glow->SetActive(false);
    glow->transform()->localPosition = {0, -0.3f, 0};
    glow->transform()->localScale = {0.3f, 0.3f, 1};
    auto* r = glow->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Load("UI/logo");
    // A material of its own, so fading it leaves other sprites alone. It is assigned before
    // FadeInMaterial is added and the object wakes.
    r->material = std::make_shared<engine::Material>("Sprites/Default");
    glow->AddComponent<FadeInMaterial>();
    glow->SetActive(true);
    return glow;
}

void BuildToolkitDemo(engine::Scene&) {
    GameObject* glow = AddGlow();
    engine::Canvas* canvas = MakeCanvas("ToolkitDemoCanvas");
    GameObject* root = canvas->gameObject();
    MakeText(root, "Title", "Toolkit", 64, Place::Top(140, 0, 40));
    AddSpinner(root);
    AddModeButton(root);
    // The button keeps a Ref instead of the raw pointer, and its handler does nothing if the
    // sprite is gone.
    engine::Ref<GameObject> glowRef = glow;
    const float x = 0;
    MakeButton(root, "ShowGlow", "Show the glow again", [glowRef] {
        if (!glowRef) return;
        // Switching off first matters: the sprite is normally active already, and activating it
        // again would change nothing.
        glowRef->SetActive(false);
        glowRef->SetActive(true);
    }, Place::Center({640, 110}, {x, -420}));
    // The four buttons stand 130 apart and are 110 high, which leaves 20 between them.
    MakeButton(root, "Flash", "Flash", [] { Nolvarine::LoadGlobals::Flash(0.6f, {1, 1, 1, 1}, 2); },
               Place::Center({640, 110}, {x, -550}));
    MakeButton(root, "LoadWithScreen", "Reload behind a loading screen",
               [] { Nolvarine::LoadGlobals::LoadScene("ToolkitDemo", std::string("LoadingScreen")); },
               Place::Center({640, 110}, {x, -680}));
    MakeButton(root, "LoadThroughScene", "Reload through a loading scene",
               [] { Nolvarine::LoadGlobals::LoadSceneAsync("ToolkitDemo", "ToolkitDemoLoading"); },
               Place::Center({640, 110}, {x, -810}));
}

// Makes no camera or canvas here; the template brings its own canvas.
void BuildToolkitDemoLoading(engine::Scene&) { engine::Instantiate(engine::Resources::LoadTemplate("LoadingScreen")); }

// These names are matched as text by the load calls above, so renaming a scene means changing both
// places.
const SceneRegistrar reg("ToolkitDemo", &BuildToolkitDemo);
const SceneRegistrar regLoading("ToolkitDemoLoading", &BuildToolkitDemoLoading);

}  // namespace
}  // namespace kavrin::scenes
