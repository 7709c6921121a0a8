// Pixels of the real renderer, read back from the last drawn frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "scenes/Builder.h"
#include "TestWindow.h"

using namespace engine;
using namespace kavrin::scenes;

namespace {

struct Pixel {
    int r, g, b, a;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Get().Reset();
        if (const char* src = std::getenv("KAVRIN_SOURCE_DIR")) Resources::SetRoot(std::string(src) + "/assets/resources");
        backend = OpenTestWindow();
        ASSERT_NE(backend, nullptr);
        canvas = MakeCanvas("Canvas", {200, 200});  // one unit per pixel
        MakePanel(canvas->gameObject(), "Black", Place::Fill(), {0, 0, 0, 1});
    }
    void TearDown() override {
        Engine::Get().Reset();
        backend.reset();
    }
    // Steps a frame and reads the picture; (x, y) from the bottom-left.
    Pixel At(int x, int y) {
        if (_stale) {
            backend->Step();
            ASSERT_READ();
        }
        const uint8_t* p = &_rgba[(static_cast<size_t>(y) * _w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void ASSERT_READ() {
        backend->ReadScreen(_rgba, _w, _h);
        _stale = false;
    }
    void Changed() { _stale = true; }
    // An element with its bottom-left corner at (x, y) pixels.
    static Place At(float x, float y, float w, float h) { return Place::Anchored({0, 0}, {w, h}, {x, y}); }

    std::unique_ptr<SdlBackend> backend;
    Canvas* canvas = nullptr;
    std::vector<uint8_t> _rgba;
    int _w = 0, _h = 0;
    bool _stale = true;
};

::testing::AssertionResult Near(Pixel p, int r, int g, int b, int tol = 3) {
    if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << "," << p.g << "," << p.b << ") expected (" << r << "," << g << "," << b << ")";
}

std::shared_ptr<Texture2D> TwoPixels(Color left, Color right) {
    auto t = std::make_shared<Texture2D>(2, 1);
    t->SetPixel(0, 0, left);
    t->SetPixel(1, 0, right);
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

TEST_F(RenderTest, ColoursMaterialsAndGroupsReachThePixels) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Green", At(0, 0, 40, 40), {0, 1, 0, 1});
    Image* colour = MakePanel(root, "Red colour", At(40, 0, 40, 40), {1, 0, 0, 1});
    auto keep = std::make_shared<Material>("UI/Grayscale");
    keep->SetFloat("_GrayscaleAmount", 0);
    colour->material = keep;
    Image* grey = MakePanel(root, "Red grey", At(80, 0, 40, 40), {1, 0, 0, 1});
    auto full = std::make_shared<Material>("UI/Grayscale");
    full->SetFloat("_GrayscaleAmount", 1);
    grey->material = full;
    Image* glow = MakePanel(root, "Red glow", At(120, 0, 40, 40), {1, 0, 0, 1});
    auto emissive = std::make_shared<Material>("UI/Emissive");
    emissive->SetColor("_Emissive", {0, 0, 1, 0});
    glow->material = emissive;
    CanvasGroup* half = MakeGroup(root, "Half", At(0, 50, 40, 40));
    half->alpha = 0.5f;
    MakePanel(half->gameObject(), "White", Place::Fill(), {1, 1, 1, 1});
    Image* masked = MakePanel(root, "Masked", At(50, 50, 40, 40), {1, 1, 0, 1});
    auto mask = std::make_shared<Material>("UI/Masked");
    mask->SetTexture("_MaskTex", TwoPixels({1, 1, 1, 1}, {1, 1, 1, 0}));
    masked->material = mask;

    EXPECT_TRUE(Near(At(20, 20), 0, 255, 0));
    EXPECT_TRUE(Near(At(60, 20), 255, 0, 0));
    EXPECT_TRUE(Near(At(100, 20), 76, 76, 76));   // 0.299 of red
    EXPECT_TRUE(Near(At(140, 20), 255, 0, 255));
    EXPECT_TRUE(Near(At(20, 70), 128, 128, 128));  // white at half alpha over black
    EXPECT_TRUE(Near(At(60, 70), 255, 255, 0));    // left half of the mask is opaque
    EXPECT_TRUE(Near(At(80, 70), 0, 0, 0));
    EXPECT_TRUE(Near(At(190, 190), 0, 0, 0));
}

// Wholly opaque pictures are drawn without blending; a picture that turns
// translucent (new pixels) must blend again, and so must a translucent tint.
TEST_F(RenderTest, OpaquePicturesCoverAndTranslucentOnesBlend) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Red", At(0, 0, 200, 100), {1, 0, 0, 1});
    auto tex = TwoPixels({0, 0, 1, 1}, {0, 0, 1, 1});
    MakeRawImage(root, "Blue", tex, At(0, 0, 100, 100));
    RawImage* tinted = MakeRawImage(root, "Tinted", TwoPixels({0, 0, 1, 1}, {0, 0, 1, 1}), At(100, 0, 100, 100));
    tinted->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(Near(At(25, 50), 0, 0, 255));
    EXPECT_TRUE(Near(At(150, 50), 128, 0, 128));
    tex->SetPixel(0, 0, {0, 0, 1, 0.5f});
    tex->SetPixel(1, 0, {0, 0, 1, 0.5f});
    tex->Apply();
    Changed();
    EXPECT_TRUE(Near(At(25, 50), 128, 0, 128));
}

// A picture decoded from file bytes is drawn from its GPU copy alone; its
// pixels come back whenever code reads them, and once code changes them they
// are its own and stay (and are drawn as changed).
TEST_F(RenderTest, FilePicturesDropTheirCpuCopyOnceUploaded) {
    const std::vector<uint8_t> png = TwoPixels({0, 1, 0, 1}, {0, 0, 1, 1})->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto tex = std::make_shared<Texture2D>();
    ASSERT_TRUE(tex->LoadImage(png, "two.png"));
    tex->filterMode = FilterMode::Point;
    auto made = TwoPixels({1, 0, 0, 1}, {1, 0, 0, 1});
    GameObject* root = canvas->gameObject();
    MakeRawImage(root, "File", tex, At(0, 0, 100, 100));
    MakeRawImage(root, "Made", made, At(100, 0, 100, 100));

    EXPECT_TRUE(Near(At(25, 50), 0, 255, 0));
    EXPECT_TRUE(Near(At(75, 50), 0, 0, 255));
    EXPECT_TRUE(tex->pixelsReleased());
    EXPECT_FALSE(made->pixelsReleased());  // nothing to decode it from
    EXPECT_TRUE(tex->hasPixels());

    EXPECT_EQ(tex->GetPixel(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(tex->pixelsReleased());
    EXPECT_EQ(std::as_const(*tex).pixels().size(), 8u);

    tex->SetPixel(1, 0, {1, 1, 1, 1});
    tex->Apply();
    Changed();
    EXPECT_TRUE(Near(At(75, 50), 255, 255, 255));
    EXPECT_FALSE(tex->pixelsReleased());  // changed in code: kept
    EXPECT_EQ(tex->GetPixel(0, 0), (Color{0, 1, 0, 1}));

    // A new renderer (the window made again) decodes and uploads it afresh.
    auto again = std::make_shared<Texture2D>();
    ASSERT_TRUE(again->LoadImage(png, "two.png"));
    again->filterMode = FilterMode::Point;
    MakeRawImage(root, "Again", again, At(0, 100, 100, 100));
    Changed();
    EXPECT_TRUE(Near(At(75, 150), 0, 0, 255));
    ASSERT_TRUE(again->pixelsReleased());
    Engine::Get().Reset();
    backend.reset();
    backend = OpenTestWindow();
    ASSERT_NE(backend, nullptr);
    canvas = MakeCanvas("Canvas", {200, 200});
    MakeRawImage(canvas->gameObject(), "Again", again, Place::Fill());
    Changed();
    EXPECT_TRUE(Near(At(150, 100), 0, 0, 255));
    EXPECT_TRUE(again->pixelsReleased());
}

// File pictures are decoded when first drawn or read, never at load: one that
// nobody shows costs its file bytes only. One damaged inside is reported once
// and draws white; one cut short is still refused at load.
TEST_F(RenderTest, FilePicturesAreDecodedWhenFirstNeeded) {
    const std::vector<uint8_t> png = TwoPixels({0, 1, 0, 1}, {0, 0, 1, 1})->EncodeToPNG();
    auto shown = std::make_shared<Texture2D>();
    auto unseen = std::make_shared<Texture2D>();
    ASSERT_TRUE(shown->LoadImage(png, "shown.png"));
    ASSERT_TRUE(unseen->LoadImage(png, "unseen.png"));
    EXPECT_TRUE(shown->decodePending());
    EXPECT_EQ(shown->width(), 2);  // from the header
    EXPECT_EQ(shown->height(), 1);
    shown->filterMode = FilterMode::Point;
    GameObject* root = canvas->gameObject();
    MakeRawImage(root, "Shown", shown, At(0, 0, 100, 100));
    MakeRawImage(root, "Unseen", unseen, At(100, 0, 100, 100))->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(At(25, 50), 0, 255, 0));
    EXPECT_TRUE(Near(At(75, 50), 0, 0, 255));
    EXPECT_FALSE(shown->decodePending());
    EXPECT_TRUE(unseen->decodePending());
    EXPECT_EQ(unseen->GetPixel(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(unseen->decodePending());

    std::vector<uint8_t> damaged = png;
    const auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_LT(idat + 8, damaged.end());
    idat[6] ^= 0x5A;  // inside the compressed pixels: the checksum no longer holds
    auto bad = std::make_shared<Texture2D>();
    LogCapture log;
    ASSERT_TRUE(bad->LoadImage(damaged, "Covers/damaged.png"));
    // What lies under it shows while the picture draws nothing; then its
    // owner's fallback (here: the green picture) takes its place.
    MakePanel(root, "Under", At(100, 100, 100, 100), {0.5f, 0.5f, 0.5f, 1});
    RawImage* cell = MakeRawImage(root, "Damaged", bad, At(100, 100, 100, 100));
    int fellBack = 0;
    bad->OnUndecodable([&fellBack, cell = Ref<RawImage>(cell), shown] {
        ++fellBack;
        cell->texture = shown;
        cell->SetAllDirty();
    });
    Changed();
    EXPECT_TRUE(Near(At(150, 150), 128, 128, 128)) << "neither white nor a hole";
    EXPECT_EQ(fellBack, 0) << "not while the frame is drawn";
    Changed();
    EXPECT_TRUE(Near(At(125, 150), 0, 255, 0));
    EXPECT_EQ(fellBack, 1);
    MakePanel(root, "More", At(0, 150, 10, 10), {1, 0, 0, 1});
    Changed();
    EXPECT_TRUE(Near(At(125, 150), 0, 255, 0));
    EXPECT_EQ(fellBack, 1) << "once";
    EXPECT_EQ(log.Count("Cannot decode picture Covers/damaged.png"), 1);
    EXPECT_FALSE(bad->hasPixels());
    EXPECT_TRUE(bad->undecodable());
    auto again = std::make_shared<Texture2D>();
    EXPECT_FALSE(again->LoadImage(damaged, "Covers/damaged.png")) << "known not to decode: refused as it loads";
    EXPECT_TRUE(again->LoadImage(png, "Covers/damaged.png")) << "mended, it loads";

    const std::vector<uint8_t> cut(png.begin(), png.end() - 20);
    EXPECT_FALSE(unseen->LoadImage(cut, "cut.png"));
    EXPECT_EQ(unseen->GetPixel(0, 0), (Color{0, 1, 0, 1})) << "a refused file leaves the picture as it was";
}

// A camera drawn straight to the frame tests depth: a nearer quad drawn first
// stays in front of a farther one drawn after it.
TEST_F(RenderTest, CamerasOnTheScreenHideWhatIsBehind) {
    canvas->gameObject()->SetActive(false);
    auto quad = [](float z, Color c) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-10, -10, z}, {10, -10, z}, {10, 10, z}, {-10, 10, z}};
        mesh->colors = {c, c, c, c};
        mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};  // both faces
        mesh->RecalculateBounds();
        GameObject* go = GameObject::Create("Quad");
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>();
    };
    quad(2, {1, 0, 0, 1});
    quad(5, {0, 0, 1, 1});
    auto* cam = GameObject::Create("Eye")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->backgroundColor = {0, 1, 0, 1};
    EXPECT_TRUE(Near(At(100, 100), 255, 0, 0));
    cam->transform()->localPosition = {0, 0, 3};  // now between them
    Changed();
    EXPECT_TRUE(Near(At(100, 100), 0, 0, 255));
}

// A translucent cover over the whole window (the dimming behind a dialog)
// gives the same pixels however it is drawn: over pictures, flats and
// translucent draws under it, two covers in a row, and not over what comes
// after it.
TEST_F(RenderTest, WindowWideDimsDarkenWhatIsUnderThemOnly) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Red", At(0, 0, 50, 50), {1, 0, 0, 1});
    MakeRawImage(root, "Blue", TwoPixels({0, 0, 1, 1}, {0, 0, 1, 1}), At(50, 0, 50, 50));
    MakePanel(root, "Half white", At(100, 0, 50, 50), {1, 1, 1, 0.5f});
    MakePanel(root, "Dim", Place::Fill(), {0, 0, 0, 0.5f});
    RawImage* mark = MakeRawImage(root, "Mark", TwoPixels({1, 1, 0, 1}, {1, 1, 0, 1}), At(150, 150, 50, 50));
    MakeRawImage(root, "Green", TwoPixels({0, 1, 0, 1}, {0, 1, 0, 1}), At(0, 100, 50, 50));
    EXPECT_TRUE(Near(At(25, 25), 128, 0, 0));
    EXPECT_TRUE(Near(At(75, 25), 0, 0, 128));
    EXPECT_TRUE(Near(At(125, 25), 64, 64, 64));
    EXPECT_TRUE(Near(At(175, 25), 0, 0, 0));
    EXPECT_TRUE(Near(At(25, 125), 0, 255, 0));
    EXPECT_TRUE(Near(At(175, 175), 255, 255, 0));
    // A second cover after the first: both darken what lies under them.
    Image* tint = MakePanel(root, "Tint", Place::Fill(), {1, 1, 1, 0.5f});
    tint->transform()->SetSiblingIndex(mark->transform()->GetSiblingIndex() + 1);
    Changed();
    EXPECT_TRUE(Near(At(25, 25), 191, 128, 128));
    EXPECT_TRUE(Near(At(175, 25), 128, 128, 128));
    EXPECT_TRUE(Near(At(175, 175), 255, 255, 128));
    EXPECT_TRUE(Near(At(25, 125), 0, 255, 0));
}

