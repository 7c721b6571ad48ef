// OpenAL voices on OpenAL Soft (its null output in CI, which still plays in real time).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/OpenAlDevice.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using engine::sdl::OpenAlDevice;

namespace {

// Drives OpenAL voices through play, pause, seek, stop and competition for sources, using sine
// clips built in memory. Every test opens its own device and then works through the integer ids
// that CreateVoice returns. Playback runs in real time, so a test that needs progress sleeps first
// and then passes the same span to Update before it reads the voice's state.
class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        harfriz_test::UseHeadlessDrivers();
        std::string why;
        dev_ = OpenAlDevice::Open(&why);
        // A skip raised in SetUp also keeps the test body from running, so the tests can use dev_
        // without a null check.
        if (!dev_) GTEST_SKIP() << "no OpenAL device: " << why;
    }
    static std::shared_ptr<const AudioClip> Tone(double seconds, int channels = 1) {
        int rate = 8000;
        // The length is cut to whole frames before it is multiplied by the channels: Tone(2.0, 2)
        // gives 16000 frames, so 32000 floats.
        std::vector<float> s(static_cast<size_t>(seconds * rate) * channels);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 0.3f);
        return AudioClip::Make("tone", s, channels, rate);
    }
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    std::unique_ptr<OpenAlDevice> dev_;
};

TEST_F(SdlAudio, PlayPauseSeekStop) {
    int v = dev_->CreateVoice(Tone(2.0, 2));
    ASSERT_GT(v, 0);
    EXPECT_FALSE(dev_->IsVoicePlaying(v));
    dev_->SetVoiceParams(v, 0.5f, 1.0f, false);
    dev_->PlayVoice(v);
    EXPECT_TRUE(dev_->IsVoicePlaying(v));
    Sleep(150);
    dev_->Update(0.15f);
    float t = dev_->VoiceTime(v);
    // About 0.15 s is expected; the wide bounds allow for a late start or a long sleep, yet stay
    // short of the 2 s end.
    EXPECT_GT(t, 0.05f);
    EXPECT_LT(t, 1.5f);

    dev_->PauseVoice(v);
    EXPECT_FALSE(dev_->IsVoicePlaying(v));
    float paused = dev_->VoiceTime(v);
    Sleep(60);
    EXPECT_FLOAT_EQ(dev_->VoiceTime(v), paused);
    EXPECT_EQ(dev_->sourcesInUse(), 0) << "a paused voice holds no source";

    dev_->SetVoiceTime(v, 1.25f);
    EXPECT_FLOAT_EQ(dev_->VoiceTime(v), 1.25f);
    dev_->SetVoiceTime(v, 99);
    EXPECT_FLOAT_EQ(dev_->VoiceTime(v), 2.0f);  // clamped to the clip
    dev_->SetVoiceTime(v, 1.0f);
    dev_->PlayVoice(v);
    EXPECT_GE(dev_->VoiceTime(v), 0.99f);
    dev_->StopVoice(v);
    EXPECT_FALSE(dev_->IsVoicePlaying(v));
    EXPECT_EQ(dev_->VoiceTime(v), 0);
    dev_->DestroyVoice(v);
    EXPECT_FALSE(dev_->IsVoicePlaying(v));
}

TEST_F(SdlAudio, ShortClipEndsAndRewindsLoopingOneWraps) {
    auto clip = Tone(0.05);
    int once = dev_->CreateVoice(clip);
    int loop = dev_->CreateVoice(clip);  // the same clip shares one buffer
    dev_->SetVoiceParams(loop, 1, 2.0f, true);
    dev_->PlayVoice(once);
    dev_->PlayVoice(loop);
    // Five times the clip's 50 ms, so the unlooped voice is well past its end.
    Sleep(250);
    dev_->Update(0.25f);
    EXPECT_FALSE(dev_->IsVoicePlaying(once));
    EXPECT_EQ(dev_->VoiceTime(once), 0);
    // The ended voice gave its source back; the one still in use belongs to the looping voice.
    EXPECT_EQ(dev_->sourcesInUse(), 1);
    EXPECT_TRUE(dev_->IsVoicePlaying(loop));
    EXPECT_LT(dev_->VoiceTime(loop), 0.05f + 1e-4f);
}

TEST_F(SdlAudio, BusyDeviceDropsTheLeastImportantVoice) {
    dev_->SetSourceLimit(1);
    auto clip = Tone(2.0);
    int music = dev_->CreateVoice(clip), click = dev_->CreateVoice(clip), hum = dev_->CreateVoice(clip);
    // A lower number is more important: with one source, click (10) takes it from music (200), and
    // hum (100) cannot take it from click.
    dev_->SetVoicePriority(music, 200);
    dev_->SetVoicePriority(click, 10);
    dev_->SetVoicePriority(hum, 100);
    dev_->PlayVoice(music);
    dev_->PlayVoice(click);
    EXPECT_TRUE(dev_->IsVoicePlaying(click));
    EXPECT_FALSE(dev_->IsVoicePlaying(music));
    dev_->PlayVoice(hum);  // less important than the click: does not start
    EXPECT_FALSE(dev_->IsVoicePlaying(hum));
    EXPECT_TRUE(dev_->IsVoicePlaying(click));
}

TEST_F(SdlAudio, BadIdsAndNullClipsAreIgnored) {
    EXPECT_EQ(dev_->CreateVoice(nullptr), 0);
    // 0 is what CreateVoice returns for a null clip, and 12345 was never handed out on this fresh
    // device.
    for (int id : {0, 12345}) {
        dev_->PlayVoice(id);
        dev_->SetVoiceParams(id, 1, 1, true);
        dev_->SetVoiceTime(id, 1);
        EXPECT_FALSE(dev_->IsVoicePlaying(id));
        EXPECT_EQ(dev_->VoiceTime(id), 0);
        dev_->StopVoice(id);
        dev_->DestroyVoice(id);
    }
}

}  // namespace
