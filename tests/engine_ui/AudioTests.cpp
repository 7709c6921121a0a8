// Sources play for their clip's length over pitch on the virtual clock;
// snapshot transitions fade group gains.
#include "UIFixture.h"

#include <sndfile.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

namespace uitest {

// Each test gets a resources root of its own, holding a sound of known length and a file that is
// no sound, plus a source in the scene. Playback is then driven by stepping the backend's clock,
// so durations are checked without waiting for them.
class AudioTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("kavrin_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Sounds");
        // 22050 samples a second for 2.0 s is 44100 samples. The playback tests count on these two
        // seconds.
        WriteWav(dir / "Sounds" / "Bell.wav", 22050, 2.0);
        std::filesystem::create_directories(dir / "Broken");
        std::ofstream(dir / "Sounds" / "Broken.wav") << "not a sound";
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        backend.Step();
    }
    void TearDown() override {
        // The root is static and must not stay pointed at the folder deleted below.
        Resources::SetRoot(oldRoot);
        UITest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Writes a mono 16-bit file in which every sample is 1000; the tests look at length and rate,
    // not at the sound. Closing matters, since libsndfile completes the header then, and the
    // length is read back from it.
    static void WriteWav(const std::filesystem::path& p, int rate, double seconds) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        std::vector<short> s(static_cast<size_t>(rate * seconds), 1000);
        sf_write_short(f, s.data(), static_cast<sf_count_t>(s.size()));
        sf_close(f);
    }
    std::filesystem::path dir;
    std::string oldRoot;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthComesFromTheFileAndBadFilesGiveNull) {
    auto clip = AudioClip::Load("Sounds/Bell");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 2.0, 1e-4);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->name, "Bell");
    EXPECT_EQ(AudioClip::Load("Sounds/Bell"), clip);  // shared while in use
    EXPECT_FALSE(AudioClip::Load("Sounds/Missing"));
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Sounds/Broken"));
    EXPECT_TRUE(log.Contains("Broken.wav"));
    EXPECT_FALSE(AudioClip::Load("../outside"));
}

// A cut-off Vorbis file fails inside the decoder library's open, which then
// keeps its codec set-up; the sanitizer build names exactly that frame as a
// known leak of the library (see cmake/SanitizerSupport.cpp), so any leak of
// ours on this path still fails the run.
TEST_F(AudioTest, ACutOffOggFileGivesNullAndOneLine) {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    if (!src) GTEST_SKIP() << "KAVRIN_SOURCE_DIR is set by CTest";
    std::ifstream in(std::filesystem::path(src) / "assets/resources/Sounds/tuto_theme.ogg", std::ios::binary);
    std::string head(3000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Makes sure the source file was found and is longer than the cut. Otherwise head would keep
    // its zero bytes, and the load would fail for another reason than the one tested.
    ASSERT_EQ(in.gcount(), 3000);
    std::ofstream(dir / "Sounds" / "Cut.ogg", std::ios::binary) << head;
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Sounds/Cut"));
    EXPECT_EQ(log.Count("Cut.ogg"), 1);
}

TEST_F(AudioTest, PitchShortensPlaybackAndPauseKeepsPosition) {
    source->clip = AudioClip::Load("Sounds/Bell");
    source->pitch = 1.5f;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    backend.RunFor(1.3f);
    EXPECT_TRUE(source->isPlaying());
    backend.RunFor(0.05f);  // 2.0 / 1.5 = 1.333 s
    EXPECT_FALSE(source->isPlaying());

    source->pitch = 1;
    source->Play();
    backend.RunFor(0.5f);
    source->Pause();
    float at = source->time();
    EXPECT_NEAR(at, 0.5f, 0.02f);
    EXPECT_FALSE(source->isPlaying());
    backend.RunFor(3);
    EXPECT_NEAR(source->time(), at, 1e-4);
    // The 3 s spent paused do not count. Playback resumes at about 0.5 s, so 1.4 s more reaches
    // 1.9 s, still inside the clip, and another 0.15 s passes its end at 2.0 s.
    source->UnPause();
    backend.RunFor(1.4f);
    EXPECT_TRUE(source->isPlaying());
    backend.RunFor(0.15f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    backend.RunFor(5);
    EXPECT_TRUE(source->isPlaying());
    // Five seconds of a two-second loop are two full rounds and one second of the third.
    EXPECT_NEAR(source->time(), 1.0f, 0.05f);
    // Unlike Pause, Stop also takes the position back to 0.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioTest, DisablingTheObjectStopsItsSound) {
    source->clip = AudioClip::Load("Sounds/Bell");
    source->loop = true;
    source->Play();
    // Deactivating stops the sound for good rather than pausing it: even a looping source stays
    // silent when its object becomes active again.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    // Calling back() on an empty history would be undefined, hence the ASSERT.
    ASSERT_FALSE(AudioSystem::history().empty());
    EXPECT_EQ(AudioSystem::history().back().clip, "Bell");
    source->clip = nullptr;
    source->Play();  // no clip: nothing, no crash
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SnapshotTransitionFadesGroupGainOverItsDuration) {
    auto mixer = AudioMixer::Create("Main");
    AudioMixerGroup* music = mixer->AddGroup("Music");
    AudioMixerGroup* sfx = mixer->AddGroup("Sounds");
    // The snapshot names Music alone, so the Sounds group keeps its gain of 1 throughout the fade.
    mixer->AddSnapshot("MuteMusic", {{"Music", 0.0f}});
    source->outputAudioMixerGroup = music;
    source->volume = 0.8f;
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.8f);

    // The fade is linear: after 0.25 of 0.5 s the group stands at 0.5. A source's gain is its
    // volume times that of its group, here 0.8 * 0.5 = 0.4. Another 0.26 s makes 0.51 s, just past
    // the end.
    mixer->FindSnapshot("MuteMusic")->TransitionTo(0.5f);
    backend.RunFor(0.25f);
    EXPECT_NEAR(music->CurrentGain(), 0.5f, 0.04f);
    EXPECT_NEAR(source->EffectiveGain(), 0.4f, 0.04f);
    EXPECT_FLOAT_EQ(sfx->CurrentGain(), 1.0f);
    backend.RunFor(0.26f);
    EXPECT_FLOAT_EQ(music->CurrentGain(), 0.0f);

    // Back to Default brings every group back, also under a frozen game clock.
    Time::timeScale = 0;
    // The test never adds a snapshot called Default; the mixer brings it along.
    mixer->FindSnapshot("Default")->TransitionTo(1.0f);
    backend.RunFor(1.01f);
    EXPECT_FLOAT_EQ(music->CurrentGain(), 1.0f);
    Time::timeScale = 1;
    // The parameter is the group's name followed by Volume, and its value is in decibels:
    // 10^(-6.0206 / 20) is about 0.5.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));
    EXPECT_NEAR(music->CurrentGain(), 0.5f, 1e-3);
    EXPECT_EQ(AudioMixer::Find("Main"), mixer);
}

}  // namespace uitest