// What a later opaque rectangle hides wholly is not drawn at all; what
// shows through (a translucent cover, an edge left uncovered) still is.
TEST_F(RenderTest, WhatAnOpaqueCoverHidesIsNotDrawn) {
    struct Case {
        const char* name;
        float coverX, coverW, coverAlpha;
        bool hidden;
    };
    const Case cases[] = {
        {"opaque cover over it", 0, 200, 1, true},
        {"translucent cover", 0, 200, 0.5f, false},
        {"cover leaves its left edge", 20, 180, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Engine::Get().Reset();
        canvas = MakeCanvas("Canvas", {200, 200});
        GameObject* root = canvas->gameObject();
        MakePanel(root, "Ground", Place::Fill(), {0, 0.5f, 0, 1});
        MakeRawImage(root, "Under", TwoPixels({1, 0, 0, 1}, {1, 0, 0, 1}), At(10, 10, 50, 50));
        MakePanel(root, "Cover", At(k.coverX, 0, k.coverW, 100), {0, 0, 1, k.coverAlpha});
        Changed();
        Pixel edge = At(15, 30);
        int draws = backend->renderer()->lastDrawCalls();
        // The flat ground under everything is cleared to, not drawn.
        EXPECT_TRUE(Near(At(150, 150), 0, 128, 0));
        if (k.hidden) {
            EXPECT_TRUE(Near(edge, 0, 0, 255));
            EXPECT_EQ(draws, 1);  // the cover: "Under" is skipped
        } else {
            EXPECT_FALSE(Near(edge, 0, 0, 255));
            EXPECT_EQ(draws, 2);
        }
    }
}

// A picture drawn at a fraction of its size is kept on the GPU at the
// nearest halving that still has a texel per pixel (a box average, so its
// halves keep their colours); drawn bigger later, it is kept finer again.
TEST_F(RenderTest, PicturesDrawnSmallAreKeptSmall) {
    auto tex = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    tex->Apply();
    RawImage* image = MakeRawImage(canvas->gameObject(), "Picture", tex, At(0, 0, 16, 16));
    EXPECT_TRUE(Near(At(3, 8), 255, 0, 0));
    EXPECT_TRUE(Near(At(12, 8), 0, 0, 255));
    EXPECT_EQ(backend->renderer()->keptWidth(*tex), 16);
    image->rectTransform()->sizeDelta = {64, 64};
    Changed();
    EXPECT_TRUE(Near(At(10, 30), 255, 0, 0));
    EXPECT_TRUE(Near(At(50, 30), 0, 0, 255));
    EXPECT_EQ(backend->renderer()->keptWidth(*tex), 64);
    image->rectTransform()->sizeDelta = {16, 16};
    Changed();
    At(0, 0);
    EXPECT_EQ(backend->renderer()->keptWidth(*tex), 64) << "never coarser again";
}

TEST_F(RenderTest, RawImageUvOffsetRepeatsTheTexture) {
    auto tex = TwoPixels({1, 0, 0, 1}, {0, 0, 1, 1});
    RawImage* plain = MakeRawImage(canvas->gameObject(), "Plain", tex, At(0, 0, 100, 50));
    (void)plain;
    tex->wrapMode = TextureWrapMode::Repeat;
    RawImage* shifted = MakeRawImage(canvas->gameObject(), "Shifted", tex, At(0, 100, 100, 50));
    shifted->uvRect = {0.5f, 0, 1, 1};
    EXPECT_TRUE(Near(At(25, 25), 255, 0, 0));
    EXPECT_TRUE(Near(At(75, 25), 0, 0, 255));
    EXPECT_TRUE(Near(At(25, 125), 0, 0, 255));   // u 0.5..1 shows the right texel first
    EXPECT_TRUE(Near(At(75, 125), 255, 0, 0));   // u 1..1.5 wraps to the left texel
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectangle) {
    Text* t = MakeText(canvas->gameObject(), "Text", "Wé\nWé", 30, At(20, 100, 120, 80), {1, 1, 1, 1}, TextAnchor::UpperLeft);
    ASSERT_TRUE(t->fontOrDefault().filePath.size() > 0);
    backend->Step();
    ASSERT_READ();
    auto bright = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (_rgba[(static_cast<size_t>(y) * _w + x) * 4] > 128) ++n;
        return n;
    };
    int upper = bright(20, 140, 140, 180), lower = bright(20, 100, 140, 140), outside = bright(0, 0, 200, 95);
    EXPECT_GT(upper, 50);   // first line at the top
    EXPECT_GT(lower, 50);   // "\n" made a second line
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(bright(140, 100, 200, 200), 0);  // left aligned
}

