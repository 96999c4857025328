// Sound effects and music: delays on game time, silent types, the cross-fade, a failed track and
// the two switches.
#include <memory>
#include <vector>

#include "core/SaveManager.h"
#include "core/audio/BackgroundMusic.h"
#include "core/audio/SceneMusic.h"
#include "core/audio/SoundOneShot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Time.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;

// Fixture on the silent backend: clip lengths, playing states and volumes are kept as usual while
// nothing is mixed, so these tests need no audio device.
class AudioTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::AudioSystem::Init(true);
    }
    // The base teardown runs while the audio system is still up, so whatever it does to sources or
    // clips still finds the system there.
    void TearDown() override {
        CoreTest::TearDown();
        engine::AudioSystem::Shutdown();
    }

    // The one-shot object with a few cheap entries; Pop has three clips.
    SoundOneShot* Sound() {
        auto* go = engine::GameObject::Create("SoundOneShot");
        auto* source = go->AddComponent<engine::AudioSource>();
        // The source serves one-shots alone, so it must not start by itself and disturb the
        // counts.
        source->playOnAwake = false;
        auto* s = go->AddComponent<SoundOneShot>();
        s->audioSource = source;
        // The list is replaced before the first frame. Error pairs a good clip with a missing one,
        // to show that one failed variant silences the whole type. Entries here are found by
        // position, not by the number of their type: index 1 is Pop.
        s->soundInfos = {{SoundType::Tap, {"sfx/Tap"}, {}},
                         {SoundType::Pop, {"sfx/Pop", "sfx/Pop/2", "sfx/Pop/3"}, {}},
                         {SoundType::Error, {"sfx/Error", "sfx/NoSuchClip"}, {}}};
        // Gives the clip loads time to finish, so a test can play straight away.
        Frames(3);
        return s;
    }
    // Two looping sources; Table's clip does not exist.
    BackgroundMusic* Music() {
        // No frame runs in this helper. A caller that wants its clips loaded has to run some
        // first, and one that calls PlayMusic at once meets a load that is still open.
        auto* music = BackgroundMusic::Create();
        music->clips = {{MusicType::Default, "sfx/Good", nullptr, false},
                        {MusicType::Fast, "sfx/Bad", nullptr, false},
                        {MusicType::Table, "music/NoSuchTrack", nullptr, false}};
        return music;
    }
    static int OneShots(SoundOneShot* s) { return s->audioSource->voice().OneShotCount(); }
    // The index counts from zero and is not CurrentSource(): that reads 0 before a track has
    // started, 1 while sources[1] plays and 2 while sources[0] plays.
    static engine::AudioSource& Source(BackgroundMusic* m, int i) { return *m->sources[std::size_t(i)]; }
    // Advances in steps of 0.05 so that fades and delays pass through many frames instead of one
    // large jump. Rounding in the sum can add one step.
    static void Seconds(double s) {
        for (double t = 0; t < s; t += 0.05) engine::World::Tick(0.05);
    }
};

// The numbers matter because tables are indexed by them, as infos[Pop] below shows. A value
// inserted in the middle of an enum would shift the later ones and pair types with the wrong
// clips.
TEST_F(AudioTest, EveryTypeHasItsNumberAndAClipInTheBank) {
    EXPECT_EQ(static_cast<int>(SoundType::Flip), 0);
    EXPECT_EQ(static_cast<int>(SoundType::StartLevel), 7);
    EXPECT_EQ(static_cast<int>(SoundType::VoiceIdle), 18);
    EXPECT_EQ(static_cast<int>(SoundType::Boom), 60);
    EXPECT_EQ(static_cast<int>(MusicType::None), -1);
    EXPECT_EQ(static_cast<int>(MusicType::BattleCity), 13);
    const auto infos = SoundOneShot::DefaultSoundInfos();
    // Has to stop the test on failure, since the Pop lookup below indexes by type number.
    ASSERT_EQ(infos.size(), std::size_t(SoundTypeCount));
    for (const auto& info : infos)
        for (const auto& ref : info.references) EXPECT_TRUE(engine::AudioSystem::Bank().Contains(ref)) << ref;
    EXPECT_EQ(infos[std::size_t(SoundType::Pop)].references.size(), 3u);
    for (const auto& m : BackgroundMusic::DefaultClips())
        EXPECT_TRUE(engine::AudioSystem::Bank().Contains(m.references)) << m.references;
    // None is -1 and so no valid table index, yet asking for its name must work and give an empty
    // string.
    EXPECT_STREQ(MusicTypeName(MusicType::None), "");
}

