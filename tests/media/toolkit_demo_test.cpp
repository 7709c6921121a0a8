// The loading-screen template and the toolkit demo page, on their real
// builders: presses, reloads behind the loading screen and through the
// temporary loading scene.
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "media/ButtonWithModes.h"
#include "media/FadeInMaterial.h"
#include "media/ImageAnim.h"
#include "media_fixture.h"
#include "toolkit/Input.h"
#include "toolkit/LoadGlobals.h"
#include "toolkit/LoadingScreen.h"

using namespace engine;

namespace {

// Input and LoadGlobals keep static state that would pass from one test to the next, so both are
// reset before and after each test. The page test leaves a callback in LoadGlobals that refers to
// a local variable, and the reset in TearDown keeps it from being called later.
class ToolkitDemoTest : public mediatest::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        Nolvarine::Input::Reset();
        Nolvarine::LoadGlobals::ResetForTests();
    }
    void TearDown() override {
        Nolvarine::LoadGlobals::ResetForTests();
        Nolvarine::Input::Reset();
        MediaTest::TearDown();
    }
};

TEST_F(ToolkitDemoTest, LoadingScreenTemplateHasItsFourProgressSteps) {
    Template t = Resources::LoadTemplate("LoadingScreen");
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(t);
    auto* ls = go->GetComponent<Nolvarine::LoadingScreen>();
    ASSERT_NE(ls, nullptr);
    ASSERT_EQ(ls->progressSprites.size(), 4u);
    for (const auto& s : ls->progressSprites) EXPECT_NE(s, nullptr) << "UI/loading_N pictures exist";
    EXPECT_TRUE(ls->fromProgress);
    EXPECT_EQ(ls->minTime, 2);
    EXPECT_EQ(Nolvarine::LoadingScreen::instance(), ls);
    // Half way selects index 2, the third of the four pictures.
    ls->UpdateProgress(0.5f);
    EXPECT_EQ(ls->thisImage->sprite, ls->progressSprites[2]);
}

TEST_F(ToolkitDemoTest, DemoPageAnimatesSwitchesModesAndReloads) {
    SceneManager::LoadSceneImmediate("ToolkitDemo");
    VirtualInput input(backend);
    Step();
    auto* spinner = GameObject::Find("ToolkitDemoCanvas/Spinner");
    ASSERT_NE(spinner, nullptr);
    auto* anim = spinner->GetComponent<kavrin::ImageAnim>();
    ASSERT_TRUE(anim && anim->isPlaying());
    const int before = anim->CurrentFrame();
    // Six frames are 0.3 s. The check needs that time to differ from a whole number of animation
    // cycles, or the same frame number would come round again.
    Step(6);
    EXPECT_NE(anim->CurrentFrame(), before);

    auto* glow = GameObject::Find("Glow")->GetComponent<kavrin::FadeInMaterial>();
    ASSERT_NE(glow, nullptr);
    // Another 30 frames, 1.5 s, are enough for the first fade to end at full alpha, so the low
    // alpha after the click can only come from a new fade.
    Step(30);
    EXPECT_FLOAT_EQ(glow->material()->color().a, 1);
    ASSERT_TRUE(input.Click(GameObject::Find("ToolkitDemoCanvas/ShowGlow")));
    EXPECT_LT(glow->material()->color().a, 0.1f) << "shown again: fading in from transparent";

    auto* modes = GameObject::Find("ToolkitDemoCanvas/ModeButton")->GetComponent<kavrin::ButtonWithModes>();
    ASSERT_TRUE(input.Click(modes->gameObject()));
    EXPECT_EQ(modes->mode(), 1);
    EXPECT_EQ(modes->images[0]->sprite, modes->modes[1].sprites[0]);

    // The callback stays registered across both reloads, so the count is 1 after the first and 2
    // after the second.
    int loads = 0;
    Nolvarine::LoadGlobals::AddLoadFinished([&] { ++loads; });
    ASSERT_TRUE(input.Click(GameObject::Find("ToolkitDemoCanvas/LoadWithScreen")));
    Step(10);
    EXPECT_NE(GameObject::Find("LoadingScreen"), nullptr) << "the loading screen shows";
    backend.RunUntil([&] { return loads == 1; }, 10, 0.05f);
    ASSERT_EQ(loads, 1);
    Step(2);
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "ToolkitDemo");
    // The reload replaced the page, so pointers such as modes belong to the old one and the button
    // is looked up again. The old button was in mode 1; mode 0 shows this is a new one.
    EXPECT_EQ(GameObject::Find("ToolkitDemoCanvas/ModeButton")->GetComponent<kavrin::ButtonWithModes>()->mode(), 0)
        << "a fresh page";

    ASSERT_TRUE(input.Click(GameObject::Find("ToolkitDemoCanvas/LoadThroughScene")));
    bool sawLoadingScene = false;
    backend.RunUntil(
        [&] {
            // The temporary scene is gone again once the second load has finished, so it has to be
            // looked for each time the condition runs and remembered with |=.
            sawLoadingScene |= SceneManager::GetActiveScene()->name() == "ToolkitDemoLoading";
            return loads == 2;
        },
        10, 0.05f);
    ASSERT_EQ(loads, 2);
    EXPECT_TRUE(sawLoadingScene);
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "ToolkitDemo");
    EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr);
    EXPECT_TRUE(Nolvarine::Input::enabled());
    EXPECT_TRUE(input.Click(GameObject::Find("ToolkitDemoCanvas/Flash"))) << "the page takes presses again";
}

}  // namespace
