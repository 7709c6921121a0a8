// Camera fades, the scene loader and loading screens, frame by frame.
#include <memory>

#include "ToolkitFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "toolkit/Input.h"
#include "toolkit/LoadGlobals.h"
#include "toolkit/LoadRoot.h"
#include "toolkit/LoadingScreen.h"

using namespace engine;
using namespace Nolvarine;
using namespace toolkittest;

namespace {

// At 0.1 s a frame, a time in seconds times ten is the expected number of frames: a 2 s fade takes
// 20.
constexpr float kDt = 0.1f;

// A loading screen on a canvas; the temporary scene "LoadTmp" makes one.
LoadingScreen* MakeScreen(bool fromProgress, bool active) {
    auto* go = GameObject::Create("Loading");
    // Kept inactive while it is being built, so the screen first becomes active with its sprites,
    // mode and frame rate already set.
    go->SetActive(false);
    go->AddComponent<Canvas>();
    auto* pic = GameObject::Create("Picture", go->transform())->AddComponent<Image>();
    pic->color = {1, 1, 1, 1};
    auto* ls = go->AddComponent<LoadingScreen>();
    for (int i = 0; i < 4; ++i)
        ls->progressSprites.push_back(Sprite::Create(std::make_shared<Texture2D>(8 + i, 8), Rect{0, 0, 8.0f + i, 8}));
    ls->fromProgress = fromProgress;
    ls->frameRate = 10;
    // Without this the caller gets a dormant screen, which is what the synchronous load test hands
    // to the loader to switch on.
    if (active) go->SetActive(true);
    return ls;
}

class LoadTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Input and loader state is static, so both are reset here and again in TearDown. A load
        // left over from one test would otherwise run on into the next.
        Input::Reset();
        LoadGlobals::ResetForTests();
        // Each scene holds one object named after it, which lets a test confirm that the contents
        // were created and not just that the active name changed. The lambda copies the pointer n,
        // which stays valid because it points at a string literal.
        for (const char* n : {"LoadA", "LoadB", "LoadC"})
            SceneManager::RegisterScene(n, [n](Scene&) { GameObject::Create(std::string("in ") + n); });
        SceneManager::RegisterScene("LoadTmp", [](Scene&) { MakeScreen(true, true); });
        SceneManager::LoadSceneImmediate("LoadA");
        backend.Step(kDt);
    }
    void TearDown() override {
        LoadGlobals::ResetForTests();
        Input::Reset();
        ToolkitTest::TearDown();
    }
    // Frames until the fade completed (-1: not within max).
    int FramesToComplete(CameraFade* f, int max = 200) {
        // Checks before stepping, so a fade that is already complete returns 0. The bound is
        // inclusive: the last check happens after max steps.
        for (int n = 0; n <= max; ++n) {
            if (f->FadeCompleted()) return n;
            backend.Step(kDt);
        }
        return -1;
    }
    static std::string Active() { return SceneManager::GetActiveScene()->name(); }
};