TEST_F(AudioTest, ShortDelaysPlayAtOnceLongerOnesWaitForGameTime) {
    auto* s = Sound();
    s->PlaySound(SoundType::Tap, 1, 0.01f);
    EXPECT_EQ(OneShots(s), 1);
    // The limit for playing at once lies between the two delays: 0.01 started in the call above,
    // while 0.02 leaves the count at 1 until time passes.
    s->PlaySound(SoundType::Tap, 1, 0.02f);
    EXPECT_EQ(OneShots(s), 1);
    // A tick of 0.03 outlasts the 0.02 delay, and the first effect is still sounding, hence 2.
    engine::World::Tick(0.03);
    EXPECT_EQ(OneShots(s), 2);

    engine::Time::SetTimeScale(0);
    s->PlaySound(SoundType::Tap, 1, 0.02f);
    // Ticks go on for a second at time scale 0. The two earlier voices run out while the delayed
    // one does not start, so 0 covers both.
    Seconds(1);
    EXPECT_EQ(OneShots(s), 0) << "a paused game holds its delayed effects (and the earlier ones ended)";
    engine::Time::SetTimeScale(1);
    engine::World::Tick(0.03);
    EXPECT_EQ(OneShots(s), 1);
}

TEST_F(AudioTest, UnlistedOrFailedTypesAreSilentAndVariantsAllLoad) {
    auto* s = Sound();
    // Boom has no entry in the list at all, while Error has one with a clip that cannot load. Both
    // have to be silent without failing.
    s->PlaySound(SoundType::Boom);
    s->PlaySound(SoundType::Error);
    EXPECT_EQ(OneShots(s), 0);
    // Guards the claim that the variants are loaded up front, not picked and loaded on demand.
    ASSERT_EQ(s->soundInfos[1].Clips.size(), 3u);
    for (int i = 0; i < 10; ++i) s->PlaySound(SoundType::Pop, 0.5f);
    EXPECT_EQ(OneShots(s), 10) << "effects overlap on the one source";
}

TEST_F(AudioTest, InstancesMadeOnFirstUseAreReadyToPlay) {
    auto* s = SoundOneShot::Instance();
    ASSERT_NE(s->audioSource.Get(), nullptr);
    EXPECT_EQ(s->soundInfos.size(), std::size_t(SoundTypeCount));
    // The instance starts with its full table but its clips still have to load.
    Frames(3);
    s->PlaySound(SoundType::Tap);
    EXPECT_EQ(OneShots(s), 1);
    auto* m = BackgroundMusic::Instance();
    EXPECT_EQ(m->sources.size(), 2u);
    EXPECT_EQ(m->clips.size(), std::size_t(MusicTypeCount));
    // Volume 0 at the start is what lets the first track fade in; a source starting at full volume
    // would be heard at once.
    for (auto& source : m->sources) {
        EXPECT_TRUE(source->loop());
        EXPECT_EQ(source->volume(), 0);
    }
}

