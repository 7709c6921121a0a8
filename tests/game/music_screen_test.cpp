// Music and story sounds of the game screen: looping, temporary and final
// music, sounds that hold the music, muting by snapshot, self-removing
// sound objects and the interface sound bank.
#include "game_screen_fixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/Adventure.h"
#include "media/SoundBank.h"

namespace screentest {
namespace {

using kavrin::MusicType;

// The helpers look the state up afresh on each call. Those for the music go through adv, so a test
// calls StartGame first; SoundObjects and MusicGain do not use adv and still work after the scene
// is replaced.
class MusicTest : public ScreenTest {
protected:
    engine::AudioSource* music() const { return adv->audioSource(); }
    // Gives an empty string when there is no source or no clip, so a comparison fails instead of
    // crashing.
    std::string musicClip() const { return music() && music()->clip ? music()->clip->name : ""; }
    // Counts sound objects by name in the scene that survives scene loads. Objects already asked
    // to be destroyed can still be listed there, so they are left out.
    int SoundObjects() const {
        int n = 0;
        for (auto& root : engine::SceneManager::DontDestroyScene()->rootObjects())
            if (root->name == "AutoDestructSound" && !root->IsDestroyRequested()) ++n;
        return n;
    }
    // A missing mixer or group gives -1, outside the 0 and 1 the tests expect, so it cannot pass
    // for muted music.
    float MusicGain() const {
        auto* mixer = engine::AudioMixer::Find("Kavrin").get();
        return mixer && mixer->FindGroup("Music") ? mixer->FindGroup("Music")->CurrentGain() : -1;
    }
};

TEST_F(MusicTest, TheAdventureMusicLoopsAndIsNotRestartedBySameName) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(musicClip(), "bruvane_theme");
    EXPECT_TRUE(music()->loop);
    // Four seconds put the position well past zero, so a restart would show as a time below 3.5.
    RunFor(4);
    adv->PauseMusic(true);
    adv->PlayMusic("bruvane_theme", MusicType::Loop);
    Step();
    EXPECT_GT(music()->time(), 3.5f);
    EXPECT_FALSE(music()->isPlaying());  // still paused: not restarted
}

TEST_F(MusicTest, TemporaryMusicGivesTheFloorBackToTheLoopFromItsStart) {
    ASSERT_TRUE(StartGame());
    RunFor(3);
    adv->PlayMusic("bruvane_chase", MusicType::Temporary);
    // If the second temporary piece remembered the one it replaced, the chase would come back
    // instead of the theme.
    adv->PlayMusic("bruvane_finale", MusicType::Temporary);  // replaces the first, remembers the loop
    EXPECT_EQ(adv->oldMusicName(), "bruvane_theme");
    Step();
    EXPECT_EQ(musicClip(), "bruvane_finale");
    EXPECT_TRUE(RunUntil([&] { return musicClip() == "bruvane_theme"; }, 30));
    EXPECT_TRUE(music()->isPlaying());
    // The theme had played for 3 s before it was replaced; a time under 0.5 shows it starts over
    // and does not resume.
    EXPECT_LT(music()->time(), 0.5f);
}

TEST_F(MusicTest, FinalMusicEndsInSilence) {
    ASSERT_TRUE(StartGame());
    adv->PlayMusic("bruvane_finale", MusicType::Final);
    RunFor(25);
    // The clip stays on the source after it ends, so the name alone does not tell silence;
    // isPlaying does.
    EXPECT_EQ(musicClip(), "bruvane_finale");
    EXPECT_FALSE(music()->isPlaying());
}

TEST_F(MusicTest, AHoldingSoundStopsThePreviousOneAndTheMusicWaitsForTheLast) {
    ASSERT_TRUE(StartGame());
    RunFor(2);
    engine::Coroutine radio = adv->PlaySound("bruvane_radio", true);  // 6 s
    EXPECT_TRUE(music()->isPaused());
    RunFor(1);
    engine::Coroutine door = adv->PlaySound("bruvane_door", true);  // 3.2 s
    Step(2);
    // The radio is only about 1 s into its 6 s: being replaced ends its wait early.
    EXPECT_TRUE(radio.IsDone());
    EXPECT_EQ(SoundObjects(), 1);
    // About 2.5 s of the door's 3.2 s have passed. The music must still be held, although the
    // radio that first held it is gone.
    RunFor(2.5f);
    EXPECT_TRUE(music()->isPaused());
    EXPECT_TRUE(RunUntil([&] { return door.IsDone(); }, 2));
    Step();
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_NEAR(music()->time(), 2, 0.3);  // the music goes on where it was held
    Step(2);
    EXPECT_EQ(SoundObjects(), 0);
}

TEST_F(MusicTest, MusicComesBackOnlyWhenTheAppHasFocusAgain) {
    ASSERT_TRUE(StartGame());
    engine::Coroutine door = adv->PlaySound("bruvane_door", true);
    engine::Engine::Get().SetFocus(false);
    // Longer than the door's 3.2 s, yet without focus neither the wait nor the sound object may
    // finish.
    RunFor(5);
    EXPECT_FALSE(door.IsDone());
    EXPECT_FALSE(music()->isPlaying());
    EXPECT_EQ(SoundObjects(), 1);
    engine::Engine::Get().SetFocus(true);
    Step(2);
    EXPECT_TRUE(door.IsDone());
    EXPECT_TRUE(music()->isPlaying());
}

TEST_F(MusicTest, PauseMutesWithinHalfASecondWithoutStoppingTheMusic) {
    ASSERT_TRUE(StartGame());
    RunFor(1);
    EXPECT_NEAR(MusicGain(), 1, 1e-3);
    Click(adv->ui.buttonPause.get());
    // Just over the half second the fade may take. Only the group's gain falls; the source keeps
    // playing.
    RunFor(0.6f);
    EXPECT_NEAR(MusicGain(), 0, 1e-3);
    EXPECT_TRUE(music()->isPlaying());
    // The screen's music switch mutes the same way, and play keeps it silent.
    Click(adv->ui.buttonPlay.get());
    // Lets the gain come back after play, so that the next silence is the work of the music
    // switch.
    RunFor(0.6f);
    Click(adv->ui.buttonMusicOff.get());
    RunFor(0.6f);
    EXPECT_NEAR(MusicGain(), 0, 1e-3);
    EXPECT_TRUE(Shown(adv->ui.buttonMusicOn.get()));
    Click(adv->ui.buttonPause.get());
    Click(adv->ui.buttonPlay.get());
    RunFor(0.6f);
    EXPECT_NEAR(MusicGain(), 0, 1e-3);
}

TEST_F(MusicTest, MissingClipsAreLoggedAndSkipped) {
    ASSERT_TRUE(StartGame());
    engine::LogCapture log;
    adv->PlayMusic("no_such_music.mp3", MusicType::Loop);
    engine::Coroutine wait = adv->PlaySound("no_such_sound", true);
    EXPECT_TRUE(log.Contains("cannot load music : no_such_music.mp3"));
    EXPECT_TRUE(log.Contains("cannot load sound : no_such_sound"));
    // The wait for a sound that cannot be loaded is over at once, so a caller does not hang, and
    // the music it asked to hold plays on.
    EXPECT_TRUE(wait.IsDone());
    EXPECT_EQ(musicClip(), "bruvane_theme");
    EXPECT_TRUE(music()->isPlaying());
}

TEST_F(MusicTest, StorySoundsOutliveTheScreenAndRemoveThemselves) {
    ASSERT_TRUE(StartGame());
    adv->PlaySound("bruvane_door", false);
    kavrin::SoundBank::Play("beep");
    EXPECT_EQ(SoundObjects(), 2);
    // Replaces the screen that started both sounds; from here on the test no longer uses adv.
    engine::SceneManager::LoadScene("Adventure");
    RunFor(0.8f);
    EXPECT_EQ(SoundObjects(), 1);  // the beep is over, the door still creaks
    // Together with the 0.8 s before, this is 4.8 s, past the end of the 3.2 s door.
    RunFor(4);
    EXPECT_EQ(SoundObjects(), 0);
}

TEST_F(MusicTest, SoundBankPicksAmongRecordingsAndUsesTheFirstEntryOfAName) {
    ASSERT_TRUE(StartGame());
    // With an even random pick, 20 plays would miss one of two recordings about once in 500,000
    // runs. The sum below shows that each play sounds exactly one.
    for (int i = 0; i < 20; ++i) kavrin::SoundBank::Play("click");
    EXPECT_GT(Heard("click_1"), 0);
    EXPECT_GT(Heard("click_2"), 0);
    EXPECT_EQ(Heard("click_1") + Heard("click_2"), 20);

    auto* bank = kavrin::SoundBank::instance();
    ASSERT_NE(bank, nullptr);
    kavrin::SoundEntry twin{"beep", {{engine::AudioClip::Load("Sounds/boom"), 1}}};
    // Added at the end, behind the bank's own beep. If the later entry won, boom would be heard.
    bank->entries.push_back(twin);
    ClearHeard();
    kavrin::SoundBank::Play("beep");
    kavrin::SoundBank::Play("nothing by this name");
    EXPECT_EQ(Heard("beep"), 1);
    EXPECT_EQ(Heard("boom"), 0);
}

}  // namespace
}  // namespace screentest
