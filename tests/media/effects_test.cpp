// Sprite animations, material fade-ins and button modes, frame by frame on
// the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "media/ButtonWithModes.h"
#include "media/FadeInMaterial.h"
#include "media/ImageAnim.h"
#include "toolkit/PausableTime.h"

using namespace engine;
using kavrin::ButtonWithModes;
using kavrin::FadeInMaterial;
using kavrin::ImageAnim;

namespace {

// Frames at 10 per second on steps of 0.1 s: one frame per step.
constexpr float kDt = 0.1f;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine and the pausable clock are static state shared by all tests in the process,
        // so both are reset before any object is created.
        Engine::Get().Reset();
        Nolvarine::PausableTime::Reset();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The sizes differ from frame to frame, 10 by 20, then 11 by 21 and so on, so the size
        // check can tell that the first frame was used.
        for (int i = 0; i < 4; ++i)
            frames.push_back(Sprite::Create(std::make_shared<Texture2D>(10 + i, 20 + i), Rect{0, 0, 10.0f + i, 20.0f + i}));
        // Plays started between frames take their first step with the last
        // frame's delta, as they would inside that frame.
        backend.Step(kDt);
    }
    void TearDown() override {
        // Resetting here too keeps a test that stops half-way, perhaps with the clock paused, from
        // affecting the next one.
        Engine::Get().Reset();
        Nolvarine::PausableTime::Reset();
    }
    // An inactive object with an image and an animation, so the settings are
    // in place before it wakes.
    ImageAnim* MakeAnim(bool loop, bool hideOnFinish) {
        // The object is returned inactive. The caller sets autoPlay or startFrame first and then
        // activates it; autoPlay set after waking would come too late for that start.
        auto* go = GameObject::Create("Anim", canvas->transform());
        go->SetActive(false);
        go->AddComponent<Image>();
        auto* a = go->AddComponent<ImageAnim>();
        a->sprites = frames;
        a->frameRate = 10;
        a->loop = loop;
        a->hideOnFinish = hideOnFinish;
        return a;
    }
    // The index of the sprite on screen, -1 when none is shown.
    int Shown(ImageAnim* a) {
        Image* img = a->image();
        if (!img->enabled() || !img->sprite) return -1;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == img->sprite) return static_cast<int>(i);
        // A sprite that is not in the list gives -2, which no test expects, so it can't pass for a
        // hidden image.
        return -2;
    }
    // Steps first and looks afterwards, so the frame visible before the call is not in the result:
    // a play standing at 0 gives 1, 2, 3.
    std::vector<int> Run(ImageAnim* a, int steps) {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            backend.Step(kDt);
            seen.push_back(Shown(a));
        }
        return seen;
    }
    HeadlessBackend backend;
    GameObject* canvas = nullptr;
    std::vector<std::shared_ptr<Sprite>> frames;
};

