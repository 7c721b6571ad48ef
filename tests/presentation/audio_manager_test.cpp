/*
 * Checks the game's sound on the headless engine: effects, cross-fading music, mixer groups,
 * master volume, and the button and timer that ask for sounds. Requests go through static calls on
 * AudioManager and mostly take effect as the harness advances time, so an expected volume is
 * usually a rate multiplied by the seconds run. The AudioTest cases share a small hand-built
 * manager and record the effects it plays through a sink, while the AudioAssets cases check the
 * real template against the names the game uses. The AudioCatalog cases need no engine, as they
 * parse text.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/Harness.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Engine.h"
#include "presentation/AudioButtons.h"
#include "presentation/AudioManager.h"
#include "progress/SessionData.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;
using engine::AudioClip;
using engine::AudioSource;

namespace {

// A manager with two 30 s tracks and three 1 s effects, registered as the "AudioManager"
// template so that the static calls create it the way the game does.
class AudioTest : public ::testing::Test {
  protected:
    // The order matters: the template must be registered before instance() asks for it, and the
    // step afterwards lets the manager start before a test body runs.
    void SetUp() override {
        engine::Resources::Register(engine::Prefab::Make("AudioManager", [](engine::Transform* parent) {
            engine::SceneObject* o = engine::CreateObject("AudioManager", parent);
            auto* m = o->AddComponent<AudioManager>();
            // The position in this list is the index that Track() takes: 0 is MainMenu and 1 is
            // Chapter1.
            for (const char* name : {"MainMenu", "Chapter1"}) {
                auto* src = engine::CreateObject(name, &o->transform())->AddComponent<AudioSource>();
                src->SetClip(AudioClip::Silent(name, 30));
                src->loop = true;
                // The tracks begin stopped and at volume 0, so whatever is heard later was brought
                // up by PlayMusic.
                src->playOnAwake = false;
                src->volume = 0;
                m->musics.push_back(MusicClass{name, 1, src});
            }
            // ButtonClick stands before Click on purpose: a search for "Click" by containment
            // meets it first.
            for (const char* name : {"Pop", "ButtonClick", "Click"})
                m->audioFxClips.push_back(AudioFxClip{name, AudioClip::Silent(name, 1), 1, {1, 1}});
            return o;
        }));
        AudioManager::effectSink = [this](const AudioManager::Effect& e) {
            played.push_back(e.clip->name());
        };
        m = AudioManager::instance();
        h.Step();  // the manager's start
    }
    // The sink is static and captures the fixture, so it must be cleared before the fixture goes
    // away.
    void TearDown() override { AudioManager::effectSink = nullptr; }

    // Counts the live effect objects among the manager's children, which also include the music
    // tracks. Destruction is deferred, so an object already marked for it may still be listed and
    // is skipped.
    int FxObjects() const {
        int n = 0;
        for (engine::Transform* c : m->transform().children())
            if (c->sceneObject().name() == "fx" && !c->sceneObject().destroyRequested()) ++n;
        return n;
    }
    AudioSource* Track(int i) const { return m->musics[static_cast<size_t>(i)].aduioSource.get(); }

    // Declared first, so the engine exists before SetUp uses it and is the last of these members
    // to be destroyed. The manager pointer below does not own anything.
    engine::Harness h;
    AudioManager* m = nullptr;
    std::vector<std::string> played;
};

}  // namespace

TEST_F(AudioTest, InstanceComesFromTheTemplateAndSurvivesLoads) {
    EXPECT_EQ(m->sceneObject().name(), "AudioManager");
    EXPECT_TRUE(m->sceneObject().keptAcrossLoads());
    EXPECT_EQ(AudioManager::instance(), m);
}

// The last argument of PlayAudioFx is a delay in seconds. The switch is looked at when the call is
// made and not when the delay ends, so a request of 0.5 s made while it was on still sounds:
// nothing at 0.4 s, one object at 0.6 s.
TEST_F(AudioTest, FxSwitchIsReadWhenTheSoundIsRequested) {
    auto clip = AudioClip::Silent("beep", 1);
    ORVEXAPI::SetBool("fx", false);
    AudioManager::PlayAudioFx(clip, 0.2f, 1, true, 0);
    h.Step();
    EXPECT_EQ(FxObjects(), 0);

    ORVEXAPI::SetBool("fx", true);
    AudioManager::PlayAudioFx(clip, 0.2f, 1, true, 0.5f);
    ORVEXAPI::SetBool("fx", false);  // too late: the request was already accepted
    h.RunFor(0.4f);
    EXPECT_EQ(FxObjects(), 0);
    h.RunFor(0.2f);
    EXPECT_EQ(FxObjects(), 1);
    EXPECT_EQ(played, std::vector<std::string>{"beep"});
}

TEST_F(AudioTest, EffectSourceIsSetUpAndRemovedAfterItsClip) {
    AudioManager::PlayAudioFx(AudioClip::Silent("beep", 1), 0.3f, 2, true, 0);
    // No frame is run before this check: with a delay of 0 the object is created inside the call
    // itself.
    ASSERT_EQ(FxObjects(), 1);
    // New effects are appended behind the tracks, so the last child is the one just requested.
    auto* src = m->transform().children().back()->sceneObject().GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_FLOAT_EQ(src->pitch, 2);
    EXPECT_FLOAT_EQ(src->volume, 0.3f);
    EXPECT_EQ(src->priority, 2);
    EXPECT_EQ(src->outputGroup, "SFX");
    EXPECT_TRUE(src->isPlaying());
    // 1 s at pitch 2 lasts 0.5 s; the object goes one second after that.
    h.RunFor(1.45f);
    EXPECT_EQ(FxObjects(), 1);
    // The object's life is 1 / 2 + 1 = 1.5 s, and the checks at 1.45 s and 1.55 s bracket it.
    h.RunFor(0.1f);
    EXPECT_EQ(FxObjects(), 0);
}

// A null clip, zero volume, and a zero or negative pitch create no object and do not reach the
// sink. The play time is the clip length divided by the pitch, so a pitch of 0 would have no
// finite end.
TEST_F(AudioTest, DegenerateRequestsAreDroppedSilently) {
    auto clip = AudioClip::Silent("beep", 1);
    AudioManager::PlayAudioFx(nullptr, 1, 1, true, 0);
    AudioManager::PlayAudioFx(clip, 0, 1, true, 0);
    AudioManager::PlayAudioFx(clip, 1, 0, true, 0);
    AudioManager::PlayAudioFx(clip, 1, -1, true, 0);
    h.Step();
    EXPECT_EQ(FxObjects(), 0);
    EXPECT_TRUE(played.empty());
}

// The list is searched in order for a name that contains the text, so "Click" stops at ButtonClick
// and does not get to the exact match behind it. A text that matches nothing plays nothing, and
// the lookup returns null.
TEST_F(AudioTest, PlayFxClipTakesTheFirstNameContainingTheText) {
    AudioManager::PlayFxClip("Click", 1);
    AudioManager::PlayFxClip("Nothing", 1);
    AudioManager::PlayFxClip("click", 1);  // case matters
    EXPECT_EQ(played, std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(AudioManager::GetAudioFxClip("Pop")->name, "Pop");
    EXPECT_EQ(AudioManager::GetAudioFxClip("x"), nullptr);
}

TEST_F(AudioTest, SelectingATrackCrossFades) {
    AudioManager::PlayMusic("MainMenu", 1, 1);
    h.RunFor(1.0f);
    EXPECT_NEAR(Track(0)->volume, 1, 1e-4);
    EXPECT_TRUE(Track(0)->isPlaying());

    AudioManager::PlayMusic("Chapter1", 0.3f, 1);
    h.RunFor(0.1f);
    EXPECT_NEAR(Track(0)->volume, 0.9f, 0.02f);
    EXPECT_NEAR(Track(1)->volume, 0.1f, 0.02f);
    EXPECT_TRUE(Track(1)->isPlaying());
    h.RunFor(1.0f);
    EXPECT_FLOAT_EQ(Track(0)->volume, 0);
    EXPECT_FALSE(Track(0)->isPlaying());
    EXPECT_FLOAT_EQ(Track(1)->volume, 0.3f);
}

TEST_F(AudioTest, ReselectingThePlayingTrackFadesItOutAndIn) {
    AudioManager::PlayMusic("MainMenu", 1, 1);
    h.RunFor(1.2f);
    ASSERT_FLOAT_EQ(Track(0)->volume, 1);
    AudioManager::PlayMusic("MainMenu", 1, 1);
    // No time has passed since the call, so the volume drops to 0 at once and is then raised again
    // at the given speed: 0.5 after half a second.
    EXPECT_FLOAT_EQ(Track(0)->volume, 0);
    h.RunFor(0.5f);
    EXPECT_NEAR(Track(0)->volume, 0.5f, 0.02f);
    EXPECT_TRUE(Track(0)->isPlaying());
    h.RunFor(0.6f);
    EXPECT_FLOAT_EQ(Track(0)->volume, 1);
}

// The time to silence is the volume divided by the speed: 1 / 4 = 0.25 s and 1 / 1 = 1 s. Each
// case looks 0.05 s before that moment and 0.02 s after it.
TEST_F(AudioTest, StopMusicSilencesAtItsRate) {
    struct Case {
        float speed, silentAfter;
    };
    for (Case c : {Case{4, 0.25f}, Case{1, 1.0f}}) {
        SCOPED_TRACE(c.speed);
        // At speed 8 the track is full after 0.125 s, so the 0.2 s run below leaves it settled.
        // The second case restarts the track that the first one stopped.
        AudioManager::PlayMusic("MainMenu", 1, 8);
        h.RunFor(0.2f);
        ASSERT_FLOAT_EQ(Track(0)->volume, 1);
        AudioManager::StopMusic(c.speed);
        h.RunFor(c.silentAfter - 0.05f);
        EXPECT_GT(Track(0)->volume, 0);
        h.RunFor(0.07f);
        EXPECT_FLOAT_EQ(Track(0)->volume, 0);
        EXPECT_FALSE(Track(0)->isPlaying());
    }
}

// A name that is not in the list leaves no current track, and the playing one still fades at the
// given speed: from 1 to 0 at 4 per second takes 0.25 s, inside the 0.3 s run.
TEST_F(AudioTest, UnknownTrackFadesEverythingOut) {
    AudioManager::PlayMusic("MainMenu", 1, 4);
    h.RunFor(0.3f);
    AudioManager::PlayMusic("mainmenu", 1, 4);  // exact names only
    EXPECT_EQ(m->CurrentMusic(), nullptr);
    h.RunFor(0.3f);
    EXPECT_FLOAT_EQ(Track(0)->volume, 0);
}

TEST_F(AudioTest, MixerFollowsTheGroupSwitches) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    // Starts at a value other than the expected 0, so the check proves that GetFloat wrote it.
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("sfxVol", db));
    EXPECT_FLOAT_EQ(db, 0);
    AudioManager::aduioFxActive = false;
    // The switch moves a level from 1 to 0 that maps linearly to 0 to -80 dB: after 1/6 s the
    // level is 0.5, which is -40 dB. It ends after 1/3 s, and the music group is not touched.
    h.RunFor(1.0f / 6);  // half way down at 3 per second
    mixer.GetFloat("sfxVol", db);
    EXPECT_NEAR(db, -40, 1.5f);
    h.RunFor(0.2f);
    mixer.GetFloat("sfxVol", db);
    EXPECT_FLOAT_EQ(db, -80);
    mixer.GetFloat("musicVol", db);
    EXPECT_FLOAT_EQ(db, 0);
}

// The one stored preference is read when the manager starts and turns off music as well as
// effects. The mixer is already at -80 dB after the first frame, with no fade. Without the key,
// the effects switch is on again.
TEST(AudioStart, PreferenceSwitchesBothGroupsAtStart) {
    engine::Harness h;
    engine::Prefs::SetInt("aduioFxActive", 0);
    AudioManager* m = AudioManager::instance();
    h.Step();
    EXPECT_FALSE(AudioManager::aduioFxActive);
    EXPECT_FALSE(AudioManager::musicActive);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0);
    float db = 0;
    engine::AudioMixer::Main().GetFloat("musicVol", db);
    EXPECT_FLOAT_EQ(db, -80);
    engine::Prefs::DeleteKey("aduioFxActive");
    engine::Destroy(m);
    // Destruction is deferred, so a frame has to pass before instance() can build a new manager.
    // The switches are static and outlive the old one, so the new start must set them itself.
    h.Step();
    AudioManager::instance();
    h.Step();
    EXPECT_TRUE(AudioManager::aduioFxActive);
}

// Values above 1 are clamped to 1. The second argument of FadeMasterVolume is a duration, unlike
// the speed that PlayMusic takes: from 1 to 0 in 2 s gives 0.5 after one second.
TEST_F(AudioTest, MasterVolumeSetsClampsAndFades) {
    AudioManager::SetMasterVolume(3);
    EXPECT_FLOAT_EQ(AudioManager::GetMasterVolume(), 1);
    AudioManager::FadeMasterVolume(0, 2);
    h.RunFor(1.0f);
    EXPECT_NEAR(AudioManager::GetMasterVolume(), 0.5f, 0.02f);
    h.RunFor(1.02f);
    EXPECT_FLOAT_EQ(AudioManager::GetMasterVolume(), 0);

    AudioManager::FadeMasterVolume(1, 2);
    h.RunFor(0.5f);
    // Were the fade still running, the volume would have moved towards 1 in the half second that
    // follows.
    AudioManager::SetMasterVolume(0.1f);  // stops the fade
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::GetMasterVolume(), 0.1f);
}

// A click needs both the press and the release on the button, though not at the same point. The
// quad spans -1 to 1 on both axes, so a release at x = 4 or a press at (3, 3) misses it.
TEST_F(AudioTest, Button3DClicksOnlyWhenReleasedOnIt) {
    engine::SceneObject* camObj = engine::CreateObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>();
    engine::SceneObject* btn = engine::CreateObject("Button");
    auto* col = btn->AddComponent<engine::MeshCollider>();
    auto quad = std::make_shared<engine::Mesh>();
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    quad->RecalculateBounds();
    col->sharedMesh = quad;
    auto* b3 = btn->AddComponent<Button3D>();
    int clicks = 0;
    b3->onClick.AddListener([&] { ++clicks; });
    h.Step();
    auto* cam = engine::Camera::main();
    // The harness drags in screen points, so world positions on the button's plane are projected
    // through the main camera first.
    auto screen = [&](float x, float y) {
        engine::Vector3 s = cam->WorldToScreenPoint({x, y, 0});
        return engine::Vector2{s.x, s.y};
    };

    h.Drag(screen(0, 0), screen(4, 0));  // dragged off before the release
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(played.empty());
    h.Drag(screen(0, 0), screen(0.5f, 0.2f));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(played, std::vector<std::string>{"ButtonClick"});
    h.Drag(screen(3, 3), screen(0, 0));  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
}

// The first play comes after waitTime, and with loopCheck on, further ones follow every
// loopWaitTime.
TEST(SoundPlayTimeTest, PlaysAfterTheDelayOnceOrRepeatedly) {
    engine::Harness h;
    struct Case {
        bool loop;
        int plays;
    };
    for (Case c : {Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(c.loop);
        engine::SceneObject* o = engine::CreateObject("ambient");
        auto* src = o->AddComponent<AudioSource>();
        src->playOnAwake = false;
        auto* spt = o->AddComponent<SoundPlayTime>();
        spt->sound01 = AudioClip::Silent("bird", 0.1);
        spt->waitTime = 1;
        spt->loopWaitTime = 2;
        spt->loopCheck = c.loop;
        auto& dev = static_cast<engine::NullAudioDevice&>(h.engine().backend().Audio());
        h.RunFor(0.95f);
        // Voice 0 means that the source has not been given a voice yet, so nothing has sounded
        // before the first second.
        EXPECT_EQ(src->voice(), 0);
        // Plays at 1 s, then (looping) at 3 s and 5 s.
        h.RunFor(4.2f);
        // The runs add up to 5.15 s, just past the third start, so looping gives 3 plays and a
        // single shot gives 1.
        EXPECT_EQ(dev.VoiceStarts(src->voice()), c.plays);
        engine::Destroy(o);
        h.Step();
    }
}

// Comment lines and blank lines yield no entry, and the carriage return of a CRLF ending is not
// taken into the number. The flag in an entry is true for music.
TEST(AudioCatalogTest, ParsesTheSoundList) {
    AudioCatalog c =
        AudioCatalog::Parse("# sounds\nClick\tfx\t0.120\r\n\nMainMenu\tmusic\t24\n", "sounds.txt");
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0], (AudioCatalog::Entry{"Click", false, 0.12f}));
    EXPECT_EQ(c.entries[1], (AudioCatalog::Entry{"MainMenu", true, 24}));
}

TEST(AudioCatalogTest, RefusesBadLinesNamingThem) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c :
         {Case{"a\tfx\t1\nb\tfx\n", "s.txt:2: expected name<TAB>fx|music<TAB>seconds, got 2 field(s)"},
          Case{"\tfx\t1\n", "s.txt:1: empty sound name"},
          Case{"a\tsong\t1\n", "s.txt:1: sound 'a': kind must be fx or music, not 'song'"},
          Case{"a\tfx\tlong\n", "s.txt:1: sound 'a': length 'long' is not a number"},
          Case{"a\tfx\t0\n", "s.txt:1: sound 'a': length must be above 0"},
          Case{"a\tfx\t1\na\tmusic\t2\n", "s.txt:2: sound 'a' is listed twice"}}) {
        try {
            AudioCatalog::Parse(c.text, "s.txt");
            // Reached when Parse accepts the text, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const AudioCatalogError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The shipped template: every name the game asks for is among the generated sounds.
TEST(AudioAssets, EverySoundTheGameNamesExists) {
    engine::Harness h;
    AudioManager* m = AudioManager::instance();
    std::set<std::string> tracks, clips;
    for (const MusicClass& t : m->musics) {
        ASSERT_NE(t.aduioSource.get(), nullptr);
        // Loaded by name, because a track holds no clip of its own until it is played.
        EXPECT_NE(engine::AudioClips::Load(t.name), nullptr) << t.name;
        EXPECT_TRUE(t.aduioSource->loop);
        EXPECT_EQ(t.aduioSource->outputGroup, "Music");
        tracks.insert(t.name);
    }
    for (const AudioFxClip& c : m->audioFxClips) {
        EXPECT_NE(c.audioClip, nullptr) << c.name;
        clips.insert(c.name);
    }
    EXPECT_TRUE(tracks.count("MainMenu"));
    auto data = SessionData::LoadAsset();
    ASSERT_NE(data, nullptr);
    // PlayMusic matches whole names, so a chapter naming a track that is not here would fade the
    // music to silence.
    for (const auto& chapter : data->chapters)
        EXPECT_TRUE(tracks.count(chapter.musicName)) << chapter.musicName;
    EXPECT_NE(AudioManager::GetAudioFxClip("Click"), nullptr);
    for (const char* name : {"select", "correct", "wrong", "magnifier", "rearrange", "light", "noPowerUp",
                             "win", "coin", "extraWord", "popup"})
        EXPECT_TRUE(clips.count(name)) << name;
    EXPECT_FALSE(h.log().Contains("AudioManager"));
}

TEST(AudioAssets, OnlyTheTracksBeingHeardAreInMemory) {
    engine::Harness h;  // an engine of its own: no clip another test kept
    AudioManager* m = AudioManager::instance();
    h.Step();
    // The cast gives both returns the same type, which the lambda's deduced return type requires.
    auto track = [&](const std::string& name) {
        for (const MusicClass& t : m->musics)
            if (t.name == name) return t.aduioSource.get();
        return static_cast<AudioSource*>(nullptr);
    };
    ASSERT_NE(track("MainMenu"), nullptr);
    ASSERT_NE(track("Chapter1"), nullptr);
    for (const MusicClass& t : m->musics) EXPECT_EQ(t.aduioSource->clip(), nullptr) << t.name;

    AudioManager::PlayMusic("MainMenu", 1, 2);
    h.RunFor(0.6f);
    ASSERT_NE(track("MainMenu")->clip(), nullptr);
    EXPECT_TRUE(track("MainMenu")->isPlaying());
    // A weak pointer does not keep the clip alive, so its expiry below proves that the last owner
    // has let go, not just this source.
    std::weak_ptr<const AudioClip> menu = track("MainMenu")->clip();

    // Crossing over: both sound for a while, then the one faded out lets its clip go.
    AudioManager::PlayMusic("Chapter1", 1, 2);
    // At speed 2 the menu track is at about 0.6 and the chapter track at 0.4, so both need their
    // clips. The fade ends after 0.5 s.
    h.RunFor(0.2f);
    EXPECT_NE(track("MainMenu")->clip(), nullptr);
    EXPECT_NE(track("Chapter1")->clip(), nullptr);
    h.RunFor(1.0f);
    EXPECT_FALSE(track("MainMenu")->isPlaying());
    EXPECT_EQ(track("MainMenu")->clip(), nullptr);
    EXPECT_TRUE(menu.expired());
    EXPECT_TRUE(track("Chapter1")->isPlaying());

    // Selected again, it is loaded again and plays.
    AudioManager::PlayMusic("MainMenu", 1, 2);
    h.RunFor(0.6f);
    EXPECT_TRUE(track("MainMenu")->isPlaying());
    EXPECT_NE(track("MainMenu")->clip(), nullptr);
}
