// Clip loads by name and the bookkeeping of voices, on the silent backend (and the mixer where
// a device opens: the same script must give the same trace).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace engine {
namespace {

AudioClipPtr ClipOf(float seconds, const std::string& name = "test") {
    // The conversion to a count cuts off fractions. The lengths used below, 0.5 and 1, are exact
    // in a float and give 500 and 1000 samples.
    return std::make_shared<AudioClip>(name, std::vector<float>(std::size_t(seconds * 1000), 0.25f), 1000);
}

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Reset();
        AudioSystem::Init(true);
    }
    void TearDown() override {
        AudioSystem::Reset();
        AudioSystem::Shutdown();
    }
    // A running count over the whole process, so the tests take it before and after and compare
    // the difference.
    static int Errors() { return Log::Count(LogLevel::Error); }
};

TEST_F(AudioSystemTest, LoadsFinishOnTheNextAdvance) {
    AudioClipHandle h = AudioSystem::LoadClipAsync("sfx/Pop");
    int called = 0;
    h.OnCompleted([&](const AudioClipHandle& done) {
        ++called;
        EXPECT_EQ(done.Status(), AudioLoadStatus::Loaded);
    });
    EXPECT_EQ(h.Status(), AudioLoadStatus::Loading);
    EXPECT_FALSE(h.Clip());
    // Pending loads are finished by the call itself and not by time passing, so a step of zero is
    // enough.
    AudioSystem::Advance(0);
    ASSERT_EQ(h.Status(), AudioLoadStatus::Loaded);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(h.Clip()->Name(), "sfx/Pop");
    EXPECT_GT(h.Clip()->Length(), 0);

    // Asked again: the clip loaded before, at once.
    AudioClipHandle again = AudioSystem::LoadClipAsync("sfx/Pop");
    EXPECT_EQ(again.Status(), AudioLoadStatus::Loaded);
    // Two shared pointers are equal only if they point to the same object, so this proves sharing
    // and not just equal content.
    EXPECT_EQ(again.Clip(), h.Clip());
    int late = 0;
    again.OnCompleted([&](const AudioClipHandle&) { ++late; });
    // A callback added to a finished load runs inside OnCompleted, with no further Advance.
    EXPECT_EQ(late, 1);
    AudioSystem::Advance(0);
    // Another step must not run the first callback a second time.
    EXPECT_EQ(called, 1);
}

TEST_F(AudioSystemTest, AMissingClipFailsWithOneError) {
    const int before = Errors();
    AudioClipHandle h = AudioSystem::LoadClipAsync("sfx/NoSuchSound");
    EXPECT_EQ(h.Status(), AudioLoadStatus::Loading);
    AudioSystem::Advance(0.016f);
    EXPECT_EQ(h.Status(), AudioLoadStatus::Failed);
    EXPECT_FALSE(h.Clip());
    EXPECT_NE(h.Error().find("sfx/NoSuchSound"), std::string::npos) << h.Error();
    // A second step after the failure shows that the load is not tried again and the error not
    // logged twice.
    AudioSystem::Advance(0.016f);
    EXPECT_EQ(Errors() - before, 1);
    // A handle made without a load reads as failed, so callers need no separate check for an empty
    // one.
    EXPECT_EQ(AudioClipHandle().Status(), AudioLoadStatus::Failed);
}

TEST_F(AudioSystemTest, ABadRecipeFailsOnlyItsOwnClip) {
    SoundBank bank;
    // The bank accepts the file although one recipe is wrong. The error belongs to that clip and
    // comes out when the clip is loaded.
    ASSERT_TRUE(bank.LoadJson(R"({"clips": {
        "good": {"parts": [{"type": "tone", "freq": 440, "duration": 0.1}]},
        "bad": {"parts": [{"type": "tone", "freq": 440, "wave": "wobble"}]}}})"));
    AudioSystem::SetBank(std::move(bank));
    const int before = Errors();
    AudioClipHandle good = AudioSystem::LoadClipAsync("good"), bad = AudioSystem::LoadClipAsync("bad");
    AudioSystem::Advance(0);
    EXPECT_EQ(good.Status(), AudioLoadStatus::Loaded);
    EXPECT_EQ(bad.Status(), AudioLoadStatus::Failed);
    EXPECT_NE(bad.Error().find("wobble"), std::string::npos) << bad.Error();
    EXPECT_EQ(Errors() - before, 1);
}