TEST_F(EffectsTest, ImageAnimEndsHiddenOrOnItsLastFrameOrLoops) {
    struct Case {
        bool loop, hide;
        std::vector<int> seen;
        bool imageShown;
    };
    // All three start at frame 0 and reach frame 3 on the third step. On the fourth the first
    // hides, the second stays on 3 and the third wraps to 0.
    const Case cases[] = {
        {false, true, {1, 2, 3, -1, -1}, false},
        {false, false, {1, 2, 3, 3, 3}, true},
        {true, false, {1, 2, 3, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " hide " << c.hide);
        ImageAnim* a = MakeAnim(c.loop, c.hide);
        a->autoPlay = true;
        a->gameObject()->SetActive(true);
        ASSERT_TRUE(a->isPlaying());
        // The first frame must be visible on waking, before any step has run.
        EXPECT_EQ(Shown(a), 0);
        EXPECT_EQ(a->image()->rectTransform()->sizeDelta, Vector2(10, 20)) << "first frame's own size";
        EXPECT_EQ(Run(a, 5), c.seen);
        EXPECT_EQ(a->image()->enabled(), c.imageShown);
        EXPECT_TRUE(a->isPlaying()) << "a finished play still counts as started";
        // Reaching the end does not clear isPlaying, so Stop() is what brings it back to false.
        a->Stop();
        EXPECT_FALSE(a->isPlaying());
    }
}

TEST_F(EffectsTest, ImageAnimRestartsAndFreezesOnItsOwnPauseAndTheGameClock) {
    ImageAnim* a = MakeAnim(true, false);
    a->startFrame = 1;
    a->gameObject()->SetActive(true);
    EXPECT_FALSE(a->isPlaying()) << "no autoPlay";
    a->Play();
    // Play() shows startFrame, 1, at once, so two steps lead to 2 and 3.
    EXPECT_EQ(Run(a, 2), (std::vector<int>{2, 3}));
    a->Play();
    EXPECT_EQ(Shown(a), 1) << "a new play starts again at startFrame";
    EXPECT_EQ(Run(a, 1), (std::vector<int>{2}));

    a->Pause();
    EXPECT_EQ(Run(a, 3), (std::vector<int>{2, 2, 2}));
    // Clearing the flag is enough to go on from frame 2; calling Play() would go back to
    // startFrame.
    a->paused = false;
    EXPECT_EQ(Run(a, 1), (std::vector<int>{3}));

    Nolvarine::PausableTime::SetPaused(true);
    // The counter already stood past frame 3, so the wrap to 0 shows; then it stands still.
    EXPECT_EQ(Run(a, 3), (std::vector<int>{0, 0, 0})) << "the game clock's pause freezes it";
    Nolvarine::PausableTime::SetPaused(false);
    // The first step after the pause still shows 0, and the count moves on from there.
    EXPECT_EQ(Run(a, 3), (std::vector<int>{0, 1, 2}));
}

TEST_F(EffectsTest, ImageAnimMissingFramesHideAndEmptyListsEndQuietly) {
    ImageAnim* a = MakeAnim(false, false);
    // The gap takes its normal turn: the image is hidden for that step and comes back with frame
    // 2. That is the last frame, and it stays because hideOnFinish is off.
    a->sprites = {frames[0], nullptr, frames[2]};
    a->gameObject()->SetActive(true);
    a->Play();
    EXPECT_EQ(Run(a, 3), (std::vector<int>{-1, 2, 2}));

    // The hardest settings for an empty list: looping has no frame to wrap to, and startFrame 5
    // lies past the end.
    ImageAnim* empty = MakeAnim(true, false);
    empty->sprites.clear();
    empty->startFrame = 5;
    empty->gameObject()->SetActive(true);
    empty->Play();
    backend.RunFrames(3, kDt);
    EXPECT_FALSE(empty->image()->enabled()) << "nothing to show: hidden, not read past the list";
}

TEST_F(EffectsTest, FadeInMaterialFadesInEveryTimeItIsShown) {
    auto* go = GameObject::Create("Glow");
    auto* r = go->AddComponent<SpriteRenderer>();
    auto shared = std::make_shared<Material>("Sprites/Default");
    shared->SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
    r->material = shared;
    auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
    // Two renderers use the same material, which is why the fade must work on an instance of its
    // own: otherwise "Other" would fade too.
    other->material = shared;
    // Inactive before the fade is added, so that the first fade begins with SetActive(true) inside
    // the loop, like the second.
    go->SetActive(false);
    auto* fade = go->AddComponent<FadeInMaterial>();

    // The second round shows that the fade starts again from alpha 0 and still ends at the
    // material's own 0.8, not at a value left from the first round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        go->SetActive(true);
        Material* m = fade->material();
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m, shared.get()) << "its own instance";
        EXPECT_FLOAT_EQ(m->color().a, 0);
        EXPECT_FLOAT_EQ(m->color().r, 0.2f);
        // The target alpha is 0.8, so half-way through a one-second fade it stands near 0.4. The
        // next 0.6 s goes past the end, where the colour must match exactly.
        backend.RunFor(0.5f, kDt);
        EXPECT_NEAR(m->color().a, 0.4f, 0.02f) << "half way on the in-out curve";
        backend.RunFor(0.6f, kDt);
        EXPECT_EQ(m->color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
        go->SetActive(false);
    }
    EXPECT_EQ(shared->color(), Color(0.2f, 0.4f, 0.6f, 0.8f)) << "the shared material is left alone";

    // The capture has to exist before the component is added, because that is when the message is
    // logged.
    LogCapture log;
    GameObject::Create("Bare")->AddComponent<FadeInMaterial>();
    EXPECT_TRUE(log.Contains("no renderer"));
}

TEST_F(EffectsTest, ButtonModeIsLimitedToTheImages) {
    auto* b = GameObject::Create("B", canvas->transform())->AddComponent<ButtonWithModes>();
    Image* i0 = GameObject::Create("I0", b->transform())->AddComponent<Image>();
    Image* i1 = GameObject::Create("I1", b->transform())->AddComponent<Image>();
    b->images = {i0, i1};
    i0->sprite = frames[0];
    struct Case {
        int set, expect;
    };
    // Two images allow modes 0 and 1, so 5 is brought down to 1 and -3 up to 0. The final 1 checks
    // that a limited value does not block a later valid one.
    for (Case c : {Case{1, 1}, Case{5, 1}, Case{-3, 0}, Case{1, 1}}) {
        b->SetMode(c.set);
        EXPECT_EQ(b->mode(), c.expect) << c.set;
    }
    EXPECT_EQ(i0->sprite, frames[0]) << "the pictures are not switched";
    // With no images the highest index would be -1; the mode must settle at 0 instead.
    b->images.clear();
    b->SetMode(4);
    EXPECT_EQ(b->mode(), 0);
}

}  // namespace