TEST_F(LoadTest, FadeLastsItsTimeScaledByTheOpacityChange) {
    EXPECT_TRUE(LoadGlobals::FadeCompleted()) << "no loader yet";
    LoadGlobals::SetPauseLoadSceneFadeIn(true);
    EXPECT_FALSE(LoadRoot::hasInstance()) << "pausing makes no loader";

    // Asking for the instance is what creates the loader, which the check above relies on.
    LoadRoot* f = LoadRoot::instance();
    Camera* cam = f->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    // A culling mask of 0 draws no scene objects, and clearing nothing leaves the picture of the
    // other cameras in place. This camera therefore adds just the cover.
    EXPECT_EQ(cam->depth, 90);
    EXPECT_EQ(cam->cullingMask, 0);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Nothing);

    // The time given is for a full change of opacity, and the real duration is that time
    // multiplied by the change in alpha. From 0 to 1 over 2 s that is 20 frames.
    f->FadeOut(2, {0, 0, 0, 1});
    EXPECT_EQ(FramesToComplete(f), 20) << "transparent to black in 2 s";
    EXPECT_TRUE(f->drawing());
    // A screen with a high sorting order of its own, to show that the loader's canvas still comes
    // last in the drawing order.
    GameObject::Create("Screen")->AddComponent<Canvas>()->sortingOrder = 500;
    ASSERT_FALSE(Canvas::RootCanvasesInOrder().empty());
    EXPECT_EQ(Canvas::RootCanvasesInOrder().back()->gameObject()->parentObject(), f->gameObject())
        << "the cover is drawn over every screen";
    // Alpha goes from 1 to 0.5, so half of the 1 s is used: 5 frames.
    f->FadeOut(1, {0, 0, 0, 0.5f});
    ASSERT_EQ(FramesToComplete(f), 5);
    f->FadeOut(2, {0, 0, 0, 1});
    EXPECT_EQ(FramesToComplete(f), 10) << "from half opacity: half the time";
    f->FadeOut(2, {0, 0, 0, 1});
    EXPECT_TRUE(f->FadeCompleted()) << "to the colour already shown: at once";

    f->FadeIn(1);
    EXPECT_EQ(FramesToComplete(f), 10);
    EXPECT_TRUE(f->drawing()) << "the last transparent step is still drawn";
    // Completion and switching off are a frame apart. The fade reports that it is complete while
    // the transparent step is drawn, and this step then turns it off.
    backend.Step(kDt);
    EXPECT_FALSE(f->drawing());
    EXPECT_FALSE(f->enabled()) << "a finished fade-in switches itself off";
}

TEST_F(LoadTest, PauseHoldsTheFadeAndFlashReturnsToClear) {
    LoadGlobals::FadeOut(1);
    LoadRoot* f = LoadRoot::instance();
    // Four frames of a 1 s fade bring alpha to 0.4. The 6 frames counted after the pause are the
    // remaining 0.6, so paused time is not made up.
    backend.RunFrames(4, kDt);
    const float held = f->CurrentColor().a;
    EXPECT_NEAR(held, 0.4f, 1e-4f);
    LoadGlobals::SetPauseLoadSceneFadeIn(true);
    backend.RunFrames(5, kDt);
    // Compared exactly, since a paused fade must not move at all.
    EXPECT_EQ(f->CurrentColor().a, held);
    LoadGlobals::SetPauseLoadSceneFadeIn(false);
    EXPECT_EQ(FramesToComplete(f), 6);

    // A fade of zero length clears the cover, and the two frames after it let the loader settle
    // before the flash.
    LoadGlobals::FadeIn(0);
    backend.RunFrames(2, kDt);
    LoadGlobals::Flash(1, {1, 1, 1, 1}, 2);
    // The highest alpha seen after any step. Requiring exactly 1 means that the flash has a frame
    // at full opacity and does not turn back just short of it.
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        backend.Step(kDt);
        peak = std::max(peak, f->CurrentColor().a);
    }
    EXPECT_EQ(peak, 1.0f);
    EXPECT_EQ(f->CurrentColor().a, 0.0f);
    EXPECT_FALSE(f->drawing());
}

TEST_F(LoadTest, ProgressIsCappedByTimeAndPicksItsSprite) {
    struct P {
        float real, now, end, expect;
    };
    // The result is the smaller of the real progress and now / end. With 1 of 2 s elapsed the cap
    // is 0.5, so 0.9 is held back and 0.3 passes. An end of 0 means no cap, so nothing is divided
    // by it.
    for (P p : {P{0.9f, 1, 2, 0.5f}, P{0.3f, 1, 2, 0.3f}, P{0.3f, 5, 0, 0.3f}})
        EXPECT_FLOAT_EQ(LoadRoot::ComputeProgress(p.real, p.now, p.end), p.expect);

    LoadingScreen* ls = MakeScreen(true, true);
    struct S {
        float progress;
        int sprite;
    };
    // Progress above zero already leaves the first sprite, as 0.1 shows sprite 1. Values outside 0
    // to 1 are clamped to the ends: 7 gives the last sprite and -1 the first. The final row leaves
    // sprite 0 showing for the check below.
    for (S s : {S{0, 0}, S{0.1f, 1}, S{0.5f, 2}, S{0.75f, 3}, S{1, 3}, S{7, 3}, S{-1, 0}}) {
        ls->UpdateProgress(s.progress);
        EXPECT_EQ(ls->shownSprite(), s.sprite) << s.progress;
    }
    EXPECT_EQ(ls->thisImage->sprite, ls->progressSprites[0]);

    LoadingScreen* looping = MakeScreen(false, true);
    looping->UpdateProgress(1);
    EXPECT_EQ(looping->shownSprite(), 0) << "a looping screen ignores progress";
    // At 10 sprites a second, 0.5 s advances five places through four sprites, and 5 mod 4 is 1.
    // Thirty more frames make 35, and 35 mod 4 is 3.
    backend.RunFrames(5, kDt);
    EXPECT_EQ(looping->shownSprite(), 1) << "one sprite per 1/frameRate s, on game time";
    backend.RunFrames(30, kDt);
    EXPECT_EQ(looping->shownSprite(), 3);
}