TEST_F(AudioSystemTest, WaitForCompletionFinishesNowAndNotAgain) {
    AudioClipHandle h = AudioSystem::LoadClipAsync("note/Cs4");
    int called = 0;
    h.OnCompleted([&](const AudioClipHandle&) { ++called; });
    // No Advance comes before this: the wait finishes the load itself and runs the callback before
    // it returns.
    AudioClipPtr clip = h.WaitForCompletion();
    ASSERT_TRUE(clip);
    // The clip carries the canonical spelling and not the one it was asked by, which lets the
    // other spellings find it.
    EXPECT_EQ(clip->Name(), "note/C#4");
    EXPECT_EQ(called, 1);
    AudioSystem::Advance(0);
    EXPECT_EQ(called, 1);
    // Every spelling of a pitch is the same clip.
    EXPECT_EQ(AudioSystem::LoadClipAsync("note/C#4").Clip(), clip);
    EXPECT_EQ(AudioSystem::LoadClipAsync("note/Db4").Clip(), clip);
}

TEST_F(AudioSystemTest, ClipsAreMadeOncePerBank) {
    AudioClipPtr first = AudioSystem::LoadClipAsync("sfx/Coin").WaitForCompletion();
    ASSERT_TRUE(first);
    // A reset and a new Init with the same file keep what the bank has made.
    AudioSystem::Reset();
    AudioSystem::Init(true);
    EXPECT_EQ(AudioSystem::LoadClipAsync("sfx/Coin").WaitForCompletion(), first);
    // Another bank makes its own.
    SoundBank other;
    ASSERT_TRUE(other.LoadJson(R"({"clips": {"sfx/Coin": {"parts": [{"type": "tone", "freq": 440}]}}})"));
    AudioSystem::SetBank(std::move(other));
    // The reset must keep the bank that was just set. If it went back to the sounds file, the next
    // load would return the first clip again.
    AudioSystem::Reset();
    AudioClipPtr second = AudioSystem::LoadClipAsync("sfx/Coin").WaitForCompletion();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Different lengths show that the second clip was made from the new recipe and is not a copy
    // of the first.
    EXPECT_NE(second->SampleCount(), first->SampleCount());
}

// Headless and windowed runs replay alike only if sound never moves the shared generator.
TEST_F(AudioSystemTest, DrawsNothingFromTheSharedRandom) {
    // The generator is put in a known state, and the whole state is compared afterwards, so even
    // one draw would show.
    Random::Seed(7);
    const RandomState before = Random::State();
    AudioClipHandle noise = AudioSystem::LoadClipAsync("sfx/Explosion"), missing = AudioSystem::LoadClipAsync("nope");
    AudioSystem::Advance(0.1f);
    AudioVoice voice;
    voice.PlayOneShot(noise.Clip());
    // Thirty steps of 0.1 s cover 3 s, and the tests of the sound assets keep every effect shorter
    // than that, so the sound also runs to its end.
    for (int i = 0; i < 30; ++i) AudioSystem::Advance(0.1f);
    EXPECT_EQ(Random::State(), before);
    // The fixture does not touch the generator, so the seed is undone here and does not reach
    // later tests.
    Random::Reset();
}

TEST_F(AudioSystemTest, AOneShotPlaysForItsLength) {
    AudioVoice voice;
    voice.PlayOneShot(ClipOf(0.5f));
    EXPECT_TRUE(voice.IsPlaying());
    AudioSystem::Advance(0.3f);
    EXPECT_TRUE(voice.IsPlaying());
    // 0.3 and 0.25 make 0.55 s, just past the 0.5 s clip.
    AudioSystem::Advance(0.25f);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(AudioSystem::Silent()->starts, 1);
    // A sound that runs out counts as a finish; one that is cut off counts as a stop, as the tests
    // of Stop and of the destroyed voice show.
    EXPECT_EQ(AudioSystem::Silent()->finishes, 1);
}

