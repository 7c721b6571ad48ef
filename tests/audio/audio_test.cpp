/*
 * Checks audio playback without a sound card, by stepping a headless engine and reading the voices
 * of its null device. An AudioSource keeps the clip time and play state, and each step passes a
 * gain built from its volume, mixer group, Master and the listener to its voice. The other tests
 * cover the decibel conversion, decoding of files written on the spot with libsndfile, and the
 * clip library. Mixer, listener and library are reached through static calls but belong to the
 * running engine, so a Harness must be alive when they are used.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Paths.h"

using namespace engine;

namespace {

constexpr float kDt = 0.0625f;  // exact in binary

class AudioSourceTest : public ::testing::Test {
  protected:
    // The cast is unchecked and holds only while the headless backend supplies a NullAudioDevice.
    // That type is needed for the counters and gains the tests read.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(h.backend().Audio()); }
    // The world owns the source, so the pointer is good until its object is destroyed. The clip is
    // silent, since only its length matters here.
    AudioSource* MakeSource(float seconds, float pitch, bool loop) {
        auto* s = h.world().Create("src")->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Silent("tone", seconds));
        s->pitch = pitch;
        s->loop = loop;
        return s;
    }
    Harness h;
};

// Writes interleaved 16-bit samples as a WAV file.
void WriteWav(const std::filesystem::path& path, const std::vector<short>& samples, int channels, int rate,
              int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    // ASSERT returns from this helper only, not from the calling test, and works only in a
    // function returning void.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // libsndfile counts frames here, one sample per channel, hence the division: 1600 stereo
    // samples are 800 frames.
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(f);
}

}  // namespace

TEST_F(AudioSourceTest, NonLoopingSourceStopsAfterLengthOverPitch) {
    struct Case {
        float pitch;
        float stopsAfter;
    };
    // At pitch 2 the 1 s clip lasts 0.5 s. Seven steps bring it to 7 * 0.0625 * 2 = 0.875, which
    // is 1 - kDt * pitch, and the eighth ends it and puts the time back to 0.
    for (Case c : {Case{1, 1}, Case{2, 0.5f}, Case{0.5f, 2}}) {
        AudioSource* s = MakeSource(1, c.pitch, false);
        s->Play();
        h.RunFor(c.stopsAfter - kDt, kDt);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(s->time(), 1 - kDt * c.pitch, 1e-5) << "pitch " << c.pitch;
        h.Step(kDt);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(s->time(), 0);
    }
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndKeepsPlaying) {
    AudioSource* s = MakeSource(1, 2, true);
    s->Play();
    h.RunFor(1.25f, kDt);  // 2.5 s of clip time
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-5);
    // Wrapping twice must not count as starting the voice again.
    EXPECT_EQ(device().VoiceStarts(s->voice()), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAndPlayDelayedWaits) {
    AudioSource* s = MakeSource(1, 1, false);
    s->Play();
    h.RunFor(0.5f, kDt);
    // Play on a source already halfway through goes back to 0 at once, without a step.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->Stop();
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());  // counts as playing while it waits
    // The delay is four steps long. After three the voice is still silent although the source
    // reports playing, and the fourth starts it.
    h.RunFor(0.25f - kDt, kDt);
    EXPECT_FALSE(device().IsVoicePlaying(s->voice()));
    h.Step(kDt);
    EXPECT_TRUE(device().IsVoicePlaying(s->voice()));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnceAndDisablingStops) {
    AudioSource* s = MakeSource(1, 1, true);
    // Nothing called Play: the source starts by itself on its first step.
    h.Step(kDt);
    EXPECT_TRUE(s->isPlaying());
    // Kept aside because the source is destroyed before its voice is checked.
    int voice = s->voice();
    EXPECT_EQ(device().VoiceStarts(voice), 1);

    // Played by code before its start: the start does not restart it.
    AudioSource* t = MakeSource(1, 1, false);
    t->Play();
    h.Step(kDt);
    EXPECT_EQ(device().VoiceStarts(t->voice()), 1);

    s->sceneObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    Destroy(&s->sceneObject());
    // Destruction takes effect during the step, so the voice count is read after it. The one voice
    // left belongs to t.
    h.Step(kDt);
    EXPECT_FALSE(device().IsVoicePlaying(voice));
    EXPECT_EQ(device().voiceCount(), 1);  // the destroyed source gave its voice back
}

TEST_F(AudioSourceTest, MixerParametersAndListenerScaleTheGain) {
    // Both sources loop so that they are still playing while the table below runs.
    AudioSource* fx = MakeSource(1, 1, true);
    fx->outputGroup = "SFX";
    fx->volume = 0.5f;
    AudioSource* music = MakeSource(1, 1, true);
    music->outputGroup = "Music";
    fx->Play();
    music->Play();

    AudioMixer& mixer = AudioMixer::Main();
    struct Case {
        float masterDb, sfxDb, musicDb, listener;
        float fxGain, musicGain;
    };
    // Halves the amplitude, so the expected gains are plain products: with Master at half, fx gets
    // 0.5 * 0.5 = 0.25. The last row shows that gain isn't capped at 1, as +20 dB is a factor of
    // 10 and 0.5 becomes 5.
    const float half = 20 * std::log10(0.5f);  // -6.02 dB
    const Case cases[] = {
        {0, 0, 0, 1, 0.5f, 1},
        {0, half, 0, 1, 0.25f, 1},
        {0, -80, 0, 1, 0, 1},              // -80 dB is silence
        {0, 0, -120, 1, 0.5f, 0},          // clamped to -80
        {half, 0, half, 1, 0.25f, 0.25f},  // Master sits above both
        {0, 0, 0, 0.5f, 0.25f, 0.5f},
        {0, 20, 0, 1, 5, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("masterVol", c.masterDb));
        ASSERT_TRUE(mixer.SetFloat("sfxVol", c.sfxDb));
        ASSERT_TRUE(mixer.SetFloat("musicVol", c.musicDb));
        AudioListener::SetVolume(c.listener);
        h.Step(kDt);
        // The tolerance is tight enough to tell silence from a plain conversion of -80 dB, which
        // would be 0.0001 and leave fx at 0.00005.
        EXPECT_NEAR(device().VoiceGain(fx->voice()), c.fxGain, 1e-5) << c.sfxDb;
        EXPECT_NEAR(device().VoiceGain(music->voice()), c.musicGain, 1e-5) << c.musicDb;
    }
    // Starts at a value the mixer doesn't hold, so reading 0 proves that GetFloat wrote it.
    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("musicVol", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_FALSE(mixer.SetFloat("nope", -10));
    EXPECT_FALSE(mixer.GetFloat("nope", db));

    fx->mute = true;
    h.Step(kDt);
    EXPECT_FLOAT_EQ(device().VoiceGain(fx->voice()), 0);
}

TEST(AudioMixerTest, EachEngineStartsWithAFreshMix) {
    {
        // The inner scope ends this engine before the second is built, so the two never overlap.
        Harness first;
        AudioMixer::Main().SetFloat("sfxVol", -80);
        AudioListener::SetVolume(0);
    }
    // Tests run engines one after another: nothing leaks into the next.
    Harness second;
    float db = 1;
    ASSERT_TRUE(AudioMixer::Main().GetFloat("sfxVol", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST(AudioMixerTest, DecibelConversion) {
    EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(0), 1);
    EXPECT_NEAR(AudioMixer::DbToLinear(-20), 0.1f, 1e-6);
    // The floor of -80 dB maps to exactly 0, and 0 maps back to -80 where the logarithm would give
    // minus infinity. NaN also becomes silence, so it can't reach a voice.
    EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(-80), 0);
    EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(std::nanf("")), 0);
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(0), -80);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.1f), -20, 1e-4);
}

TEST_F(AudioSourceTest, UnknownOutputGroupPlaysThroughMasterWithOneWarning) {
    AudioSource* s = MakeSource(1, 1, true);
    s->outputGroup = "Voices";
    // Lowering Master alone shows the route: a source that bypassed the mixer would keep a gain of
    // 1.
    AudioMixer::Main().SetFloat("masterVol", 20 * std::log10(0.5f));
    s->Play();
    // The group is looked up over several frames, yet the warning must appear once.
    h.Steps(3, kDt);
    EXPECT_NEAR(device().VoiceGain(s->voice()), 0.5f, 1e-5);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().Contains("Voices"));
}

TEST_F(AudioSourceTest, DecodesWavWrittenWithLibsndfile) {
    std::vector<short> samples;
    for (int i = 0; i < 800; ++i) {
        // The left channel is a ramp from -16000 to 15960, within 16 bits, and the right one falls
        // from 0. With the two so different, swapped channels or lost samples would show in the
        // comparison.
        samples.push_back(static_cast<short>(i * 40 - 16000));
        samples.push_back(static_cast<short>(-i));
    }
    auto path = h.dataDir() / "beep.wav";
    WriteWav(path, samples, 2, 8000);

    std::string error;
    auto clip = AudioClip::Load(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->frames(), 800);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->data(), std::vector<std::int16_t>(samples.begin(), samples.end()));

    // Float WAVs come out as 16-bit PCM.
    auto fpath = h.dataDir() / "float.wav";
    WriteWav(fpath, {0, 16384, -16384, 32767}, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    auto fclip = AudioClip::Load(fpath, &error);
    ASSERT_TRUE(fclip) << error;
    EXPECT_EQ(fclip->frames(), 4);
    // The margin of 2 allows for rounding on the way through the float format.
    EXPECT_NEAR(fclip->data()[1], 16384, 2);

    // Ogg Vorbis is lossy: check the shape, not the samples.
    SF_INFO ogg{0, 44100, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0};
    // Runs only where libsndfile was built with Vorbis support; elsewhere this part is skipped and
    // the test still passes.
    if (sf_format_check(&ogg)) {
        std::vector<short> tone(44100 / 4);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<short>(8000 * std::sin(0.05 * i));
        auto opath = h.dataDir() / "tone.ogg";
        WriteWav(opath, tone, 1, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        auto oclip = AudioClip::Load(opath, &error);
        ASSERT_TRUE(oclip) << error;
        EXPECT_EQ(oclip->channels(), 1);
        EXPECT_NEAR(oclip->length(), 0.25f, 0.01f);
    }
}

TEST_F(AudioSourceTest, BadFilesGiveAClearErrorAndNoClip) {
    auto junk = h.dataDir() / "junk.wav";
    std::ofstream(junk) << "this is not a sound";
    std::string error;
    EXPECT_FALSE(AudioClip::Load(junk, &error));
    EXPECT_NE(error.find("junk.wav"), std::string::npos) << error;

    auto many = h.dataDir() / "surround.wav";
    // Ten frames of six channels make a well-formed file, so the refusal comes from the channel
    // count and not from the decoding.
    WriteWav(many, std::vector<short>(6 * 10, 0), 6, 8000);
    EXPECT_FALSE(AudioClip::Load(many, &error));
    EXPECT_NE(error.find("channel"), std::string::npos) << error;

    EXPECT_FALSE(AudioClip::Load(h.dataDir() / "absent.ogg"));  // no error string: a warning
    // Exactly one warning: the two failures above were reported through the error string and left
    // the log alone.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, ClipLibraryLoadsCachesAndWarnsOncePerMissingName) {
    auto assets = h.dataDir() / "assets";
    std::filesystem::create_directories(assets / "audio");
    WriteWav(assets / "audio" / "Click.wav", std::vector<short>(441, 100), 1, 44100);
    Paths::SetAssetsFolderOverride(assets);
    // Drops cached clips and remembered misses so that the lookups below go to the new folder.
    AudioClips::Clear();

    auto click = AudioClips::Get("Click");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->length(), 0.01f);
    // The same pointer comes back, so the file was not loaded a second time.
    EXPECT_EQ(AudioClips::Get("Click"), click);

    EXPECT_FALSE(AudioClips::Get("Missing"));
    EXPECT_FALSE(AudioClips::Get("Missing"));
    EXPECT_FALSE(AudioClips::Get("../escape"));
    // Two lookups of "Missing" give one warning, and the name that climbs out of the folder gives
    // the other.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 2);

    // The override is set through a static call, so it is taken back here to keep it from later
    // tests.
    Paths::SetAssetsFolderOverride({});
    AudioClips::Clear();
}

TEST(AudioClipTest, EachEngineHasItsOwnClipLibrary) {
    {
        Harness first;
        AudioClips::Put("firstEnginesOwn", AudioClip::Silent("firstEnginesOwn", 0.1));
        ASSERT_TRUE(AudioClips::Get("firstEnginesOwn"));
    }
    {
        Harness second;
        EXPECT_FALSE(AudioClips::Get("firstEnginesOwn"));
        EXPECT_TRUE(second.log().Contains(LogLevel::Warning, "firstEnginesOwn"));
    }
    // Both engines are gone by now. With no library to ask, Get throws instead of returning an
    // empty clip.
    EXPECT_THROW(AudioClips::Get("firstEnginesOwn"), std::logic_error);
}

TEST(AudioClipTest, MakeChecksItsFormat) {
    auto c = AudioClip::Make("m", std::vector<float>{0, 0.5f, -2, 2}, 2, 100);
    EXPECT_EQ(c->frames(), 2);
    // Samples are clamped to -1..1 and scaled by 32767, so -2 becomes -32767 and not -32768.
    EXPECT_EQ(c->data()[2], -32767);  // clamped
    // Three samples can't fill whole stereo frames. The next two lines try an unsupported channel
    // count and a sample rate of zero.
    EXPECT_THROW(AudioClip::Make("m", std::vector<float>{0, 0, 0}, 2, 100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Make("m", std::vector<float>{0}, 3, 100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Make("m", std::vector<float>{0}, 1, 0), std::invalid_argument);
}