// Headless, the silent backend keeps every length, playing state and fade while no sample is made.
TEST_F(AudioTest, WithoutTheMixerNothingIsRenderedAndTheBookkeepingStays) {
    // Kept as a baseline because the counter is global, so the test compares against it instead of
    // zero.
    const auto renders = engine::AudioClip::RenderCount();
    auto* s = SoundOneShot::Instance();
    auto* m = BackgroundMusic::Instance();
    Frames(3);
    ASSERT_TRUE(s->IsLoaded());
    s->PlaySound(SoundType::Tap);
    EXPECT_EQ(OneShots(s), 1);
    // This instance uses the default clips, where Table exists, unlike the list made by Music().
    m->PlayMusic(MusicType::Table, 0.5f, 0.2f, 0);
    Frames(2);
    auto& source = Source(m, 1);
    ASSERT_TRUE(source.clip());
    EXPECT_EQ(source.clip()->Name(), "music/Table");
    EXPECT_GE(source.clip()->Length(), 3.0f);
    EXPECT_FALSE(source.clip()->IsRendered());
    // Runs half a second past the end of the track. Without the wrap the source would have
    // stopped, or its time would exceed the length.
    Seconds(source.clip()->Length() + 0.5);
    EXPECT_TRUE(source.isPlaying()) << "the loop wraps by its length";
    EXPECT_LT(source.time(), source.clip()->Length());
    EXPECT_NEAR(source.volume(), 0.5f, 1e-4);
    EXPECT_EQ(OneShots(s), 0) << "the effect ended by its length";
    EXPECT_EQ(engine::AudioClip::RenderCount(), renders);
}

// Where sound is heard, a track renders before its fade begins and an effect on its first play.
TEST_F(AudioTest, OnTheMixerTracksAndEffectsRenderWhenFirstNeeded) {
    // Switches from the silent backend of SetUp before either instance is created. Where no device
    // opens the system stays silent, and the test is skipped.
    engine::AudioSystem::Init(false);
    if (engine::AudioSystem::IsSilent()) GTEST_SKIP() << "no audio device opens here";
    auto* s = SoundOneShot::Instance();
    auto* m = BackgroundMusic::Instance();
    Frames(3);
    const auto& tap = s->soundInfos[std::size_t(SoundType::Tap)].Clips;
    ASSERT_EQ(tap.size(), 1u);
    EXPECT_FALSE(tap[0]->IsRendered()) << "loaded, not yet heard";
    s->PlaySound(SoundType::Tap);
    m->PlayMusic(MusicType::Sad, 0.5f, 0.2f, 0);
    // Each round runs one frame and then waits for the workers, so a finished render can be
    // noticed by the next frame. The limit of 10 turns a track that does not start into a failure
    // instead of a hang.
    for (int i = 0; i < 10 && !Source(m, 1).isPlaying(); ++i) {
        Frames(1);
        engine::WorkerPool::WaitIdle();  // the renders
    }
    ASSERT_TRUE(Source(m, 1).isPlaying());
    EXPECT_TRUE(Source(m, 1).clip()->IsRendered()) << "the fade waited for its track";
    EXPECT_TRUE(tap[0]->IsRendered());
    // Loading a clip and rendering it are separate steps: Drive is in the table but was not
    // played, so it stays unrendered.
    EXPECT_FALSE(m->clips[std::size_t(MusicType::Drive)].Clip->IsRendered()) << "tracks never asked for stay unmade";
}

TEST_F(AudioTest, CrossFadeAlternatesSourcesAndStopsTheOutgoingOne) {
    auto* m = Music();
    Frames(2);
    m->PlayMusic(MusicType::Default, 0.8f, 1, 0);
    Frames(2);
    EXPECT_EQ(m->CurrentSource(), 1);
    EXPECT_TRUE(Source(m, 1).isPlaying());
    EXPECT_LT(Source(m, 1).volume(), 0.8f) << "the first track fades in from silence";
    // 1.2 seconds outlast the fade of 1 second.
    Seconds(1.2);
    EXPECT_NEAR(Source(m, 1).volume(), 0.8f, 1e-4);

    // Asking for the type already playing changes nothing: neither the source nor the volume of
    // 0.8 moves to the new 0.3.
    m->PlayMusic(MusicType::Default, 0.3f, 1, 0);
    Frames(2);
    EXPECT_EQ(m->CurrentSource(), 1) << "the current track goes on";
    EXPECT_NEAR(m->CurrentVolume(), 0.8f, 1e-6);

    m->PlayMusic(MusicType::Fast, 0.5f, 0.5f, 0);
    Seconds(0.8);
    // The second track takes sources[0], leaving sources[1] free to fade out and stop.
    EXPECT_EQ(m->CurrentSource(), 2);
    EXPECT_EQ(Source(m, 0).clip()->Name(), "sfx/Bad");
    EXPECT_NEAR(Source(m, 0).volume(), 0.5f, 1e-4);
    EXPECT_FALSE(Source(m, 1).isPlaying());
}