TEST_F(AudioSystemTest, OneShotsOverlapOnOneVoice) {
    AudioVoice voice;
    AudioClipPtr clip = ClipOf(0.5f);
    // (seconds to advance, then whether a one-shot starts, then the sounds playing)
    struct Step {
        float advance;
        bool add;
        int playing;
    } steps[] = {{0.0f, true, 1}, {0.2f, true, 2}, {0.2f, true, 3}, {0.05f, false, 3},
                 {0.1f, false, 2}, {0.2f, false, 1}, {0.2f, false, 0}};
    for (const Step& s : steps) {
        // The time moves before the new one-shot starts, so a sound never ages in the step that
        // adds it.
        AudioSystem::Advance(s.advance);
        if (s.add) voice.PlayOneShot(clip, 0.5f);
        EXPECT_EQ(voice.OneShotCount(), s.playing);
        EXPECT_EQ(AudioSystem::PlayingCount(), s.playing);
    }
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioSystemTest, PlayEndsOrLoops) {
    AudioVoice voice;
    voice.SetClip(ClipOf(0.5f));
    voice.Play();
    AudioSystem::Advance(0.4f);
    EXPECT_NEAR(voice.Time(), 0.4f, 1e-5f);
    AudioSystem::Advance(0.2f);
    EXPECT_FALSE(voice.IsPlaying());
    // A clip that ends by itself puts the voice back at 0, not at the clip's end.
    EXPECT_EQ(voice.Time(), 0);

    voice.SetLoop(true);
    voice.Play();
    for (int i = 0; i < 10; ++i) AudioSystem::Advance(0.33f);
    EXPECT_TRUE(voice.IsPlaying());
    // Ten steps of 0.33 s make 3.3 s, which is six rounds of 0.5 s and 0.3 s into the seventh. The
    // tolerance is wider than above because the rounding of ten steps adds up.
    EXPECT_NEAR(voice.Time(), 0.3f, 1e-3f);
    // Looping off: it ends when it next reaches the end.
    voice.SetLoop(false);
    // 0.3 and 0.19 make 0.49 s, still inside the clip; the next 0.02 s reaches 0.51 s and ends it.
    AudioSystem::Advance(0.19f);
    EXPECT_TRUE(voice.IsPlaying());
    AudioSystem::Advance(0.02f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioSystemTest, LoopSwitchedOnWhilePlaying) {
    AudioVoice voice;
    voice.SetClip(ClipOf(0.5f));
    voice.Play();
    // The flag changes after Play, so the voice has to look at it when the clip ends and not only
    // when it starts.
    voice.SetLoop(true);
    AudioSystem::Advance(0.6f);
    EXPECT_TRUE(voice.IsPlaying());
    // The 0.1 s past the end of the 0.5 s clip carries over into the next round and is not lost.
    EXPECT_NEAR(voice.Time(), 0.1f, 1e-5f);
    EXPECT_EQ(AudioSystem::Silent()->starts, 2); // the backend starts it again as a loop
}

TEST_F(AudioSystemTest, StopEndsTheClipAndEveryOneShot) {
    AudioVoice voice;
    voice.SetClip(ClipOf(1));
    voice.Play();
    voice.PlayOneShot(ClipOf(1));
    voice.PlayOneShot(ClipOf(1));
    EXPECT_EQ(AudioSystem::PlayingCount(), 3);
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(AudioSystem::PlayingCount(), 0);
    // The clip and the two one-shots are separate sounds to the backend, so one Stop on the voice
    // makes three stops there.
    EXPECT_EQ(AudioSystem::Silent()->stops, 3);
}

TEST_F(AudioSystemTest, PitchIsAlsoSpeed) {
    AudioVoice voice;
    voice.SetPitch(2);
    voice.PlayOneShot(ClipOf(1));
    // At pitch 2 the 1 s clip lasts 0.5 s of real time: it still sounds at 0.45 s and is over at
    // 0.55 s.
    AudioSystem::Advance(0.45f);
    EXPECT_TRUE(voice.IsPlaying());
    AudioSystem::Advance(0.1f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioSystemTest, ListenerVolumeAndIgnoreListener) {
    AudioVoice effect, music;
    effect.SetVolume(0.8f);
    music.SetVolume(0.8f);
    music.SetIgnoreListenerVolume(true);
    AudioSystem::SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(effect.EffectiveVolume(), 0.4f);
    // The argument is a one-shot's own scale, multiplied with the voice and the listener: 0.8
    // times 0.5 times 0.5 is 0.2.
    EXPECT_FLOAT_EQ(effect.EffectiveVolume(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.8f);

    // The sound switch off: effects are silent but still play their course.
    AudioSystem::SetListenerVolume(0);
    effect.PlayOneShot(ClipOf(0.5f));
    EXPECT_EQ(effect.EffectiveVolume(), 0);
    EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.8f);
    EXPECT_TRUE(effect.IsPlaying());
    AudioSystem::Advance(0.6f);
    EXPECT_FALSE(effect.IsPlaying());

    // Mute wins even on a voice that ignores the listener volume.
    music.SetMute(true);
    EXPECT_EQ(music.EffectiveVolume(), 0);
}

TEST_F(AudioSystemTest, ValuesAreClamped) {
    AudioVoice voice;
    struct Case {
        float volume, pitch, listener;
        float wantVolume, wantPitch, wantListener;
    } cases[] = {{2, 5, 3, 1, 3, 1}, {-1, -1, -1, 0, 0, 0}, {0.3f, 1.5f, 0.7f, 0.3f, 1.5f, 0.7f}};
    for (const Case& c : cases) {
        voice.SetVolume(c.volume);
        voice.SetPitch(c.pitch);
        AudioSystem::SetListenerVolume(c.listener);
        EXPECT_FLOAT_EQ(voice.Volume(), c.wantVolume);
        EXPECT_FLOAT_EQ(voice.Pitch(), c.wantPitch);
        EXPECT_FLOAT_EQ(AudioSystem::ListenerVolume(), c.wantListener);
    }
    // A one-shot's scale may raise it, but never past full volume.
    voice.SetVolume(0.8f);
    AudioSystem::SetListenerVolume(1);
    // 0.8 times 2 would be 1.6 and is held at 1.
    EXPECT_FLOAT_EQ(voice.EffectiveVolume(2), 1);
}

TEST_F(AudioSystemTest, PauseHoldsThePlace) {
    AudioVoice voice;
    voice.SetClip(ClipOf(1));
    voice.Play();
    AudioSystem::Advance(0.25f);
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    // Five seconds would run far past the end of the 1 s clip, so a pause that only silenced the
    // voice would lose the place.
    AudioSystem::Advance(5);
    EXPECT_NEAR(voice.Time(), 0.25f, 1e-5f);
    voice.UnPause();
    EXPECT_TRUE(voice.IsPlaying());
    AudioSystem::Advance(0.5f);
    EXPECT_NEAR(voice.Time(), 0.75f, 1e-5f);
}

TEST_F(AudioSystemTest, TimeSetsWhereTheClipPlays) {
    AudioVoice voice;
    voice.SetClip(ClipOf(1));
    // A place set before Play is kept and used by it, but setting it does not start the voice.
    voice.SetTime(0.6f);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    EXPECT_NEAR(voice.Time(), 0.6f, 1e-5f);
    AudioSystem::Advance(0.3f);
    // The voice stands at 0.9 s here and jumps back to 0.2 s, so the next 0.3 s ends at 0.5 s.
    // Without the jump it would have run off the end.
    voice.SetTime(0.2f);
    AudioSystem::Advance(0.3f);
    EXPECT_NEAR(voice.Time(), 0.5f, 1e-5f);
    // Play again starts from the start.
    voice.Play();
    EXPECT_EQ(voice.Time(), 0);
}

TEST_F(AudioSystemTest, ADestroyedVoiceStopsItsSounds) {
    {
        AudioVoice voice;
        voice.PlayOneShot(ClipOf(1));
        EXPECT_EQ(AudioSystem::PlayingCount(), 1);
    }
    EXPECT_EQ(AudioSystem::PlayingCount(), 0);
    EXPECT_EQ(AudioSystem::Silent()->stops, 1);
    // Nothing is checked after this step: it only has to get through with the voice gone, so the
    // system must not reach for the dead voice.
    AudioSystem::Advance(1);
}

// The same script on the mixer (SDL's dummy driver in tests) gives the same bookkeeping.
TEST_F(AudioSystemTest, MixerKeepsTheSameBookkeeping) {
    // Plays the script on whichever backend is up and returns one line per frame, so two runs can
    // be compared as a whole. Both voices are local, so the music stops when the lambda returns.
    auto run = [] {
        std::vector<std::string> trace;
        AudioClipHandle pop = AudioSystem::LoadClipAsync("sfx/Pop");
        AudioClipHandle song = AudioSystem::LoadClipAsync("music/Default");
        AudioSystem::Advance(0);
        AudioVoice effects, music;
        music.SetClip(song.Clip());
        music.SetLoop(true);
        music.SetIgnoreListenerVolume(true);
        music.SetPitch(1.25f);
        music.Play();
        for (int frame = 0; frame < 120; ++frame) {
            // The effect starts on frames 0, 7, 14 and so on up to 119, which makes 18 one-shots
            // with scales from 0.5 up to 0.976.
            if (frame % 7 == 0) effects.PlayOneShot(pop.Clip(), 0.5f + 0.004f * float(frame));
            if (frame == 60) AudioSystem::SetListenerVolume(0.3f);
            // The pause holds for frames 90 to 99, so the music's time must stand still for ten
            // lines of the trace.
            if (frame == 90) music.Pause();
            if (frame == 100) music.UnPause();
            AudioSystem::Advance(1.0f / 60.0f);
            // The numbers are written with six decimals, so the two backends are compared to that
            // precision and not bit by bit.
            trace.push_back(std::to_string(effects.OneShotCount()) + " " + std::to_string(music.IsPlaying()) + " " +
                            std::to_string(music.Time()) + " " + std::to_string(effects.EffectiveVolume()));
        }
        effects.Stop();
        return trace;
    };
    auto silent = run();
    // The first run leaves the listener volume at 0.3. It must be back at its starting value, or
    // the two traces would differ from the first frame.
    AudioSystem::Reset();
    AudioSystem::Init(false);
    // Init falls back to the silent backend when no device opens. Comparing that backend with
    // itself would prove nothing, so the test is skipped.
    if (AudioSystem::IsSilent()) GTEST_SKIP() << "no audio device opens here";
    auto mixer = run();
    EXPECT_EQ(silent, mixer);
}

} // namespace
} // namespace engine
