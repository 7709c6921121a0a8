// Real OpenAL playback rendered to a wave file (OpenAL Soft's "wave"
// driver mixes in real time), then measured in the file.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/OpenAlDevice.h"
#include "engine/core/Engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The path is built once and holds the process id, so test processes running at the same time
// don't overwrite each other's config, tone or mix.
fs::path Dir() {
    static fs::path d = fs::temp_directory_path() / ("kavrin_al_" + std::to_string(::getpid()));
    return d;
}

// Must run before the first OpenAL call of the process.
struct WaveConfig {
    WaveConfig() {
        fs::create_directories(Dir());
        std::ofstream(Dir() / "alsoft.conf") << "[general]\ndrivers=wave\nchannels=mono\nfrequency=44100\n"
                                                "sample-type=int16\n[wave]\nfile=" << (Dir() / "mix.wav").string() << "\n";
        // OpenAL Soft takes its config file and driver list from these variables. The last
        // argument of 1 replaces values already in the environment, which could otherwise select a
        // real sound card.
        setenv("ALSOFT_CONF", (Dir() / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
};

// SetUp writes a tone, opens the wave device and hands it to AudioSystem, then builds one source
// playing that tone. A test drives the source with Run in real time, then calls Envelope, which
// closes the device and turns the recorded mix into loudness values for SoundSpan to measure.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Being a function-local static, this is built in the first SetUp only, ahead of the first
        // OpenAlDevice::Open.
        static WaveConfig config;
        Engine::Get().Reset();
        WriteTone(Dir() / "tone.wav", 1.0);
        auto dev = OpenAlDevice::Open();
        ASSERT_TRUE(dev) << "the wave device did not open";
        AudioSystem::SetDevice(std::move(dev));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::FromFile((Dir() / "tone.wav").string());
        ASSERT_TRUE(source->clip);
        Engine::Get().Frame(0);
    }
    void TearDown() override {
        // The scene goes first, while its sources still have a device, and the device after it.
        // Envelope keeps the same order.
        Engine::Get().Reset();
        AudioSystem::SetDevice(nullptr);
    }
    // Amplitude 12000 gives an RMS of about 12000 / 1.414 = 8485, well above the thresholds the
    // tests use (300, 1000 and 5000).
    static void WriteTone(const fs::path& p, double seconds) {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        std::vector<short> s(static_cast<size_t>(44100 * seconds));
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<short>(12000 * std::sin(2 * 3.14159265 * 440 * i / 44100.0));
        sf_write_short(f, s.data(), static_cast<sf_count_t>(s.size()));
        sf_close(f);
    }
    // Steps frames on the real clock for `seconds`.
    void Run(double seconds) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto now = std::chrono::steady_clock::now();
            // The engine is given the time that really passed, not a nominal 5 ms, because the
            // device mixes on the real clock and the two must stay in step.
            Engine::Get().Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            // Checked after the frame, so even a tiny duration steps at least once, and a run may
            // last slightly longer than asked.
            if (std::chrono::duration<double>(now - start).count() >= seconds) break;
        }
    }
    // Closes the device (finishing the file) and returns the mix's RMS per 10 ms.
    std::vector<double> Envelope() {
        // Reset ends the scene that owns the source, so the pointer is cleared first. Nothing can
        // be played after this call, so tests make it once, after their last use of the source.
        source = nullptr;
        Engine::Get().Reset();
        AudioSystem::SetDevice(nullptr);
        SF_INFO info{};
        SNDFILE* f = sf_open((Dir() / "mix.wav").c_str(), SFM_READ, &info);
        EXPECT_TRUE(f) << "no mix file";
        if (!f) return {};
        std::vector<short> s(static_cast<size_t>(info.frames * info.channels));
        sf_readf_short(f, s.data(), info.frames);
        sf_close(f);
        int win = info.samplerate / 100;
        std::vector<double> env;
        // At 44100 Hz a window is 441 frames. A last window that isn't full is dropped, so a short
        // remainder can't distort the result.
        for (size_t i = 0; i + static_cast<size_t>(win * info.channels) <= s.size(); i += static_cast<size_t>(win * info.channels)) {
            double sum = 0;
            for (int k = 0; k < win * info.channels; ++k) sum += double(s[i + k]) * s[i + k];
            env.push_back(std::sqrt(sum / (win * info.channels)));
        }
        return env;
    }
    // Seconds of sound (windows above a threshold) and where it starts and ends.
    struct Span { double start = -1, end = -1, sounding = 0; };
    // Gaps count towards end - start but not towards sounding. If windows 30 to 129 are loud,
    // start is 0.30, end 1.30 and sounding 1.0. With no loud window, start and end both stay -1.
    static Span SoundSpan(const std::vector<double>& env, double threshold) {
        Span sp;
        for (size_t i = 0; i < env.size(); ++i)
            if (env[i] > threshold) {
                if (sp.start < 0) sp.start = i * 0.01;
                sp.end = (i + 1) * 0.01;
                sp.sounding += 0.01;
            }
        return sp;
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioDeviceTest, PitchOneAndAHalfEndsAfterTwoThirdsOfTheLength) {
    source->pitch = 1.5f;
    source->Play();
    auto start = std::chrono::steady_clock::now();
    double endedAt = -1;
    // Polls for a fixed 1.2 s, longer than the expected 0.667 s, so a late end is still recorded.
    // If playback never ends, endedAt stays -1 and the check below fails.
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 1.2) {
        Run(0.01);
        if (endedAt < 0 && !source->isPlaying()) endedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    EXPECT_NEAR(endedAt, 1.0 / 1.5, 0.1);
    Span sp = SoundSpan(Envelope(), 1000);
    EXPECT_NEAR(sp.end - sp.start, 1.0 / 1.5, 0.05);
}