TEST_F(AudioTest, ATrackThatFailsToLoadIsForgottenAndTheOldOneGoesOn) {
    auto* m = Music();
    m->PlayMusic(MusicType::Default, 1, 0.2f, 0);
    Seconds(0.5);
    // Counted once the first fade is over, so a waiting routine left behind by the failed track
    // would show as a difference.
    const auto routines = engine::Routines::Count();
    m->PlayMusic(MusicType::Table, 1, 0.2f, 0);
    Frames(3);
    EXPECT_EQ(m->CurrentType(), MusicType::Default) << "stopped waiting for a clip that never comes";
    EXPECT_EQ(m->CurrentSource(), 1);
    EXPECT_TRUE(Source(m, 1).isPlaying());
    EXPECT_EQ(engine::Routines::Count(), routines) << "no routine left polling";
    // The failed request must not use up a turn: the next track still goes to sources[0], the one
    // that is not playing.
    m->PlayMusic(MusicType::Fast, 1, 0.2f, 0);
    Seconds(0.5);
    EXPECT_EQ(m->CurrentType(), MusicType::Fast);
    EXPECT_TRUE(Source(m, 0).isPlaying());
}

TEST_F(AudioTest, AFadeWaitingForALoadThatFailsGivesUp) {
    auto* m = Music();
    // Called before any frame has run, so the type is set while its clip is still pending. With no
    // earlier track to return to, failure ends at None and source 0.
    m->PlayMusic(MusicType::Table, 1, 0.2f, 0);
    EXPECT_EQ(m->CurrentType(), MusicType::Table) << "waiting for the load";
    Frames(3);
    EXPECT_EQ(m->CurrentType(), MusicType::None);
    EXPECT_EQ(m->CurrentSource(), 0);
    EXPECT_FALSE(Source(m, 0).isPlaying());
    EXPECT_FALSE(Source(m, 1).isPlaying());
}

TEST_F(AudioTest, SwitchesMuteEffectsThroughTheListenerAndMusicThroughItsSources) {
    auto* m = Music();
    m->PlayMusic(MusicType::Default, 0.6f, 0.1f, 0);
    Seconds(0.5);
    // Changing the setting has no effect by itself; SetMute reads both switches and applies them.
    SaveManager::Settings().sound = false;
    m->SetMute();
    EXPECT_EQ(engine::AudioSystem::ListenerVolume(), 0);
    EXPECT_NEAR(Source(m, 1).voice().EffectiveVolume(), 0.6f, 1e-4) << "music ignores the listener";
    SaveManager::Settings().sound = true;
    SaveManager::Settings().music = false;
    // One call handles both changes: the listener comes back and the two music sources drop to 0.
    m->SetMute();
    EXPECT_EQ(engine::AudioSystem::ListenerVolume(), 1);
    EXPECT_EQ(Source(m, 0).volume(), 0);
    EXPECT_EQ(Source(m, 1).volume(), 0);
    SaveManager::Settings().music = true;
    m->SetMute();
    // No frame runs in between, so the volume returns directly and not by a fade. The wanted 0.6
    // therefore has to survive the mute.
    EXPECT_NEAR(Source(m, 1).volume(), 0.6f, 1e-6);
}

TEST_F(AudioTest, SceneMusicAsksForItsTrackWhenItStarts) {
    auto* m = Music();
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<SceneMusic>();
    // Set before the first frame, because the component asks for its track when it starts.
    scene->musicData = {MusicType::Fast, 0.7f};
    Frames(2);
    EXPECT_EQ(m->CurrentType(), MusicType::Fast);
    Seconds(1.5);
    EXPECT_NEAR(m->CurrentVolume(), 0.7f, 1e-6);
}

} // namespace