// A clock that shows a new text every frame, for hundreds of frames: the
// pictures of old texts go, the one on screen stays drawn.
TEST_F(RenderTest, ChangingTextKeepsTheTextCacheWithinItsBudget) {
    Text* t = MakeText(canvas->gameObject(), "Clock", "", 90, At(0, 0, 200, 200), {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    size_t most = 0;
    for (int i = 0; i < 500; ++i) {
        t->text = std::to_string(10000 + i);
        backend->Step();
        most = std::max(most, backend->renderer()->text().cachedBytes());
    }
    EXPECT_GT(most, GlRenderer::kTextCacheBytes / 2);  // the clock did fill the cache
    EXPECT_LE(most, GlRenderer::kTextCacheBytes + 200 * 200 * 4);
    ASSERT_READ();
    int lit = 0;
    for (size_t i = 0; i < _rgba.size(); i += 4) lit += _rgba[i] > 128;
    EXPECT_GT(lit, 500);
}

TEST_F(RenderTest, UnchangedFramesAreNotRedrawn) {
    Text* t = MakeText(canvas->gameObject(), "Clock", "00:00", 30, At(0, 0, 200, 50));
    backend->Step();
    int drawn = backend->drawnFrames();
    for (int i = 0; i < 20; ++i) backend->Step();
    EXPECT_EQ(backend->drawnFrames(), drawn);
    t->text = "00:00";  // the same text again
    backend->Step();
    EXPECT_EQ(backend->drawnFrames(), drawn);
    t->text = "00:01";
    backend->Step();
    EXPECT_EQ(backend->drawnFrames(), drawn + 1);
    t->color = {1, 0, 0, 1};
    backend->Step();
    EXPECT_EQ(backend->drawnFrames(), drawn + 2);
}

// Whole-window repaints in a row go straight to the window; the picture
// read back, and the next partial repaint, still show the latest frame.
TEST_F(RenderTest, RepaintsStraightToTheWindowStillReadBackAndRepaintInPart) {
    GameObject* root = canvas->gameObject();
    backend->renderer()->directToWindow = true;  // off by default on the offscreen window
    Image* back = MakePanel(root, "Back", Place::Fill(), {1, 0, 0, 1});
    // A picture of its own (a flat panel would share the background's draw).
    RawImage* dot = MakeRawImage(root, "Dot", TwoPixels({1, 1, 1, 1}, {1, 1, 1, 1}), At(10, 10, 10, 10));
    backend->Step();
    back->color = {0, 1, 0, 1};
    backend->Step();  // a second whole-window frame: drawn straight to the window
    dot->color = {0, 0, 1, 1};
    backend->Step();  // a small change right after
    ASSERT_READ();
    EXPECT_TRUE(Near(At(150, 150), 0, 255, 0));
    EXPECT_TRUE(Near(At(15, 15), 0, 0, 255));
    dot->color = {1, 0, 1, 1};
    backend->Step();  // the target is fresh again: small changes repaint small
    EXPECT_LT(backend->renderer()->lastDamageArea(), 200 * 200 / 4);
    back->color = {1, 1, 0, 1};
    backend->Invalidate();
    backend->Step();
    backend->Invalidate();
    backend->Step();
    ASSERT_READ();  // read right after a frame that went to the window
    EXPECT_TRUE(Near(At(150, 150), 255, 255, 0));
}

TEST_F(RenderTest, RepaintingOnlyTheChangedAreaGivesTheFullPicture) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Wide", At(0, 0, 200, 120), {0.2f, 0.3f, 0.8f, 1});
    Text* t = MakeText(root, "Clock", "12:34", 30, At(10, 130, 120, 40));
    Image* dot = MakePanel(root, "Dot", At(150, 150, 20, 20), {1, 1, 0, 1});
    backend->Step();
    t->text = "56:78";
    dot->gameObject()->SetActive(false);
    backend->Step();
    EXPECT_LT(backend->renderer()->lastDamageArea(), 200 * 200 / 4);
    std::vector<uint8_t> partial;
    int w, h;
    backend->ReadScreen(partial, w, h);
    backend->Invalidate();
    backend->Step();
    EXPECT_EQ(backend->renderer()->lastDamageArea(), 200 * 200);
    std::vector<uint8_t> full;
    backend->ReadScreen(full, w, h);
    EXPECT_TRUE(partial == full) << "a partial repaint differs from a full one";
}

}  // namespace