TEST_F(LoadTest, LoadsRunOneAfterAnotherWithInputMuted) {
    int finished = 0;
    // The id is kept because it is what removes this subscriber later on.
    int id = LoadGlobals::AddLoadFinished([&] { ++finished; });
    LoadGlobals::LoadScene("LoadB", true);
    // Requested in the same frame as the first load, so it has to queue behind it.
    LoadGlobals::LoadScene("LoadC", true);
    LoadRoot* root = LoadRoot::instance();
    EXPECT_TRUE(root->waitingForLoadScene());

    std::vector<std::string> scenes;
    bool mutedSeen = false, loaderAlways = true;
    // The limit of 120 frames, or 12 s, turns a stuck load into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 120 && finished < 2; ++i) {
        backend.Step(kDt);
        mutedSeen |= !Input::enabled();
        // Records a scene name when it differs from the last one, so the list shows the order of
        // changes and not one entry per frame.
        if (scenes.empty() || scenes.back() != Active()) scenes.push_back(Active());
        // Left out once both loads have finished, because from then on the loader is allowed to
        // deactivate itself.
        if (finished < 2) loaderAlways &= root->gameObject()->activeSelf();
    }
    ASSERT_EQ(finished, 2);
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadA", "LoadB", "LoadC"}));
    EXPECT_TRUE(mutedSeen);
    EXPECT_TRUE(loaderAlways) << "the loader's object stays active between the loads";
    EXPECT_TRUE(Input::enabled());
    EXPECT_NE(GameObject::Find("in LoadC"), nullptr);
    backend.Step(kDt);
    EXPECT_FALSE(root->gameObject()->activeSelf()) << "deactivated once no load waits";
    EXPECT_TRUE(root->FadeCompleted());
    EXPECT_EQ(root->CurrentColor().a, 0.0f);

    LoadGlobals::RemoveLoadFinished(id);
    LoadGlobals::LoadScene("LoadA", false);
    backend.RunFrames(10, kDt);
    EXPECT_EQ(Active(), "LoadA");
    EXPECT_EQ(finished, 2) << "removed subscribers are not called";
}

TEST_F(LoadTest, ThirdLoadStillWaitsForTheSecond) {
    std::vector<std::string> order;
    // Notes which scene is active when the callback runs. This shows both the order of the loads
    // and that the new scene is already in place when subscribers are told.
    LoadGlobals::AddLoadFinished([&] { order.push_back(Active()); });
    LoadGlobals::LoadScene("LoadB", true);
    LoadGlobals::LoadScene("LoadC", true);
    LoadGlobals::LoadScene("LoadA", true);
    backend.RunFor(20, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"LoadB", "LoadC", "LoadA"}));
    EXPECT_FALSE(LoadRoot::instance()->gameObject()->activeSelf());
}

