// The audio source component in the world's frame, and clip loads awaited by routines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Carries no behaviour of its own; the clip load test needs a component on the speaker to own its
// routines.
struct Host : Behaviour {};

AudioClipPtr ClipOf(float seconds) {
    // At 1000 samples per second the count is the length in milliseconds, so 0.25 s gives 250
    // samples.
    return std::make_shared<AudioClip>("test", std::vector<float>(std::size_t(seconds * 1000), 0.25f), 1000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        AudioSystem::Init(true);
        go = GameObject::Create("speaker");
        source = go->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The world is reset before the shutdown, so whatever that reset does to the audio still
        // finds the system initialised.
        World::Reset();
        AudioSystem::Shutdown();
    }
    static void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) World::Tick(dt);
    }
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SoundsMoveOnWithTheFramesUnscaledTime) {
    Time::SetTimeScale(0); // a paused game still hears its sounds out
    source->PlayOneShot(ClipOf(0.25f));
    // Two frames of 0.1 s reach 0.2 s of the 0.25 s clip and the third passes its end. On scaled
    // time the sound would stay at 0 and never finish.
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioSource* music = go->AddComponent<AudioSource>();
    music->SetClip(ClipOf(10));
    music->SetLoop(true);
    // Disabled first, so that the next call is a real change from disabled to enabled. Nothing
    // here sets playOnAwake to true, so the test relies on that being its default.
    music->SetEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->SetEnabled(true);
    EXPECT_TRUE(music->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(music->isPlaying());

    // The clip and the loop flag stay set, so only this flag keeps the source quiet when its
    // object comes back.
    music->playOnAwake = false;
    go->SetActive(true);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    source->SetEnabled(false);
    // The count may already be above zero from earlier tests, so only the difference is checked.
    const int warnings = Log::Count(LogLevel::Warning);
    source->PlayOneShot(ClipOf(1));
    source->SetClip(ClipOf(1));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, 2);
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
    source->PlayOneShot(ClipOf(5));
    EXPECT_EQ(AudioSystem::PlayingCount(), 1);
    World::Destroy(go);
    // The clip still has almost 5 s to run, so the silence after one frame can only come from the
    // destruction.
    Frames(1);
    EXPECT_EQ(AudioSystem::PlayingCount(), 0);
}

// The shared pointer is taken by value, so the coroutine's own copy keeps the operation alive
// while it waits. The log is only a reference and must outlive the routine.
Routine LoadInto(std::shared_ptr<AsyncResult<AudioClipPtr>> op, std::vector<std::string>& log) {
    log.push_back("asked");
    co_await op;
    log.push_back(op->failed() ? "failed" : "loaded " + (*op->result)->Name());
}

TEST_F(AudioSourceTest, RoutinesAwaitClipLoads) {
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(LoadInto(LoadAudioClip("sfx/Coin"), log));
    host->StartRoutine(LoadInto(LoadAudioClip("sfx/Missing"), log));
    // Starting a routine runs it up to its first co_await at once, so both lines are there before
    // any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked"}));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked", "loaded sfx/Coin", "failed"}));
}

TEST_F(AudioSourceTest, TheWorldResetResetsTheAudio) {
    // Zero differs from the expected 1, so the check fails if the reset leaves the volume alone.
    AudioSystem::SetListenerVolume(0);
    World::Reset();
    EXPECT_EQ(AudioSystem::ListenerVolume(), 1);
}

} // namespace
} // namespace engine
