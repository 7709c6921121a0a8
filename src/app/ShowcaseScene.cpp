// A scene with one of every element kind the engine draws, opened when no
// other start scene exists. Nothing moves but the clock, once a second.
#include <cstdio>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"

namespace kavrin {
namespace {

using namespace engine;
using namespace kavrin::scenes;

// Shows the seconds since the scene opened; one step per second.
class ShowcaseClock : public Behaviour {
public:
    // Has to be set by the time Start runs, because Start hands the coroutine its own copy and
    // later changes here would not reach it.
    Ref<Text> clockText;
    void Start() override { StartCoroutine(coTick(clockText)); }
    // Static and given the reference by value, so the coroutine keeps what it needs in its own
    // frame and never touches the component. The loop ends when the reference tests false.
    static Sequence coTick(Ref<Text> text) {
        int seconds = 0;
        while (text) {
            char buf[32];
            // 75 seconds show as "01:15". Minutes are not folded into hours, so 3600 shows as
            // "60:00".
            std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
            text->text = buf;
            // The count goes up by one after each wait; it is not read from a clock.
            co_yield WaitForSecondsRealtime(1.0f);
            ++seconds;
        }
    }
};

// A pixel takes `a` where the sum of its cell column and row is odd, else `b`. With size 64 and
// cell 16 there are 4 by 4 cells: pixel (0, 0) gets `b` and (16, 0) gets `a`. An even number of
// cells per side lets the pattern repeat without a visible seam.
std::shared_ptr<Texture2D> Checker(int size, int cell, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
    // The showcase reads this texture beyond its edge, which needs Repeat; Point keeps the cell
    // borders sharp when it is enlarged.
    t->wrapMode = TextureWrapMode::Repeat;
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

// Opaque disc on transparent: a mask that rounds a picture.
std::shared_ptr<Texture2D> Disc(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres. For size 64, r is 32: pixel (0, 32) gives
            // 992.25 + 0.25, under 1024, so it is opaque, while the corner (0, 0) gives 1984.5 and
            // is transparent. The edge is hard, with no partly clear pixels.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            t->SetPixel(x, y, {1, 1, 1, dx * dx + dy * dy <= r * r ? 1.0f : 0.0f});
        }
    t->Apply();
    return t;
}

// Lets the scene open without its pictures: when the load fails, a 4 by 4 sprite in the fallback
// colour stands in.
std::shared_ptr<Sprite> FlagOr(const std::string& path, Color fallback) {
    if (auto s = Sprite::Load(path)) return s;
    auto t = std::make_shared<Texture2D>(4, 4);
    // Walks the 16 pixels in one loop, column from the remainder and row from the quotient: 6 is
    // pixel (2, 1).
    for (int i = 0; i < 16; ++i) t->SetPixel(i % 4, i / 4, fallback);
    t->Apply();
    return Sprite::FromTexture(t);
}

// A camera drawing sprites, lines, a mesh and world text into a texture.
std::shared_ptr<RenderTexture> BuildWorld() {
    // The returned texture is shared with the camera, which draws into it, and with the raw image
    // that shows it on the canvas.
    auto target = std::make_shared<RenderTexture>(256, 256);
    GameObject* camGo = GameObject::Create("World camera");
    camGo->transform()->localPosition = {0, 0, -10};
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 2.5f;
    cam->backgroundColor = {0.10f, 0.12f, 0.20f, 1};
    cam->targetTexture = target;
    // One bit per layer: 1 << 8 selects layer 8 alone. Each object below is put on that layer, and
    // one left off it would be missing from the picture.
    cam->cullingMask = 1 << 8;

    GameObject* sprite = GameObject::Create("Flag sprite");
    sprite->layer = 8;
    sprite->transform()->localPosition = {-1, 1, 0};
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = FlagOr("Flags/English", Colors::blue);
    // Counts 100 pixels as one unit and brings the width to 1.5 units: a 300-pixel flag gets 1.5 /
    // 3 = 0.5. The lower bound of 1 keeps a tiny picture from being blown up, so the 4-pixel
    // fallback gets 1.5. Both axes use the width, which keeps the proportions.
    sprite->transform()->localScale = {1.5f / std::max(1.0f, sr->sprite->size().x / 100.0f),
                                       1.5f / std::max(1.0f, sr->sprite->size().x / 100.0f), 1};

    GameObject* line = GameObject::Create("Zigzag");
    line->layer = 8;
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{-2, -1.5f, 0}, {-1, -0.5f, 0}, {0, -1.5f, 0}, {1, -0.5f, 0}, {2, -1.5f, 0}});
    lr->startWidth = lr->endWidth = 0.15f;
    lr->startColor = {1, 0.8f, 0.2f, 1};
    lr->endColor = {1, 0.3f, 0.2f, 1};