TEST_F(LoadTest, SynchronousLoadBehindALoadingScreenKeepsItsMinimumTime) {
    LoadingScreen* ls = MakeScreen(false, false);
    ls->alphaFadeIn = true;
    ls->alphaFadeOut = true;
    // This reference tests false once the object is destroyed. The plain pointer pic has no such
    // check, so it is read only while screenObj holds.
    Ref<GameObject> screenObj = ls->gameObject();
    Image* pic = ls->GetComponentInChildren<Image>(true);
    ASSERT_NE(pic, nullptr);
    bool finished = false;
    LoadGlobals::AddLoadFinished([&] { finished = true; });
    const float start = Time::realtimeSinceStartup;
    LoadGlobals::LoadScene("LoadB", ls);
    backend.Step(kDt);
    ASSERT_TRUE(screenObj->activeSelf());
    // One above the fade's own order, so the loading screen is drawn on top of the camera cover.
    EXPECT_EQ(screenObj->GetComponent<Canvas>()->sortingOrder, CameraFade::kSortingOrder + 1);
    EXPECT_LT(pic->color.a, 0.5f) << "fading in with its own alpha";
    backend.RunFor(1.2f, kDt);
    EXPECT_EQ(Active(), "LoadB");
    EXPECT_TRUE(screenObj) << "the screen survives the change";
    EXPECT_FLOAT_EQ(pic->color.a, 1);
    float shownUntil = 0;
    // screenObj is tested first, so pic is not read after the screen is destroyed. The 10 s limit
    // ends the loop if that never happens.
    while (screenObj && Time::realtimeSinceStartup - start < 10) {
        // Overwritten while the picture is fully opaque, so it ends up as the last such moment
        // before the fade-out. The check for at least 2 s measures from the load request to that
        // moment.
        if (pic->color.a == 1) shownUntil = Time::realtimeSinceStartup - start;
        backend.Step(kDt);
    }
    EXPECT_FALSE(screenObj) << "destroyed at the end";
    EXPECT_GE(shownUntil, 2.0f) << "minTime";
    EXPECT_LT(shownUntil, 2.6f);
    backend.RunFrames(3, kDt);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(LoadRoot::instance()->drawing()) << "no camera fade without standardFadeOut";
}

TEST_F(LoadTest, UnknownLoadingScreenTemplateLoadsWithoutIt) {
    LogCapture log;
    // The explicit std::string matters. LoadScene also takes a bool, and a bare string literal
    // would convert to bool in preference to std::string, which would select a different load.
    LoadGlobals::LoadScene("LoadB", std::string("NoSuchLoadingScreen"));
    backend.RunFrames(5, kDt);
    EXPECT_TRUE(log.Contains("NoSuchLoadingScreen"));
    EXPECT_EQ(Active(), "LoadB");
    EXPECT_TRUE(Input::enabled());
}

TEST_F(LoadTest, AsynchronousLoadShowsProgressThroughTheTemporaryScene) {
    bool finished = false;
    LoadGlobals::AddLoadFinished([&] { finished = true; });
    LoadGlobals::LoadSceneAsync("LoadB", "LoadTmp");
    std::vector<int> sprites;
    bool sawTmp = false;
    for (int i = 0; i < 100 && !finished; ++i) {
        backend.Step(kDt);
        sawTmp |= Active() == "LoadTmp";
        // The screen belongs to the temporary scene, so there is no instance before that scene is
        // up or after it is gone. Sprites are noted on change, like the scene names in the queue
        // test.
        if (LoadingScreen* ls = LoadingScreen::instance())
            if (sprites.empty() || sprites.back() != ls->shownSprite()) sprites.push_back(ls->shownSprite());
        // Input must stay muted in every frame up to the end. The finishing frame is left out
        // because input is handed back in it.
        if (!finished) {
            EXPECT_FALSE(Input::enabled());
        }
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(sawTmp);
    EXPECT_EQ(Active(), "LoadB");
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites.back(), 3) << "the progress reached its end";
    EXPECT_GE(sprites.size(), 3u) << "steps shown on the way, held back by minTime";
    EXPECT_TRUE(Input::enabled());
    // The checks for the temporary screen wait one frame after the finish callback, so that its
    // removal has taken effect.
    backend.Step(kDt);
    EXPECT_EQ(LoadingScreen::instance(), nullptr) << "the temporary screen is gone";
    EXPECT_EQ(GameObject::Find("Loading"), nullptr);
}

TEST_F(LoadTest, LoadOfAnUnknownSceneGivesInputBack) {
    LogCapture log;
    bool finished = false;
    LoadGlobals::AddLoadFinished([&] { finished = true; });
    LoadGlobals::LoadScene("NoSuchScene", true);
    // 4 s is 40 frames. A failed load still has to run through to its end: subscribers are called
    // and input is unmuted, while the old scene stays active.
    backend.RunFor(4, kDt);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Input::enabled());
    EXPECT_EQ(Active(), "LoadA");
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

}  // namespace