TEST_F(AudioDeviceTest, PauseKeepsThePosition) {
    source->Play();
    Run(0.3);
    source->Pause();
    float at = source->time();
    Run(0.4);
    EXPECT_NEAR(source->time(), at, 0.01);
    EXPECT_NEAR(at, 0.3, 0.08);
    source->UnPause();
    // About 0.7 s of the one-second clip is left after the pause, so 0.9 s is enough to reach its
    // end.
    Run(0.9);
    EXPECT_FALSE(source->isPlaying());
    Span sp = SoundSpan(Envelope(), 1000);
    EXPECT_NEAR(sp.sounding, 1.0, 0.06);           // the whole clip was heard once
    EXPECT_NEAR(sp.end - sp.start, 1.4, 0.1);      // with the pause's silence inside
}

TEST_F(AudioDeviceTest, SnapshotTransitionFadesOverHalfASecond) {
    auto mixer = AudioMixer::Create("Test");
    source->outputAudioMixerGroup = mixer->AddGroup("Music");
    mixer->AddSnapshot("MuteMusic", {{"Music", 0.0f}});
    // The clip lasts one second but the test plays for 1.2 s. Looping keeps the tone going, so a
    // drop in level comes from the fade and not from the clip's end.
    source->loop = true;
    source->Play();
    Run(0.3);
    mixer->FindSnapshot("MuteMusic")->TransitionTo(0.5f);
    Run(0.9);
    auto env = Envelope();
    Span sp = SoundSpan(env, 300);
    ASSERT_GT(sp.start, -1);
    // Times count from the first audible window, not from the start of the file, which may open
    // with silence. With start at 0.05, level(0.15) reads about window 20.
    auto level = [&](double t) { return env.at(static_cast<size_t>((sp.start + t) / 0.01)); };
    double full = level(0.15);
    ASSERT_GT(full, 5000);
    // The fade runs from 0.3 to 0.8 s after the sound starts. A linear one would give 0.5 here,
    // 0.8 at 0.4 s and 0.2 at 0.7 s; the wide bounds allow for timing jitter.
    EXPECT_NEAR(level(0.3 + 0.25) / full, 0.5, 0.15);  // half-way through the fade
    EXPECT_LT(level(0.3 + 0.1) / full, 0.95);
    EXPECT_GT(level(0.3 + 0.4) / full, 0.05);
    EXPECT_LT(level(0.3 + 0.65) / full, 0.02);          // silent once it is over
}

}  // namespace