    GameObject* tri = GameObject::Create("Triangle");
    tri->layer = 8;
    tri->transform()->localPosition = {1.2f, 1, 0};
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.8f, -0.6f, 0}, {0, 0.8f, 0}, {0.8f, -0.6f, 0}};
    mesh->colors = {Colors::red, Colors::green, Colors::blue};
    // Indices into `vertices`; `colors` follows the same order, one per corner.
    mesh->triangles = {0, 1, 2};
    tri->AddComponent<MeshFilter>()->mesh = mesh;
    tri->AddComponent<MeshRenderer>();

    GameObject* label = GameObject::Create("World text");
    label->layer = 8;
    label->transform()->localPosition = {0, 0.1f, 0};
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "camera";
    tm->fontSize = 48;
    tm->characterSize = 0.12f;
    tm->anchor = TextAnchor::MiddleCenter;
    tm->alignment = TextAlignment::Center;
    return target;
}

void BuildShowcase(Scene&) {
    // Built first because the "Camera view" image further down needs the texture.
    auto target = BuildWorld();
    Canvas* canvas = MakeCanvas("Canvas", {1080, 1920}, 0.5f);
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Background", Place::Fill(), {0.09f, 0.11f, 0.17f, 1})->raycastTarget = false;

    MakeText(root, "Title", "KAVRIN · élément showcase", 64, Place::Top(110, 0, 30), {1, 0.85f, 0.4f, 1});
    Text* clock = MakeText(root, "Clock", "00:00", 96, Place::Top(120, 0, 140), Colors::white);
    clock->fontStyle = FontStyle::Bold;
    // The driver is an object of its own under the root; it only holds a reference to the text it
    // updates.
    GameObject::Create("Clock driver", root->transform())->AddComponent<ShowcaseClock>()->clockText = clock;

    // Pictures: plain, grey, glowing, masked.
    auto flag = FlagOr("Flags/French", Colors::red);
    float y = -300;
    const char* names[] = {"Plain", "Grayscale", "Emissive", "Masked"};
    for (int i = 0; i < 4; ++i) {
        // The step of 255 leaves 35 between pictures 220 wide: they start at 40, 295, 550 and 805,
        // and the last ends at 1025, inside the 1080 of the canvas.
        Image* img = MakeImage(root, names[i], flag, Place::Anchored({0, 1}, {220, 150}, {40 + i * 255.0f, y}));
        if (i == 1) {
            // Each effect gets a new Material, so its settings stay with one picture although all
            // four share the same sprite. The plain one keeps the default material.
            auto m = std::make_shared<Material>("UI/Grayscale");
            m->SetFloat("_GrayscaleAmount", 1);
            img->material = m;
        } else if (i == 2) {
            auto m = std::make_shared<Material>("UI/Emissive");
            m->SetColor("_Emissive", {0.35f, 0.25f, 0, 0});
            img->material = m;
        } else if (i == 3) {
            auto m = std::make_shared<Material>("UI/Masked");
            m->SetTexture("_MaskTex", Disc(64));
            img->material = m;
        }
        MakeText(img->gameObject(), "Caption", names[i], 30, Place::Bottom(40, 0, -45), {0.8f, 0.8f, 0.9f, 1});
    }

    // Raw images: a repeating checker scrolled by a quarter, and the camera's picture.
    RawImage* checker = MakeRawImage(root, "Checker", Checker(64, 16, {0.9f, 0.9f, 0.9f, 1}, {0.2f, 0.5f, 0.8f, 1}),
                                     Place::Anchored({0, 1}, {300, 300}, {40, -560}));
    // Starts a quarter in and spans two repeats each way. A quarter of 64 pixels is 16, exactly
    // one cell, so the colours look swapped against the unscrolled pattern.
    checker->uvRect = {0.25f, 0, 2, 2};
    MakeRawImage(root, "Camera view", target, Place::Anchored({0, 1}, {300, 300}, {380, -560}));

    // Fills: radial and horizontal.
    Image* radial = MakePanel(root, "Radial fill", Place::Anchored({0, 1}, {150, 150}, {720, -560}), {0.3f, 0.9f, 0.5f, 1});
    // fillAmount is meant for the Filled type, so the type is set here and on the bar. The bar
    // sets no fillMethod and relies on the default.
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillAmount = 0.7f;
    Image* bar = MakePanel(root, "Bar fill", Place::Anchored({0, 1}, {300, 40}, {720, -760}), {0.9f, 0.4f, 0.3f, 1});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.6f;

    // A group at half alpha.
    CanvasGroup* half = MakeGroup(root, "Half alpha", Place::Anchored({0, 1}, {440, 120}, {40, -900}));
    // Set once on the group, so that the panel and the label fade together while their own colours
    // stay opaque.
    half->alpha = 0.5f;
    MakePanel(half->gameObject(), "Back", Place::Fill(), {1, 1, 1, 1});
    MakeText(half->gameObject(), "Label", "alpha 0.5", 44, Place::Fill(), Colors::black);

    // Buttons.
    auto mixer = AudioMixer::Find("Showcase") ? AudioMixer::Find("Showcase") : AudioMixer::Create("Showcase");
    AudioSource* speaker = MakeAudioSource(root, "Speaker", "Sounds/bell");
    speaker->outputAudioMixerGroup = mixer->AddGroup("Sounds");
    // The click handler outlives this function, so it holds a Ref and tests it before playing,
    // where a plain pointer could be left dangling.
    Ref<AudioSource> speakerRef(speaker);
    MakeButton(root, "Play", "Play a sound", [speakerRef] {
        if (speakerRef) speakerRef->Play();
    }, Place::Anchored({0, 1}, {440, 110}, {540, -900}));
    Button* off = MakeButton(root, "Disabled", "Disabled", nullptr, Place::Anchored({0, 1}, {440, 110}, {540, -1030}));
    off->interactable = false;

    // Toggles in a group.
    ToggleGroup* group = MakeToggleGroup(root, "Languages");
    const char* langs[] = {"Français", "English", "Deutsch"};
    // Only the first toggle starts on, to suit a group with one choice. Rows are 80 high and 90
    // apart, at -1050, -1140 and -1230.
    for (int i = 0; i < 3; ++i)
        MakeToggle(root, langs[i], langs[i], i == 0, group, Place::Anchored({0, 1}, {440, 80}, {40, -1050 - i * 90.0f}));

    // A grid of colour cells.
    GridLayoutGroup* grid = MakeGrid(root, "Grid", {90, 90}, {12, 12}, 4, Place::Anchored({0, 1}, {450, 200}, {540, -1170}));
    // Eight cells at four a row make two rows: 4 * 90 + 3 * 12 = 396 fits the width of 450, and 2
    // * 90 + 12 = 192 the height of 200.
    for (int i = 0; i < 8; ++i) {
        // Runs from 0 to 0.875, never 1. Cell 4 has h = 0.5 and the colour (0.7, 0.55, 0.6).
        float h = i / 8.0f;
        MakePanel(grid->gameObject(), "Cell" + std::to_string(i), Place::Fill(), {0.4f + 0.6f * h, 0.8f - 0.5f * h, 0.9f - 0.6f * h, 1});
    }

    // A scroll list.
    ScrollRect* list = MakeScrollList(root, "List", 8, Place::Anchored({0, 0}, {1000, 330}, {40, 40}));
    // Hung on the list and not on its content, so it stays put while the items scroll. With
    // raycastTarget off it does not take presses meant for them.
    MakePanel(list->gameObject(), "Frame", Place::Fill(), {1, 1, 1, 0.06f})->raycastTarget = false;
    // Twelve items of 90 need at least 1080, well over the 330 shown, so there is something to
    // scroll. Object names count from 0, labels from 1.
    for (int i = 0; i < 12; ++i) {
        Button* item = MakeButton(list->content->gameObject(), "Item" + std::to_string(i), "Liste · ligne " + std::to_string(i + 1),
                                  nullptr, Place::Center({0, 90}));
        ButtonLabel(item)->alignment = TextAnchor::MiddleLeft;
    }
}

// Registered during static initialisation, before main runs. StartScene in main falls back on the
// name "Showcase", so the two must stay the same.
scenes::SceneRegistrar reg("Showcase", &BuildShowcase);

}  // namespace
}  // namespace kavrin