// A screen gone still lets its off-screen frame go; the next change, however
// small, still shows the whole picture, not the change over a blank frame.
TEST_F(RenderTest, AFrameAfterTheOffScreenFrameWasLetGoShowsEverything) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Wide", At(0, 0, 200, 120), {0.2f, 0.3f, 0.8f, 1});
    Text* t = MakeText(root, "Clock", "12:34", 30, At(10, 130, 120, 40));
    backend->Step();
    t->text = "12:35";
    backend->Step();  // a partial frame: the off-screen frame exists
    backend->renderer()->ReleaseFrameTarget();
    backend->renderer()->ReleaseFrameTarget();  // twice is harmless
    t->text = "12:36";
    backend->Step();
    EXPECT_EQ(backend->renderer()->lastDamageArea(), 200 * 200);
    ASSERT_READ();
    EXPECT_TRUE(Near(At(150, 50), 51, 77, 204));
    std::vector<uint8_t> after;
    int w, h;
    backend->ReadScreen(after, w, h);
    backend->Invalidate();
    backend->Step();
    std::vector<uint8_t> full;
    backend->ReadScreen(full, w, h);
    EXPECT_TRUE(after == full) << "the frame after the release differs from a full repaint";
    t->text = "12:37";
    backend->Step();  // and small changes repaint small again
    EXPECT_LT(backend->renderer()->lastDamageArea(), 200 * 200 / 4);
}

