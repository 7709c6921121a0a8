// The three volumes on the real game screen's settings: each slider reaches
// its group of the mixer at once, on the sounds already playing, without
// stopping any of them; the keyboard moves them as well as a finger.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game_screen_fixture.h"

namespace screentest {
namespace {

class VolumeTest : public ScreenTest {
protected:
    // The source playing that clip, in the game or among the sounds that outlive it.
    static engine::AudioSource* Playing(const std::string& clip) {
        for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
            if (s)
                for (const auto& r : s->rootObjects())
                    for (auto* a : r->GetComponentsInChildren<engine::AudioSource>(true))
                        if (a->clip && a->clip->name == clip && a->isPlaying()) return a;
        return nullptr;
    }
    // A press on the slider at that part of its length, as a finger does.
    void PressAt(engine::Slider* slider, float part) {
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect r = dynamic_cast<engine::RectTransform*>(slider->transform())->worldRect();
        input->ClickAt({r.x + r.width * part, r.y + r.height / 2});
        Step();
    }
    static float LastGain(const std::string& prefix) {
        float gain = -1;
        for (const auto& r : engine::AudioSystem::history())
            if (r.clip.rfind(prefix, 0) == 0) gain = r.gain;
        return gain;
    }
};

TEST_F(VolumeTest, EachSliderReachesItsGroupAtOnceWithoutStoppingASound) {
    ASSERT_TRUE(StartGame());
    kavrin::Settings* s = adv->settings();
    ASSERT_TRUE(s && s->sliderMusic && s->sliderStory && s->sliderInterface);
    TypeCode("1300");  // a story sound that holds the music while it plays
    engine::AudioSource* story = Playing("bruvane_door");
    ASSERT_NE(story, nullptr);
    EXPECT_FLOAT_EQ(story->EffectiveGain(), 1);
    card()->OnQuit();
    Step();

    s->OnButtonSettings();
    Step();
    PressAt(s->sliderStory.get(), 0.3f);
    EXPECT_FLOAT_EQ(s->sliderStory->value(), 30);
    EXPECT_EQ(engine::Prefs::GetInt("volume_story", -1), 30);
    EXPECT_EQ(Playing("bruvane_door"), story) << "the sound went on";
    EXPECT_NEAR(story->EffectiveGain(), 0.3f, 1e-4);

    // The keyboard: the ring on the interface slider, two steps down; the
    // click it plays says how loud the interface now is.
    engine::KeyScope::SetFocus(s->sliderInterface.get());
    ClearHeard();
    input->PressKey(engine::KeyCode::LeftArrow);
    input->PressKey(engine::KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(s->sliderInterface->value(), 80);
    EXPECT_EQ(engine::Prefs::GetInt("volume_interface", -1), 80);
    EXPECT_NEAR(LastGain("click"), 0.8f, 1e-4);
    s->OnCloseSettings();

    // The music, once the story sound has let it go on: at 0 it is the old
    // switch's off, and the music still plays, unheard.
    ASSERT_TRUE(RunUntil([] { return Playing("bruvane_door") == nullptr; }, 20));
    engine::AudioSource* music = adv->audioSource();
    ASSERT_TRUE(music && music->isPlaying());
    s->OnButtonSettings();
    Step();
    PressAt(s->sliderMusic.get(), 0.0f);
    EXPECT_FLOAT_EQ(s->sliderMusic->value(), 0);
    EXPECT_FALSE(kavrin::Settings::IsMusicOn());
    EXPECT_EQ(engine::Prefs::GetInt("music", -1), 0);
    RunFor(0.6f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0);
    PressAt(s->sliderMusic.get(), 0.5f);
    RunFor(0.6f);  // the music fades back in to the level chosen
    EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-4);
    EXPECT_TRUE(kavrin::Settings::IsMusicOn());
}

}  // namespace
}  // namespace screentest
