// The splash and the fades between the menu and the game screen.
#include <algorithm>

#include "FrontFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/Menu.h"
#include "frontend/SceneFader.h"
#include "platform/Platform.h"

using namespace fronttest;
using kavrin::SceneFader;

namespace {

class FaderTest : public FrontTest {};

// Returns -1 when there is no fader or no group, a value no real alpha has, so a missing cover
// fails the comparisons instead of passing as clear.
float CoverAlpha() {
    SceneFader* f = SceneFader::instance();
    return f && f->group ? f->group->alpha : -1;
}
// False means either hidden or not there at all; check instance() as well where the difference
// matters.
bool CoverShown() {
    SceneFader* f = SceneFader::instance();
    return f && f->gameObject()->activeSelf();
}

TEST_F(FaderTest, SplashAsksForTheMicrophoneLogsTheContentFolderAndOpensTheMenuUncovered) {
    engine::LogCapture log;
    kavrin::Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    const auto& asked = kavrin::platform::Platform::permissions().requested();
    EXPECT_GE(std::count(asked.begin(), asked.end(), "android.permission.RECORD_AUDIO"), 1);
    EXPECT_TRUE(log.Contains("StreamingAssetsPath = " + content.string()));
    // The first menu is never covered: no fader exists yet.
    EXPECT_EQ(SceneFader::instance(), nullptr);
}

TEST_F(FaderTest, FadeInWithoutLoadSceneCreatesTheCoverAndClearsIt) {
    Open("Splash");
    engine::Coroutine fade = SceneFader::FadeIn(1);
    ASSERT_NE(SceneFader::instance(), nullptr);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_TRUE(CoverShown());
    Run(0.5f);
    // Half of a one second fade. The tolerance of 0.06 allows for about three frames of 1/60 s.
    EXPECT_NEAR(CoverAlpha(), 0.5f, 0.06f);
    EXPECT_FALSE(fade.IsDone());
    // Brings the total to 1.05 s, just past the end of the fade.
    Run(0.55f);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    EXPECT_FALSE(CoverShown());
}

TEST_F(FaderTest, LoadSceneFadesPictureAndEverySoundThenChangesSceneAndStaysCovered) {
    StartApp();
    auto* other = engine::GameObject::Create("Story");
    auto* story = other->AddComponent<engine::AudioSource>();
    story->volume = 0.3f;  // every source follows the same curve, whatever it was
    // An empty scene has nothing in it that would start a fade-in, so the cover is seen just as
    // LoadScene leaves it.
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    SceneFader::LoadScene("Empty", 1);
    Run(0.5f);
    EXPECT_NEAR(CoverAlpha(), 0.5f, 0.06f);
    // The source started at 0.3. A fade scaled from there would read 0.15 at half time; 0.5 shows
    // the curve is written straight into the volume.
    EXPECT_NEAR(story->volume, 0.5f, 0.06f);
    EXPECT_EQ(activeScene(), "Menu");
    Run(0.55f);
    // One more frame, because a scene change takes effect at the end of a frame.
    backend.Step();
    EXPECT_EQ(activeScene(), "Empty");
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_TRUE(CoverShown());
}

}  // namespace

namespace {

// A process that opened straight on a game (--adventure) reaches its first
// menu through the fader: that menu uncovers itself too, or it stays black.
TEST_F(FaderTest, TheFirstMenuAfterAGameOpenedStraightIsUncovered) {
    engine::SceneManager::RegisterScene("Straight", [](engine::Scene&) {});
    Open("Straight");
    ASSERT_TRUE(kavrin::Menu::_firstLaunch);
    SceneFader::LoadScene("Menu", 1);
    Run(1.2f);
    ASSERT_EQ(activeScene(), "Menu");
    Run(1.5f);
    EXPECT_FALSE(CoverShown());
}

}  // namespace