// A text changed in place repaints only the columns whose pixels differ (the
// countdown's last digit each second), and the picture is still whole.
TEST_F(RenderTest, ATextChangedInPlaceRepaintsOnlyItsChangedColumns) {
    GameObject* root = canvas->gameObject();
    MakePanel(root, "Back", Place::Fill(), {0.2f, 0.3f, 0.8f, 1});
    Text* t = MakeText(root, "Clock", "12:34", 40, At(0, 60, 200, 60), {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    backend->Step();
    t->color = {1, 0.5f, 0, 1};  // drawn another way: the whole text is repainted
    backend->Step();
    const int whole = backend->renderer()->lastDamageArea();
    ASSERT_GT(whole, 0);
    std::vector<uint8_t> partial, full;
    int w, h;
    for (const char* next : {"12:35", "02:35", "08:35"}) {
        t->text = next;
        backend->Step();
        EXPECT_LT(backend->renderer()->lastDamageArea(), whole / 2) << next << ": the whole text was repainted";
        backend->ReadScreen(partial, w, h);
        backend->Invalidate();
        backend->Step();
        backend->ReadScreen(full, w, h);
        EXPECT_TRUE(partial == full) << next << ": repainting the changed columns differs from a full repaint";
    }
    t->text = "2:35";  // narrower: placed elsewhere, so the whole text again
    backend->Step();
    EXPECT_GE(backend->renderer()->lastDamageArea(), whole / 2);
}
